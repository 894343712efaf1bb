// The 100 ms tick, the deck marks and status labels, and the totals.

#include "ui/playlist/PlaylistPanel.h"

#include "ui/look/Palette.h"
#include "ui/playlist/PlaylistTexts.h"

#include <cmath>
#include <utility>

namespace
{
constexpr double pausedAfterSeconds = 0.25;   // a stopped deck further in than this is paused
constexpr juce::uint32 remainingOrange = 0xffff9800;
}   // namespace

bool PlaylistPanel::DeckView::operator== (const DeckView& other) const noexcept
{
    return loaded == other.loaded && playing == other.playing && pastStart == other.pastStart && path == other.path;
}

void PlaylistPanel::timerCallback()
{
    endStaleFileDrag();
    followTrackEnds();
    // Results of the analysis since the last tick, shown together: the rows in
    // sight they changed (the veil over them is painted with them), and the count.
    if (std::exchange (tableDirty, false))
        table.repaint();
    if (analyzing && std::exchange (analysesShown, analysesDone) != analysesDone)
        repaint (analysisCountStrip());
    if (std::exchange (summaryStale, false))
        showSummary();
    updateDeckStatus();
}

void PlaylistPanel::keepPlayButtonsInStep()
{
    for (auto [button, player] : { std::pair { &play1Button, deck1Player }, { &play2Button, deck2Player } })
    {
        const auto plays = player != nullptr && player->isPlaying();
        if (button->getToggleState() != plays)
            button->setToggleState (plays, juce::dontSendNotification);
    }
}


PlaylistPanel::DeckView PlaylistPanel::viewOf (const AudioFilePlayer* player) const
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

void PlaylistPanel::updateDeckStatus()
{
    const std::array<DeckView, 2> now { viewOf (deck1Player), viewOf (deck2Player) };
    if (marksStale || now != shownDecks)
    {
        if (now != shownDecks)
            table.repaint();
        shownDecks = now;
        marksStale = false;
        rewriteMarks();
        statusShown.entry = -2;   // shown afresh: the entries may have moved under the labels
    }

    if (playingFocus >= 0)
    {
        if (playingFocus != lastScrolledPlayingIndex)
            scrollToPlayingEntry();
        showStatusOf (playingFocus, playingFocusDeck);
        return;
    }
    lastScrolledPlayingIndex = -1;
    if (stoppedFocus >= 0)
        showStatusOf (stoppedFocus, stoppedFocusDeck);
    else
        showStatusOf (currentIndex, currentDeck);
}

// Each entry's deck marks from the two decks; only entries whose marks change
// are written. Notes the entries the status labels may speak of.
void PlaylistPanel::rewriteMarks()
{
    playingFocus = playingFocusDeck = stoppedFocus = stoppedFocusDeck = -1;
    auto changed = false;
    for (int i = 0; i < entries.size(); ++i)
        changed = markFromDecks (i) || changed;
    if (changed)
        table.repaint();
}

// The same for a list none of whose entries is marked (one just read): only the
// entries of the decks' tracks are found and marked, in list order, so the
// status labels speak of the entries a whole pass would have chosen.
void PlaylistPanel::markDecksOnUnmarkedList()
{
    shownDecks = { viewOf (deck1Player), viewOf (deck2Player) };
    marksStale = false;
    statusShown.entry = -2;   // shown afresh: the list under the labels is another
    playingFocus = playingFocusDeck = stoppedFocus = stoppedFocusDeck = -1;
    std::array<int, 2> onDecks { -1, -1 };
    for (size_t d = 0; d < onDecks.size(); ++d)
        if (shownDecks[d].loaded)
            onDecks[d] = entryIndexForPath (shownDecks[d].path);
    if (onDecks[0] > onDecks[1])
        std::swap (onDecks[0], onDecks[1]);
    for (size_t i = 0; i < onDecks.size(); ++i)
        if (onDecks[i] >= 0 && (i == 0 || onDecks[i] != onDecks[0]))   // one track on both decks: marked once
            markFromDecks (onDecks[i]);
    table.repaint();
}

// One entry's marks from the decks as last seen (the first deck holding its
// file marks it); true when they changed. Notes it for the status labels: the
// last playing entry, else the first loaded one, of the entries marked in order.
bool PlaylistPanel::markFromDecks (int index)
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

void PlaylistPanel::scrollToPlayingEntry()
{
    lastScrolledPlayingIndex = playingFocus;
    if (const auto row = rowForEntry (playingFocus); row >= 0)
        table.scrollToEnsureRowIsOnscreen (row);
}

// The deck status and remaining time of one entry on one deck; texts are built
// only when what they say changes.
void PlaylistPanel::showStatusOf (int entry, int deck)
{
    StatusShown next;
    if (juce::isPositiveAndBelow (entry, entries.size()) && (deck == 0 || deck == 1))
    {
        const auto* player = deck == 0 ? deck1Player : deck2Player;
        next.entry = entry;
        next.deck = deck;
        next.playing = shownDecks[(size_t) deck].playing;
        next.remainingSeconds = player == nullptr
                                    ? 0
                                    : PlaylistTexts::wholeSeconds (player->getLengthSeconds() - player->getPositionSeconds());
    }
    if (next.entry == statusShown.entry && next.deck == statusShown.deck && next.playing == statusShown.playing
        && next.remainingSeconds == statusShown.remainingSeconds)
        return;
    statusShown = next;

    if (next.entry < 0)
    {
        nowPlayingLabel.setText ({}, juce::dontSendNotification);
        remainingLabel.setText ({}, juce::dontSendNotification);
        return;
    }
    const auto name = playlistDisplayName (entries.getReference (entry).path);
    nowPlayingLabel.setText ((next.playing ? ">> DECK " : "|| DECK ") + juce::String (deck + 1) + ": " + name,
                             juce::dontSendNotification);
    nowPlayingLabel.setColour (juce::Label::textColourId, Palette::colour (next.playing ? Palette::accent : Palette::textdim));
    remainingLabel.setText (PlaylistTexts::formatRemaining (next.remainingSeconds), juce::dontSendNotification);
    remainingLabel.setColour (juce::Label::textColourId,
                              next.playing ? juce::Colour (remainingOrange) : Palette::colour (Palette::textdim));
}

void PlaylistPanel::updateSummary()
{
    const auto totals = playlistTotalsOf (entries);
    totalSeconds = totals.seconds;
    playedCount = totals.played;
    summaryStale = false;
    showSummary();
}

void PlaylistPanel::lengthChanged (double oldSeconds, double newSeconds)
{
    const auto change = playlistCountedSeconds (newSeconds) - playlistCountedSeconds (oldSeconds);
    if (change == 0.0)
        return;
    totalSeconds += change;
    // Rounding left over from many additions and removals must not show as a length.
    if (totalSeconds < 0.5e-3)
        totalSeconds = 0.0;
    summaryStale = true;
}

void PlaylistPanel::markPlayed (PlaylistEntry& entry)
{
    if (std::exchange (entry.played, true))
        return;
    ++playedCount;
    if (! summaryArea.isEmpty())
        repaint (summaryArea);
}

void PlaylistPanel::showSummary()
{
    totalLabel.setText (PlaylistTexts::formatTotal (totalSeconds, entries.size()), juce::dontSendNotification);
    if (! summaryArea.isEmpty())
        repaint (summaryArea);
}
