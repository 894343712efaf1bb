/*
 * Exercises the playlist's list logic on a rig's panel: sorting, filtering, moving, removing,
 * selecting and loading. Underneath lie two numberings, the entry index in the list and the row on
 * display, which part as soon as a filter hides something. A table of actions covers the common
 * operations, each on a fresh rig, and compares shown names, current entry and selection. The
 * other tests look at the places where an index or a path could point at the wrong track: filtered
 * rows, similar file names, load results that arrive late, and indices outside the list.
 */
#include "ui/playlist/PlaylistPanelRows.h"
#include "ui/playlist/PlaylistRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Names = std::vector<juce::String>;
using Rows = std::vector<int>;

// One action on a fresh six-track rig and the full state expected after it. All three results are
// compared each time, so a case also shows what its action must leave alone.
struct ListCase
{
    const char* what;
    std::function<void (test::PlaylistRig&)> act;
    Names rows;             // shown after the action, in row order
    juce::String current;   // the entry at currentIndex ("" none)
    // Row numbers on display, not entry indices: with "dub" as the filter, row 1 is entry 3.
    Rows selected;
};

// The selection moved as a controller moves it: the playlist's controls on the rig's rows.
void moveSelection (test::PlaylistRig& r, juce::int64 rows)
{
    // Builds the controls afresh for each call. The list is declared before the controls that hold
    // a pointer to it, so it is destroyed after them.
    PlaylistPanelRows list ([&r] { return &r.panel; });
    PlaylistControls controls (nullptr);
    controls.setList (&list);
    controls.moveSelection (rows);
}

// Positions are entry indices, and tests below rely on them as bare numbers: Dub Plate is 2,
// Subdub 3, Echo 5. The order has to match test::sixTracks().
const Names sixInOrder { "Zion Gate", "awake", "Dub Plate", "Subdub", "Roots", "Echo" };

// The returned action runs after this function has ended, so it captures column and direction by
// value.
auto sortBy (int column, bool forwards)
{
    return [=] (test::PlaylistRig& r) { r.panel.rows.sortOrderChanged (column, forwards); };
}
}   // namespace

