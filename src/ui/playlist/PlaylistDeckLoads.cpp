/*
 * Loads playlist entries onto the two decks and keeps the list's marks in step with what was
 * loaded. A request passes isPlayable(), may wait for an answer if the deck is playing, then
 * starts an asynchronous load; its successful completion sets the marks and the current entry and
 * starts playback if asked. Entries are carried by path across these waits, because an index can
 * shift meanwhile. Decks count from 0 here, so deck 1 in an argument is the one shown to the user
 * as Deck 2.
 */
#include "ui/playlist/PlaylistDeckLoads.h"

#include "platform/PathBytes.h"
#include "platform/RegularFile.h"

namespace
{
constexpr double restartAfterSeconds = 3.0;   // further in, restart rewinds the track instead of going back
constexpr int replaceAnswer = 1, cancelAnswer = 0;
}   // namespace

PlaylistDeckLoads::PlaylistDeckLoads (Parts given) : parts (std::move (given)), list (parts.list)
{
}

bool PlaylistDeckLoads::plays (const AudioFilePlayer* player)
{
    return player != nullptr && player->isPlaying();
}

juce::String PlaylistDeckLoads::replaceQuestion (int deck, const juce::String& path)
{
    return "Deck " + juce::String (deck == 1 ? 2 : 1) + " is currently playing. Load \"" + playlistDisplayName (path)
           + "\" and replace it?";
}

// The asking way to load: a playing deck is replaced only after "Replace", unless vinyl-stop mode
// is on. Without a dialog host a playing deck is left alone.
void PlaylistDeckLoads::loadTrackToDeck (int index, int deck, bool play)
{
    if (! isPlayable (index))
        return;
    const auto vinylStopMode = vinylStopModeFlag != nullptr && *vinylStopModeFlag;
    if (! plays (player (deck)) || vinylStopMode)
        return loadEntryToDeck (index, deck, play);
    auto* dialogs = parts.dialogs();
    if (dialogs == nullptr)
        return;

    // The answer finds its entry by path: the list may be sorted or cut while
    // the question is open, and the track named is the track loaded.
    const auto path = list.at (index).path;
    dialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", replaceQuestion (deck, path), { { "Replace", replaceAnswer }, { "Cancel", cancelAnswer } } },
                      [weak = juce::WeakReference<PlaylistDeckLoads> (this), path, deck, play] (int result) {
                          // The weak reference covers a dialog that outlives this object. A path
                          // no longer in the list gives a negative index, which isPlayable() turns
                          // away.
                          if (auto* self = weak.get(); self != nullptr && result == replaceAnswer)
                              self->loadEntryToDeck (self->list.entryIndexForPath (path), deck, play);
                      });
}

// Loads without asking, even over a playing track. Playability is checked again because the
// question may have been open for a while.
void PlaylistDeckLoads::loadEntryToDeck (int index, int deck, bool play)
{
    if (! isPlayable (index))
        return;
    auto* const p = player (deck);
    if (p == nullptr)
        return;
    const auto path = list.at (index).path;
    p->loadFileAsync (fileAtPath (path), entryLoadCompletion (path, deck == 1 ? 1 : 0, play));
}

// A failed load changes no marks, so the list still shows the entry loaded before it.
std::function<void (bool)> PlaylistDeckLoads::entryLoadCompletion (const juce::String& path, int deck, bool play)
{
    return [weak = juce::WeakReference<PlaylistDeckLoads> (this), path, deck, play] (bool success) {
        if (auto* self = weak.get(); success && self != nullptr)
            self->onEntryLoaded (path, deck, play);
    };
}

void PlaylistDeckLoads::onEntryLoaded (const juce::String& path, int deck, bool play)
{
    const auto index = list.entryIndexForPath (path);
    // The entry was removed while its file loaded: no marks are set, no callbacks run and playback
    // is not started.
    if (index < 0)
        return;
    // Cleared for the whole list first, so just one entry carries the loaded mark afterwards,
    // whichever deck the others were on.
    for (int i = 0; i < list.size(); ++i)
    {
        auto& e = list.at (i);
        e.loaded = e.playing = false;
    }
    auto& entry = list.at (index);
    entry.loaded = true;
    markPlayed (entry);
    list.currentIndex = index;
    list.currentDeck = deck;
    parts.marks.markStale();
    parts.table.repaint();
    decksChanged (false);
    if (parts.calls.onTrackLoaded)
        parts.calls.onTrackLoaded (fileAtPath (path), deck);
    if (parts.calls.onBpmChanged && list.at (index).bpm > 0.0f)
        parts.calls.onBpmChanged (list.at (index).bpm);
    // Last, so the marks and the callbacks already describe the new track when the deck starts.
    if (play)
        playOrStop (deck, true);
}

void PlaylistDeckLoads::markPlayed (PlaylistEntry& entry)
{
    if (list.markPlayed (entry) && onPlayedMarked)
        onPlayedMarked();
}

void PlaylistDeckLoads::decksChanged (bool wholePanel)
{
    if (onDecksChanged)
        onDecksChanged (wholePanel);
}

// The entry the next and previous steps count from: the current one, else the
// selected one, else the first.
int PlaylistDeckLoads::baseEntryIndex() const
{
    if (juce::isPositiveAndBelow (list.currentIndex, list.size()))
        return list.currentIndex;
    // With nothing selected the negative index becomes 0, also for an empty list.
    return juce::jmax (0, parts.rows.selectedEntryIndex());
}

// More than a query: an entry marked missing whose file is back is restored on the way. The disk
// is asked only for entries so marked.
bool PlaylistDeckLoads::isPlayable (int index)
{
    if (! juce::isPositiveAndBelow (index, list.size()))
        return false;
    auto& entry = list.at (index);
    // Asked of the one entry about to load: a drive plugged in since brings it back.
    if (entry.missing && isRegularFile (entry.path))
        foundAgain (index);
    return ! entry.missing;
}

