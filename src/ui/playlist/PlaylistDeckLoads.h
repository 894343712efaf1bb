#pragma once

#include "engine/AudioFilePlayer.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistDeckMarks.h"
#include "ui/playlist/PlaylistMeasurements.h"
#include "ui/playlist/PlaylistTableModel.h"
#include "ui/playlist/PlaylistTrackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the playlist's deck actions tell beyond the list; the panel's owner
// fills them, and each may be empty (the PLAY buttons and the space key then
// use the players themselves).
struct PlaylistDeckCalls
{
    std::function<void()> onPlayDeck1, onPlayDeck2, onStopDeck1, onStopDeck2;
    std::function<void (const juce::File&)> onDropToDeck1;
    std::function<void (const juce::File&, int deck)> onTrackLoaded;   // deck 0 = deck 1
    std::function<void (const juce::File&, bool play)> onCuePreview;
    std::function<void (float bpm)> onBpmChanged;
};

// Entries onto the decks: LOAD 1 and LOAD 2 with the replace question, the
// decks' NEXT and restart, NEXT TUNE, DROP, the mark of a track a deck loaded by
// other means, PLAY, and the cue preview. Deck numbers: 1 is deck 2, anything
// else deck 1. Indices out of range do nothing, and so do missing entries (whose
// file is asked for once more first): the steps pass over them. Loads run on
// the player's thread; only the latest load of a player completes, and its
// entry is found again by path, so a sort or a removal meanwhile cannot mark the
// wrong row.
//
// Message thread only. Everything given is borrowed and outlives this (either
// player may be null: nothing plays there); answers and loads completed after
// this is gone do nothing.
class PlaylistDeckLoads
{
public:
    struct Parts
    {
        AudioFilePlayer* deck1;
        AudioFilePlayer* deck2;
        PlaylistTrackList& list;
        PlaylistTableModel& rows;
        juce::TableListBox& table;
        PlaylistDeckMarks& marks;
        PlaylistMeasurements& measurements;
        juce::Button& cueButton;
        const PlaylistDeckCalls& calls;
        std::function<RecordingDialogs*()> dialogs;
    };
    explicit PlaylistDeckLoads (Parts parts);

    // The deck marks or the current entry changed: the status follows (and the
    // whole panel, `wholePanel`, after a mark made from outside).
    std::function<void (bool wholePanel)> onDecksChanged;
    // An entry was played for the first time: the totals show it.
    std::function<void()> onPlayedMarked;

    // The main component's VINYL STOP MODE (null: off).
    void setVinylStopModeFlag (const bool* flag) noexcept { vinylStopModeFlag = flag; }
    const bool* getVinylStopModeFlag() const noexcept { return vinylStopModeFlag; }

    // LOAD 1, LOAD 2, the row menu, space, NEXT TUNE and the auto-advance: asks
    // "Replace Currently Playing Track?" first when the deck plays, unless
    // vinyl-stop mode is on (then the track goes onto the deck at once).
    void loadTrackToDeck (int index, int deck, bool play);
    // The load itself, without a question.
    void loadEntryToDeck (int index, int deck, bool play);
    // The completion of a deck load of the entry with this path: marks it loaded
    // and played, makes it current, tells the owner and starts the deck when
    // asked. Does nothing once this is gone, after a failed load, or when no
    // entry has the path any more.
    std::function<void (bool success)> entryLoadCompletion (const juce::String& path, int deck, bool play);
    // The deck's NEXT: the entry after the current one (or the selected one), wrapping.
    void selectNext (int deck);
    // Deck 1's restart: back to 0 s more than 3 s in, else the entry before.
    void previousOrRestart();
    // NEXT TUNE: the next entry onto the deck that does not play, not started.
    void playNextOnIdleDeck();
    // DROP: the selected entry to deck 1's vinyl drop.
    void dropSelectedToDeck1();
    // A deck loaded this file by other means: its entry (same path, as the
    // platform compares file names) becomes current and played.
    void markTrackLoaded (const juce::String& path, int deck);
    // PLAY: the deck started or stopped through its callback, else its player.
    void playOrStop (int deck, bool play);
    // Space: pauses what plays, else resumes the deck it paused (or the current
    // entry's), else loads the selected entry to deck 1 and plays it.
    void spacePressed();
    int spaceResumeDeck = -1;   // deck the last space press paused; -1 none
    // CUE switched on or off, CUE STOP, the row menu's Cue Preview.
    void cueToggled (bool on);
    void stopCuePreview();
    void cuePreview (const juce::String& path);

    // The replace question's message for an entry on a deck.
    static juce::String replaceQuestion (int deck, const juce::String& path);
    // A deck there, and playing.
    static bool plays (const AudioFilePlayer* player);

    // Marks the entry played; the totals count it.
    void markPlayed (PlaylistEntry& entry);

private:
    Parts parts;
    PlaylistTrackList& list;
    const bool* vinylStopModeFlag = nullptr;

    AudioFilePlayer* player (int deck) const noexcept { return deck == 1 ? parts.deck2 : parts.deck1; }
    void onEntryLoaded (const juce::String& path, int deck, bool play);
    int baseEntryIndex() const;
    // An entry there whose file is there: a missing one whose file has come back
    // is measured and loads again.
    bool isPlayable (int index);
    void foundAgain (int index);
    void decksChanged (bool wholePanel);

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaylistDeckLoads)
    JUCE_DECLARE_NON_COPYABLE (PlaylistDeckLoads)
};