// Each case starts from the six tracks with "Dub Plate" (entry 2) loaded last.
TEST (PlaylistList, SortsFiltersMovesAndRemovesKeepingTheCurrentEntry)
{
    // Sorting by name ignores case, or "awake" would come after "Zion Gate". Equal tempos keep
    // list order both ways: awake stays ahead of Dub Plate in the backwards sort too, so that sort
    // is no plain reversal. The filter trims spaces and ignores case: "E" shows Zion Gate, awake,
    // Dub Plate and Echo, so removing rows 0 to 3 leaves Subdub and Roots. The current entry
    // follows its track: removing rows 0 and 1 takes Dub Plate from index 2 to 0. Huge selection
    // steps stop at the first or last row.
    const ListCase cases[] = {
        { "name sort puts a before Z", sortBy (PlaylistColumn::name, true), { "awake", "Dub Plate", "Echo", "Roots", "Subdub", "Zion Gate" }, "Dub Plate", {} },
        { "name sort backwards", sortBy (PlaylistColumn::name, false), { "Zion Gate", "Subdub", "Roots", "Echo", "Dub Plate", "awake" }, "Dub Plate", {} },
        { "equal tempo keeps its order", sortBy (PlaylistColumn::bpm, true), { "Roots", "Subdub", "awake", "Dub Plate", "Zion Gate", "Echo" }, "Dub Plate", {} },
        { "equal tempo keeps its order backwards", sortBy (PlaylistColumn::bpm, false), { "Echo", "Zion Gate", "awake", "Dub Plate", "Subdub", "Roots" }, "Dub Plate", {} },
        { "unanalysed sorts with C major", sortBy (PlaylistColumn::key, true), { "awake", "Roots", "Subdub", "Zion Gate", "Echo", "Dub Plate" }, "Dub Plate", {} },
        { "length", sortBy (PlaylistColumn::duration, true), { "Roots", "Subdub", "awake", "Dub Plate", "Zion Gate", "Echo" }, "Dub Plate", {} },
        { "# keeps the order", sortBy (PlaylistColumn::number, true), sixInOrder, "Dub Plate", {} },
        { "Status keeps the order", sortBy (PlaylistColumn::status, false), sixInOrder, "Dub Plate", {} },
        { "spaces only is no filter", [] (auto& r) { r.search ("   "); }, sixInOrder, "Dub Plate", {} },
        { "dub finds names, not folders", [] (auto& r) { r.search (" dub "); }, { "Dub Plate", "Subdub" }, "Dub Plate", {} },
        { "Move Up on row 0", [] (auto& r) { r.selectRows ({ 0 }); r.panel.moveSelected (-1); }, sixInOrder, "Dub Plate", { 0 } },
        { "Move Down on the last row", [] (auto& r) { r.selectRows ({ 5 }); r.panel.moveSelected (1); }, sixInOrder, "Dub Plate", { 5 } },
        { "rows 2-3 down to 3-4, still selected",
          [] (auto& r) { r.selectRows ({ 2, 3 }); r.panel.moveSelected (1); },
          { "Zion Gate", "awake", "Roots", "Dub Plate", "Subdub", "Echo" },
          "Dub Plate",
          { 3, 4 } },
        { "rows 1-2 up", [] (auto& r) { r.selectRows ({ 1, 2 }); r.panel.moveSelected (-1); }, { "awake", "Dub Plate", "Zion Gate", "Subdub", "Roots", "Echo" }, "Dub Plate", { 0, 1 } },
        { "a step of two moves nothing", [] (auto& r) { r.selectRows ({ 1 }); r.panel.moveSelected (2); }, sixInOrder, "Dub Plate", { 1 } },
        { "moves refused under a filter",
          [] (auto& r) { r.search ("dub"); r.selectRows ({ 1 }); r.panel.moveSelected (-1); },
          { "Dub Plate", "Subdub" },
          "Dub Plate",
          { 1 } },
        { "removing the current entry", [] (auto& r) { r.selectRows ({ 2 }); r.panel.removeSelected(); }, { "Zion Gate", "awake", "Subdub", "Roots", "Echo" }, "", {} },
        { "removing before it", [] (auto& r) { r.selectRows ({ 0, 1 }); r.panel.removeSelected(); }, { "Dub Plate", "Subdub", "Roots", "Echo" }, "Dub Plate", {} },
        { "removing after it", [] (auto& r) { r.selectRows ({ 5 }); r.panel.removeSelected(); }, { "Zion Gate", "awake", "Dub Plate", "Subdub", "Roots" }, "Dub Plate", {} },
        { "removing every row a filter shows",
          [] (auto& r) { r.search ("E"); r.selectRows ({ 0, 1, 2, 3 }); r.panel.removeSelected(); r.search (""); },
          { "Subdub", "Roots" },
          "",
          {} },
        { "selection down a million", [] (auto& r) { r.selectRows ({ 1 }); moveSelection (r, 1000000); }, sixInOrder, "Dub Plate", { 5 } },
        { "selection up a million", [] (auto& r) { r.selectRows ({ 4 }); moveSelection (r, -1000000); }, sixInOrder, "Dub Plate", { 0 } },
        { "selection step from none", [] (auto& r) { moveSelection (r, 3); }, sixInOrder, "Dub Plate", { 0 } },
        { "clear", [] (auto& r) { r.panel.clearPlaylist(); }, {}, "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new rig for each case, since the actions reorder, filter and empty the list.
        test::PlaylistRig r;
        r.setTracks (test::sixTracks());
        // Set directly instead of loading a deck, and before the action, so that the action has a
        // current entry to keep or lose.
        r.panel.list.currentIndex = 2;
        c.act (r);
        EXPECT_EQ (r.rowNames(), c.rows);
        EXPECT_EQ (r.currentName(), c.current);
        EXPECT_EQ (r.selectedRows(), c.selected);
    }
}

// The filter leaves two rows, 0 for entry 2 and 1 for entry 3. Using the row number as an entry
// index would therefore pick "awake" instead of Subdub.
TEST (PlaylistList, UnderAFilterDropAndDoubleClickActOnTheEntryShown)
{
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    r.search ("dub");
    r.selectRows ({ 1 });   // Subdub, entry 3
    EXPECT_EQ (r.panel.rows.entryIndexForRow (1), 3);
    // A row past the last one shown and an entry hidden by the filter both map to -1.
    EXPECT_EQ (r.panel.rows.entryIndexForRow (2), -1);
    EXPECT_EQ (r.panel.rows.rowForEntry (3), 1);
    EXPECT_EQ (r.panel.rows.rowForEntry (0), -1);

    // The callback has to be in place before the double clicks, as it records what they load.
    r.panel.onLoadToDeck1 = [&r] (const juce::File& f) { r.loadedToDeck1.push_back (f); };
    r.panel.rows.cellDoubleClicked (1, PlaylistColumn::name, test::mouseEventOn (r.panel.table));
    r.panel.rows.cellDoubleClicked (7, PlaylistColumn::name, test::mouseEventOn (r.panel.table));   // no such row
    r.panel.buttons.dropButton.onClick();
    // Exactly one file in each list: the double click on row 7 loaded nothing, and the drop went
    // its own way without also calling the load callback.
    EXPECT_EQ (r.droppedToDeck1, (std::vector<juce::File> { juce::File ("/m/Subdub.wav") }));
    EXPECT_EQ (r.loadedToDeck1, (std::vector<juce::File> { juce::File ("/m/Subdub.wav") }));
}

// Paths name tracks exactly, as the file system does: two files whose names
// differ in letter case are two tracks, and a name is cut at its own dot only.
TEST (PlaylistList, NamesAndIdentitiesFollowLinuxPaths)
{
    struct Case
    {
        const char* path;
        const char* name;
    };
    // A dot in a folder name is no extension, so "/m/v1.2/track" gives "track". A backslash is an
    // ordinary character in a name. A leading dot alone does not start an extension, so ".wav"
    // stays whole, and of several dots the last one cuts.
    const Case cases[] = { { "/m/Dub.wav", "Dub" }, { "/m/dub.wav", "dub" }, { "/m/v1.2/track", "track" }, { "/m/dub\\mix.wav", "dub\\mix" }, { "/m/.wav", ".wav" }, { "/m/a.b.flac", "a.b" } };
    test::PlaylistRig r;
    // Each track gets its own tempo, 100 plus its index, so a lookup that confuses "/m/Dub.wav"
    // (100) with "/m/dub.wav" (101) shows up in the value.
    std::vector<test::Track> tracks;
    for (const auto& c : cases)
        tracks.push_back ({ c.path, 100.0f + (float) tracks.size(), 0, 1.0 });
    r.setTracks (tracks);
    // Six entries also mean that the two spellings of dub were not merged. The loop below reads
    // entries 0 to 5, so the test stops here if any are absent.
    ASSERT_EQ (r.panel.getNumEntries(), 6);
    for (int i = 0; i < 6; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.path);
        EXPECT_EQ (r.panel.getEntry (i).displayName, c.name);
        EXPECT_EQ (r.panel.entryIndexForPath (c.path), i);
        EXPECT_EQ (r.panel.getBpmForPath (c.path), 100.0f + (float) i);
    }
    // A third spelling matches neither track: the index is -1 and the tempo 0.
    EXPECT_EQ (r.panel.entryIndexForPath ("/m/DUB.wav"), -1);
    EXPECT_EQ (r.panel.getBpmForPath ("/m/DUB.wav"), 0.0f);
}

