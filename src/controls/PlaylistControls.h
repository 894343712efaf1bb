#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The playlist's controls as a controller or the keys work them: PLAY NEXT,
// NEXT TUNE, each deck's PLAY, the selected row loaded or dropped onto a deck,
// and the selection moved by a row, a page or a fader over the list. PLAY NEXT
// hands the decks over (the core's deck loads), with or without a window; the
// rest acts on the list the playlist shows (its `List`, which the window gives
// while it has one: without it they do nothing and read 0). The laws are here:
// a page is one row less than the list's face shows, the fader's travel picks
// the nearest row, a step stops at the list's ends, PLAY presses only to
// change what it shows.
//
// Message thread only.
class PlaylistControls
{
public:
    // The playlist's list as its face shows it. Rows are what the table shows
    // (the search's matches, or every entry).
    class List
    {
    public:
        virtual ~List() = default;
        virtual int numRows() const = 0;
        // The first selected row; -1 none.
        virtual int selectedRow() const = 0;
        // The whole rows the table has room for; -1 when not known.
        virtual int rowsShown() const = 0;
        // That row alone selected and scrolled into view.
        virtual void selectRow (int row) = 0;
        // The row's entry onto deck 0 or 1, not started (a row with no entry: nothing).
        virtual void loadRowToDeck (int row, int deck) = 0;
        // DROP: the selected entry onto deck 1 through its vinyl stop.
        virtual void dropSelectedToDeck1() = 0;
        // NEXT TUNE: the next entry onto the deck that does not play, not started.
        virtual void loadNextToIdleDeck() = 0;
        // PLAY of deck 0 or 1 lit, and pressed to `play` as a click would.
        virtual bool playLit (int deck) const = 0;
        virtual void pressPlay (int deck, bool play) = 0;
    };

    // `handOverDecks` is PLAY NEXT's hand-over of the decks; empty: nothing.
    explicit PlaylistControls (std::function<void()> handOverDecks);

    // The list the controls act on; null: none (the window is gone).
    void setList (List* newList) noexcept { list = newList; }

    // PLAY NEXT: the idle deck takes over from the playing one.
    void playNext();
    // NEXT TUNE.
    void loadNextToIdleDeck();
    // The selected row's entry onto deck 0 or 1, not started; nothing selected: nothing.
    void loadSelectedToDeck (int deck);
    void dropSelectedToDeck1();
    // PLAY of deck 0 or 1 pressed only when `play` differs from what it shows.
    void setPlay (int deck, bool play);
    bool playLit (int deck) const;
    // The selection `rows` further down (up when negative), within the list;
    // with nothing selected, the first row.
    void moveSelection (juce::int64 rows);
    // The selection a page down (+1) or up (-1).
    void movePage (int pages);
    // The fader over the list at `position` (0..1) selects the nearest row.
    void scrollTo (float position);
    // Where the selected row stands on that fader: 0 with one row or none.
    float scrollPosition() const;

    // A page of a face showing `rowsShown` whole rows: one row less, at least
    // one; 8 when the face does not say (below 0).
    static int pageRows (int rowsShown);
    // The row the fader at `position` picks among `numRows` (> 0).
    static int scrollRow (int numRows, float position);

private:
    const std::function<void()> handOver;
    List* list = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PlaylistControls)
};
