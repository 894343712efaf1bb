#pragma once

#include "engine/AudioFilePlayer.h"
#include "ui/playlist/PlaylistDeckMarks.h"
#include "ui/playlist/PlaylistTableModel.h"
#include "ui/playlist/PlaylistTrackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The playlist's deck status: the marks of the entries the decks hold (loaded,
// playing), and the labels that say which entry a deck plays or holds
// (">> DECK 2: name"), its time remaining, and the list's total length. The
// row a deck starts playing is scrolled into sight. Texts are built only when
// what they say changes, so a tick that changes nothing allocates nothing.
// The panel lays the labels out.
//
// Message thread only. Everything given is borrowed and outlives this (either
// player may be null).
class PlaylistStatusStrip
{
public:
    PlaylistStatusStrip (AudioFilePlayer* deck1, AudioFilePlayer* deck2, PlaylistTrackList& entries,
                         PlaylistTableModel& tableRows, juce::TableListBox& tableShown);

    juce::Label nowPlayingLabel { "np" }, remainingLabel { "tr" }, totalLabel { "td" };
    PlaylistDeckMarks marks;

    // Children of `parent`: the remaining time and the total shown, now-playing hidden until laid out.
    void addTo (juce::Component& parent);

    // The marks follow the decks (rows repainted where they changed), and the
    // labels the entry in focus: the one playing, else the one stopped on a
    // deck, else the current entry.
    void update();
    // The same for a list none of whose entries is marked (one just read).
    void markUnmarkedList();
    void showTotal (double totalSeconds, int entries);

private:
    struct Shown
    {
        int entry = -1, deck = -1;
        bool playing = false;
        juce::int64 remainingSeconds = -1;
    };
    AudioFilePlayer* const deck1Player;
    AudioFilePlayer* const deck2Player;
    PlaylistTrackList& list;
    PlaylistTableModel& rows;
    juce::TableListBox& table;
    Shown shown;
    int lastScrolledPlayingIndex = -1;

    // Entry `entry` on deck `deck` (0 or 1; out of range: the labels empty).
    void show (int entry, int deck);

    JUCE_DECLARE_NON_COPYABLE (PlaylistStatusStrip)
};