// A deck load reports back later; the list may be sorted or cut meanwhile. The
// result finds its entry by path, or finds none and changes nothing.
TEST (PlaylistList, DeferredResultsFindTheirEntryByPath)
{
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    // Both completions are made before the sort, while Echo is entry 5 and Subdub entry 3. An
    // index remembered now would be wrong by the time they run.
    auto echoLoaded = r.panel.decks.entryLoadCompletion ("/m/Echo.ogg", 1, false);
    auto subdubLoaded = r.panel.decks.entryLoadCompletion ("/m/Subdub.wav", 0, false);
    r.panel.rows.sortOrderChanged (PlaylistColumn::name, true);   // Echo moves from 5 to 2

    // A successful load makes the entry current on deck 1, marks it played and reports its file
    // and its tempo.
    echoLoaded (true);
    ASSERT_EQ (r.currentName(), "Echo");
    EXPECT_EQ (r.panel.list.currentIndex, 2);
    EXPECT_EQ (r.panel.list.currentDeck, 1);
    EXPECT_TRUE (r.panel.isPlayed (2));
    EXPECT_EQ (r.loadedTracks, (std::vector<juce::File> { juce::File ("/m/Echo.ogg") }));
    EXPECT_EQ (r.bpms, (std::vector<float> { 160.0f }));

    r.selectRows ({ 4 });   // Subdub
    r.panel.removeSelected();
    // Subdub has left the list, so even a successful result keeps Echo current and reports neither
    // a track nor a tempo.
    subdubLoaded (true);
    EXPECT_EQ (r.currentName(), "Echo");
    EXPECT_EQ (r.loadedTracks.size(), 1u);
    EXPECT_EQ (r.bpms.size(), 1u);

    // The row menu's cue item, captured for Zion Gate, after Zion Gate moved.
    r.panel.rows.sortOrderChanged (PlaylistColumn::name, false);
    // Item 4 is Cue Preview. The backwards sort has put Zion Gate at row 0, and its path still
    // finds it. The second call names the removed Subdub and adds no preview.
    r.panel.handleRowMenuResult (4, "/m/Zion Gate.wav");
    r.panel.handleRowMenuResult (4, "/m/Subdub.wav");
    EXPECT_EQ (r.cuePreviews, (std::vector<juce::File> { juce::File ("/m/Zion Gate.wav") }));
    EXPECT_TRUE (r.panel.buttons.cueButton.getToggleState());

    auto late = r.panel.decks.entryLoadCompletion ("/m/Echo.ogg", 0, true);
    // Destroys the panel while the completion is still held, so the completion must notice that by
    // itself. Nothing after this line may use r.panel.
    r.owned.reset();
    late (true);   // the panel is gone: nothing happens
}

