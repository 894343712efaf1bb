// Entries onto the decks: LOAD 1 and LOAD 2 with the replace question, the
// decks' NEXT and restart, NEXT TUNE, the mark of a track a deck loaded by
// other means, and the cue preview's buttons.

#include "ui/playlist/PlaylistPanel.h"

#include "platform/RegularFile.h"
#include "platform/PathBytes.h"

namespace
{
constexpr double restartAfterSeconds = 3.0;   // further in, restart rewinds the track instead of going back
constexpr int replaceAnswer = 1, cancelAnswer = 0;
}   // namespace

bool PlaylistPanel::plays (const AudioFilePlayer* player)
{
    return player != nullptr && player->isPlaying();
}

juce::String PlaylistPanel::replaceQuestion (int deck, const juce::String& path)
{
    return "Deck " + juce::String (deck == 1 ? 2 : 1) + " is currently playing. Load \"" + playlistDisplayName (path)
           + "\" and replace it?";
}

void PlaylistPanel::loadTrackToDeck (int index, int deck, bool play)
{
    if (! isPlayable (index))
        return;
    const auto* player = deck == 1 ? deck2Player : deck1Player;
    const auto vinylStopMode = vinylStopModeFlag != nullptr && *vinylStopModeFlag;
    if (! plays (player) || vinylStopMode)
        return loadEntryToDeck (index, deck, play);
    if (dialogs == nullptr)
        return;

    // The answer finds its entry by path: the list may be sorted or cut while
    // the question is open, and the track named is the track loaded.
    const auto path = entries.getReference (index).path;
    dialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", replaceQuestion (deck, path), { { "Replace", replaceAnswer }, { "Cancel", cancelAnswer } } },
                      [safe = juce::Component::SafePointer<PlaylistPanel> (this), path, deck, play] (int result) {
                          if (safe != nullptr && result == replaceAnswer)
                              safe->loadEntryToDeck (safe->entryIndexForPath (path), deck, play);
                      });
}

void PlaylistPanel::loadEntryToDeck (int index, int deck, bool play)
{
    if (! isPlayable (index))
        return;
    auto* player = deck == 1 ? deck2Player : deck1Player;
    if (player == nullptr)
        return;
    const auto path = entries.getReference (index).path;
    player->loadFileAsync (fileAtPath (path), entryLoadCompletion (path, deck == 1 ? 1 : 0, play));
}

// The entry the next and previous steps count from: the current one, else the
// selected one, else the first.
int PlaylistPanel::baseEntryIndex() const
{
    if (juce::isPositiveAndBelow (currentIndex, entries.size()))
        return currentIndex;
    return juce::jmax (0, selectedEntryIndex());
}

void PlaylistPanel::selectEntryRow (int index)
{
    const auto row = rowForEntry (index);
    if (row < 0)
        return;
    table.scrollToEnsureRowIsOnscreen (row);
    table.selectRow (row);
}

bool PlaylistPanel::isPlayable (int index)
{
    if (! juce::isPositiveAndBelow (index, entries.size()))
        return false;
    auto& entry = entries.getReference (index);
    // Asked of the one entry about to load: a drive plugged in since brings it back.
    if (entry.missing && isRegularFile (entry.path))
        foundAgain (index);
    return ! entry.missing;
}

void PlaylistPanel::foundAgain (int index)
{
    auto& entry = entries.getReference (index);
    entry.missing = false;
    entry.durationText = "...";
    if (entry.bpm <= 0.0f)
        entry.bpmText = entry.keyText = "...";
    requestMeasurements ({ entry });
    table.repaintRow (rowForEntry (index));
}

int PlaylistPanel::nextEntryIndex (int i) const noexcept
{
    const auto count = entries.size();
    const auto from = i < 0 || i >= count - 1 ? 0 : i + 1;
    for (int step = 0; step < count; ++step)
        if (const auto index = (from + step) % count; ! entries.getReference (index).missing)
            return index;
    return -1;
}

int PlaylistPanel::previousEntryIndex (int i) const noexcept
{
    for (auto index = std::min (i, entries.size()) - 1; index >= 0; --index)
        if (! entries.getReference (index).missing)
            return index;
    // Nothing before it: the first entry stays the first, as at the top of the list.
    return juce::isPositiveAndBelow (i, entries.size()) && ! entries.getReference (i).missing ? i : -1;
}

void PlaylistPanel::selectNext (int deck)
{
    const auto next = nextEntryIndex (baseEntryIndex());
    if (next < 0)
        return;
    loadEntryToDeck (next, deck, true);
    selectEntryRow (next);
}

void PlaylistPanel::previousOrRestart()
{
    if (deck1Player != nullptr && deck1Player->getFileSampleRate() > 0.0 && deck1Player->loaded.load()
        && deck1Player->getPositionSeconds() > restartAfterSeconds)
    {
        deck1Player->seek (0.0);
        return;
    }
    const auto previous = previousEntryIndex (baseEntryIndex());
    if (previous < 0)
        return;
    loadEntryToDeck (previous, 0, true);
    selectEntryRow (previous);
}

void PlaylistPanel::playNextOnIdleDeck()
{
    const auto next = nextEntryIndex (currentIndex);
    if (next < 0)
        return;
    const auto deck = plays (deck1Player) && ! plays (deck2Player) ? 1 : 0;
    loadTrackToDeck (next, deck, false);
    selectEntryRow (next);
}

void PlaylistPanel::markTrackLoaded (const juce::String& path, int deck)
{
    for (int i = 0; i < entries.size(); ++i)
    {
        auto& e = entries.getReference (i);
        e.loaded = playlistSamePath (e.path, path);
        e.playing = false;
        if (! e.loaded)
            continue;
        markPlayed (e);
        currentIndex = i;
        currentDeck = deck == 1 ? 1 : 0;
        if (e.missing)
            foundAgain (i);   // a deck just loaded its file: it is there
    }
    deckMarks.markStale();
    table.repaint();
    repaint();   // the summary counts the played entries
    updateDeckStatus();
}

void PlaylistPanel::cueToggled (bool on)
{
    if (! onCuePreview)
        return;
    if (! on)
        return onCuePreview (juce::File(), false);
    if (const auto e = selectedEntryIndex(); isPlayable (e))
        onCuePreview (fileAtPath (entries.getReference (e).path), true);
}

void PlaylistPanel::stopCuePreview()
{
    if (onCuePreview)
        onCuePreview (juce::File(), false);
    cueButton.setToggleState (false, juce::dontSendNotification);
}

void PlaylistPanel::setUpSetRun()
{
    setRun.onJudging = [this] { keepPlayButtonsInStep(); };
    setRun.onSirenOpen = [this] {
        if (! onSirenBetweenTracks)
            return false;
        onSirenBetweenTracks();
        return true;
    };
    setRun.onSirenClose = [this] {
        if (onSirenBetweenTracksEnd)
            onSirenBetweenTracksEnd();
    };
    setRun.onEnded = [this] (int endedDeck) { autoAdvance (endedDeck); };
}

void PlaylistPanel::followTrackEnds()
{
    setRun.followTrackEnds ({ autoPlay, sirenBetweenTracks });
}

void PlaylistPanel::autoAdvance (int endedDeck)
{
    if (! autoPlay || entries.isEmpty())
        return;
    const auto next = nextEntryIndex (currentIndex);
    if (next < 0)
        return;
    loadTrackToDeck (next, endedDeck == 0 ? 1 : 0, true);
    setRun.advanced ({ autoPlay, sirenBetweenTracks });
}