void PlaylistDeckLoads::foundAgain (int index)
{
    auto& entry = list.at (index);
    entry.missing = false;
    entry.durationText = "...";
    // A tempo already known is kept, and the key text with it; otherwise both show dots until they
    // are measured.
    if (entry.bpm <= 0.0f)
        entry.bpmText = entry.keyText = "...";
    parts.measurements.request ({ entry });
    parts.table.repaintRow (parts.rows.rowForEntry (index));
}

// Goes straight to loadEntryToDeck(), so a playing track is replaced without a question.
void PlaylistDeckLoads::selectNext (int deck)
{
    const auto next = list.nextEntryIndex (baseEntryIndex());
    if (next < 0)
        return;
    loadEntryToDeck (next, deck, true);
    parts.rows.selectEntryRow (next);
}

// At 3.5 seconds into a loaded track this rewinds it; at 2 seconds it loads and plays the previous
// entry on the first deck.
void PlaylistDeckLoads::previousOrRestart()
{
    auto* const deck1 = parts.deck1;
    if (deck1 != nullptr && deck1->getFileSampleRate() > 0.0 && deck1->loaded.load()
        && deck1->getPositionSeconds() > restartAfterSeconds)
    {
        deck1->seek (0.0);
        return;
    }
    const auto previous = list.previousEntryIndex (baseEntryIndex());
    if (previous < 0)
        return;
    loadEntryToDeck (previous, 0, true);
    parts.rows.selectEntryRow (previous);
}

void PlaylistDeckLoads::playNextOnIdleDeck()
{
    // Counts from the current entry alone; unlike selectNext() it does not fall back to the
    // selected row.
    const auto next = list.nextEntryIndex (list.currentIndex);
    if (next < 0)
        return;
    // The second deck is chosen only when the first plays and the second does not. With both
    // playing it is the first, and loadTrackToDeck() then asks. The track is loaded but not
    // started.
    const auto deck = plays (parts.deck1) && ! plays (parts.deck2) ? 1 : 0;
    loadTrackToDeck (next, deck, false);
    parts.rows.selectEntryRow (next);
}

void PlaylistDeckLoads::dropSelectedToDeck1()
{
    const auto e = parts.rows.selectedEntryIndex();
    if (isPlayable (e) && parts.calls.onDropToDeck1)
        parts.calls.onDropToDeck1 (fileAtPath (list.at (e).path));
}

// Marks every entry with this path, so duplicates all show as loaded and the last of them becomes
// the current one. If none matches, the old marks are cleared but the current entry stays.
void PlaylistDeckLoads::markTrackLoaded (const juce::String& path, int deck)
{
    for (int i = 0; i < list.size(); ++i)
    {
        auto& e = list.at (i);
        e.loaded = playlistSamePath (e.path, path);
        e.playing = false;
        if (! e.loaded)
            continue;
        markPlayed (e);
        list.currentIndex = i;
        list.currentDeck = deck == 1 ? 1 : 0;
        if (e.missing)
            foundAgain (i);   // a deck just loaded its file: it is there
    }
    parts.marks.markStale();
    parts.table.repaint();
    decksChanged (true);   // the summary counts the played entries
}

// The callback takes precedence; the player is driven directly only where none is set.
void PlaylistDeckLoads::playOrStop (int deck, bool play)
{
    const auto& calls = parts.calls;
    const auto& callback = deck == 1 ? (play ? calls.onPlayDeck2 : calls.onStopDeck2)
                                     : (play ? calls.onPlayDeck1 : calls.onStopDeck1);
    if (callback)
        callback();
    else if (auto* const p = player (deck))
        play ? p->play() : p->stop();
}

void PlaylistDeckLoads::spacePressed()
{
    const auto deck1Plays = plays (parts.deck1), deck2Plays = plays (parts.deck2);
    if (deck1Plays || deck2Plays)
    {
        // With both decks playing, both are stopped but the first is remembered as the one to
        // resume.
        spaceResumeDeck = deck1Plays ? 0 : 1;
        if (deck1Plays)
            playOrStop (0, false);
        if (deck2Plays)
            playOrStop (1, false);
    }
    else if (spaceResumeDeck >= 0 || list.currentIndex >= 0)
    {
        // Straight to the player: a resume never stops the other deck.
        if (auto* const p = player (spaceResumeDeck >= 0 ? spaceResumeDeck : list.currentDeck))
            p->play();
    }
    else if (const auto e = parts.rows.selectedEntryIndex(); e >= 0)
    {
        loadTrackToDeck (e, 0, true);
    }
}

void PlaylistDeckLoads::cueToggled (bool on)
{
    if (! parts.calls.onCuePreview)
        return;
    // An empty file with false is the request to stop the preview.
    if (! on)
        return parts.calls.onCuePreview (juce::File(), false);
    if (const auto e = parts.rows.selectedEntryIndex(); isPlayable (e))
        parts.calls.onCuePreview (fileAtPath (list.at (e).path), true);
}

void PlaylistDeckLoads::stopCuePreview()
{
    if (parts.calls.onCuePreview)
        parts.calls.onCuePreview (juce::File(), false);
    // No notification, so the button's own handler does not run for a change made here.
    parts.cueButton.setToggleState (false, juce::dontSendNotification);
}

void PlaylistDeckLoads::cuePreview (const juce::String& path)
{
    if (parts.calls.onCuePreview)
        parts.calls.onCuePreview (fileAtPath (path), true);
    parts.cueButton.setToggleState (true, juce::dontSendNotification);
}