TEST (PlaylistList, IndicesOutOfRangeReadTheDefaultAndChangeNothing)
{
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    // One below the first index, one past the last (5), and one far beyond any list.
    for (const auto i : { -1, 6, 1 << 30 })
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (r.panel.getTrackPath (i), "");
        EXPECT_FALSE (r.panel.isPlayed (i));
        EXPECT_EQ (r.panel.getEntry (i).deck, -1);
        EXPECT_EQ (r.panel.rows.entryIndexForRow (i), -1);
        // The writing calls get the same bad indices as the reading ones and must leave the list
        // as it was.
        r.panel.setPlayed (i);
        r.panel.decks.loadTrackToDeck (i, 0, true);
    }
    r.panel.decks.dropSelectedToDeck1();   // nothing selected
    EXPECT_TRUE (r.droppedToDeck1.empty());
    // A valid index does set the mark, which shows that the false results above come from the
    // range check and not from a call that never works.
    r.panel.setPlayed (3);
    EXPECT_TRUE (r.panel.isPlayed (3));
    EXPECT_EQ (r.rowNames(), sixInOrder);

    // With tracks, a step from no selection picks row 0. An empty list has no such row, so the
    // selection has to stay empty.
    test::PlaylistRig empty;
    moveSelection (empty, 1);
    empty.panel.rows.sortOrderChanged (PlaylistColumn::name, true);
    EXPECT_EQ (empty.selectedRows(), Rows {});
}
