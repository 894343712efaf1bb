#include "ui/playlist/PlaylistDeckMarks.h"

#include <utility>

namespace
{
constexpr double pausedAfterSeconds = 0.25;   // a stopped deck further in than this is paused
}   // namespace

PlaylistDeckMarks::PlaylistDeckMarks (const AudioFilePlayer* deck1, const AudioFilePlayer* deck2)
    : deck1Player (deck1), deck2Player (deck2)
{
}

bool PlaylistDeckMarks::DeckView::operator== (const DeckView& other) const noexcept
{
    return loaded == other.loaded && playing == other.playing && pastStart == other.pastStart && path == other.path;
}

PlaylistDeckMarks::DeckView PlaylistDeckMarks::viewOf (const AudioFilePlayer* player) const
{
    DeckView view;
    if (player == nullptr || ! player->loaded.load())
        return view;
    view.loaded = true;
    view.playing = player->isPlaying();
    view.pastStart = player->getPositionSeconds() > pausedAfterSeconds;
    view.path = player->getCurrentPath();
    return view;
}

void PlaylistDeckMarks::forgetFocus() noexcept
{
    playingFocus = playingFocusDeck = stoppedFocus = stoppedFocusDeck = -1;
}

PlaylistDeckMarks::Look PlaylistDeckMarks::follow (juce::Array<PlaylistEntry>& entries)
{
    Look look;
    const std::array<DeckView, 2> now { viewOf (deck1Player), viewOf (deck2Player) };
    if (! stale && now == shownDecks)
        return look;
    look.rowsChanged = now != shownDecks;
    shownDecks = now;
    stale = false;
    look.rewritten = true;
    forgetFocus();
    for (int i = 0; i < entries.size(); ++i)
        look.rowsChanged = markFromDecks (entries, i) || look.rowsChanged;
    return look;
}

void PlaylistDeckMarks::markUnmarkedList (juce::Array<PlaylistEntry>& entries,
                                          const std::function<int (const juce::String&)>& find)
{
    shownDecks = { viewOf (deck1Player), viewOf (deck2Player) };
    stale = false;
    forgetFocus();
    std::array<int, 2> onDecks { -1, -1 };
    for (size_t d = 0; d < onDecks.size(); ++d)
        if (shownDecks[d].loaded)
            onDecks[d] = find (shownDecks[d].path);
    if (onDecks[0] > onDecks[1])
        std::swap (onDecks[0], onDecks[1]);
    for (size_t i = 0; i < onDecks.size(); ++i)
        if (onDecks[i] >= 0 && (i == 0 || onDecks[i] != onDecks[0]))   // one track on both decks: marked once
            markFromDecks (entries, onDecks[i]);
}

// One entry's marks from the decks as last seen (the first deck holding its
// file marks it); true when they changed. Notes it for the status labels: the
// last playing entry, else the first loaded one, of the entries marked in order.
bool PlaylistDeckMarks::markFromDecks (juce::Array<PlaylistEntry>& entries, int index)
{
    auto& e = entries.getReference (index);
    auto deck = -1;
    for (int d = 0; d < 2 && deck < 0; ++d)
        if (shownDecks[(size_t) d].loaded && playlistSamePath (e.path, shownDecks[(size_t) d].path))
            deck = d;
    const auto* view = deck >= 0 ? &shownDecks[(size_t) deck] : nullptr;
    const auto playing = view != nullptr && view->playing;
    const auto paused = view != nullptr && ! view->playing && view->pastStart;
    auto changed = false;
    if (e.deck != deck || e.loaded != (view != nullptr) || e.playing != playing || e.paused != paused)
    {
        e.deck = deck;
        e.loaded = view != nullptr;
        e.playing = playing;
        e.paused = paused;
        changed = true;
    }
    if (playing)
    {
        playingFocus = index;   // the last playing entry
        playingFocusDeck = deck;
    }
    else if (view != nullptr && stoppedFocus < 0)
    {
        stoppedFocus = index;   // the first loaded one that does not play
        stoppedFocusDeck = deck;
    }
    return changed;
}
