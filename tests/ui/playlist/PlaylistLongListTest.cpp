// Whole-list operations on a list long enough that the panel hands the work to
// a worker's thread (more than PlaylistLetGo::longListEntries): a sort comes
// back in a later turn with the same result a short list gets at once, the
// newest request wins, and a list changed, replaced or gone meanwhile is not
// given a stale order.
#include "ui/playlist/PlaylistRig.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
constexpr int longCount = 3000;

// "t-02999" first down to "t-00000" last: the name order is the list reversed.
// Tempo takes 7 values and key 24, in runs that differ from the list order, so
// every numeric column has long runs of equal keys to keep in order.
std::vector<test::Track> longTracks (int count = longCount)
{
    std::vector<test::Track> tracks;
    for (int i = 0; i < count; ++i)
    {
        const auto n = count - 1 - i;
        tracks.push_back ({ "/m/t-" + juce::String (n).paddedLeft ('0', 5) + ".wav",
                            static_cast<float> (80 + 10 * ((i * 5) % 7)), (i * 11) % 24, 100.0 + (i * 13) % 97 });
    }
    return tracks;
}

juce::String nameOf (int listIndex, int count = longCount)
{
    return "t-" + juce::String (count - 1 - listIndex).paddedLeft ('0', 5);
}

// What the worker sends back, and a re-sort it leads to, delivered.
void settle (test::PlaylistRig& r)
{
    for (int round = 0; round < 3; ++round)
    {
        r.panel.worker.waitUntilIdle();
        ASSERT_TRUE (test::runPostedMessages());
    }
}

std::vector<juce::String> namesInListOrder (int count = longCount)
{
    std::vector<juce::String> names;
    for (int i = 0; i < count; ++i)
        names.push_back (nameOf (i, count));
    return names;
}

// Entry indices of the original list, in the order the rows show them now.
std::vector<int> originalIndicesOfRows (test::PlaylistRig& r)
{
    std::vector<int> indices;
    for (const auto& name : r.rowNames())
        indices.push_back (longCount - 1 - name.fromFirstOccurrenceOf ("-", false, false).getIntValue());
    return indices;
}
}   // namespace

// Each column a performer sorts by, both ways: the rows come out ordered by
// the column, equal keys in their old order; the click's own turn leaves the
// list as it was (the sort runs on the worker), the entry loaded last stays
// current and the selection stays on its rows.
TEST (PlaylistLongList, SortsEveryColumnOffTheMessageThreadKeepingCurrentAndSelection)
{
    struct Case
    {
        int column;
        bool forwards;
        std::function<double (const test::Track&)> key;
    };
    const Case cases[] = {
        { PlaylistColumn::name, true, [] (const test::Track& t) { return (double) t.path.substring (5, 10).getIntValue(); } },
        { PlaylistColumn::name, false, [] (const test::Track& t) { return -(double) t.path.substring (5, 10).getIntValue(); } },
        { PlaylistColumn::bpm, true, [] (const test::Track& t) { return (double) t.bpm; } },
        { PlaylistColumn::bpm, false, [] (const test::Track& t) { return -(double) t.bpm; } },
        { PlaylistColumn::key, true, [] (const test::Track& t) { return (double) t.keyIndex; } },
        { PlaylistColumn::duration, false, [] (const test::Track& t) { return -t.seconds; } },
    };
    const auto tracks = longTracks();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.column) + (c.forwards ? " forwards" : " backwards"));
        test::PlaylistRig r;
        r.setTracks (tracks);
        r.panel.list.currentIndex = 10;
        r.selectRows ({ 4, 5 });

        r.panel.rows.sortOrderChanged (c.column, c.forwards);
        EXPECT_EQ (r.rowNames(), namesInListOrder()) << "sorted on the message thread";
        settle (r);

        // Ascending by the case's key; a stable sort keeps equal keys in list order.
        std::vector<int> expected (tracks.size());
        for (size_t i = 0; i < expected.size(); ++i)
            expected[i] = (int) i;
        std::stable_sort (expected.begin(), expected.end(),
                          [&] (int a, int b) { return c.key (tracks[(size_t) a]) < c.key (tracks[(size_t) b]); });
        EXPECT_EQ (originalIndicesOfRows (r), expected);
        EXPECT_EQ (r.currentName(), nameOf (10));
        EXPECT_EQ (r.selectedRows(), (std::vector<int> { 4, 5 }));
        // The path index follows the new order.
        EXPECT_EQ (r.panel.entryIndexForPath ("/m/" + nameOf (10) + ".wav"), r.panel.list.currentIndex);
    }
}

// A performer clicks twice before the first sort is back: only the second
// counts, and "#" (which sorts nothing) still supersedes a sort on its way.
TEST (PlaylistLongList, TheNewestSortRequestWins)
{
    struct Case
    {
        const char* what;
        bool firstForwards;
        int secondColumn;
        bool secondForwards;
        bool endsReversed;
    };
    for (const auto& c : { Case { "name forwards, then backwards", true, PlaylistColumn::name, false, false },
                           Case { "name forwards, then #", true, PlaylistColumn::number, true, false },
                           Case { "name backwards, then forwards", false, PlaylistColumn::name, true, true } })
    {
        SCOPED_TRACE (c.what);
        test::PlaylistRig r;
        r.setTracks (longTracks());
        r.panel.rows.sortOrderChanged (PlaylistColumn::name, c.firstForwards);
        r.panel.rows.sortOrderChanged (c.secondColumn, c.secondForwards);
        settle (r);
        auto expected = namesInListOrder();
        if (c.endsReversed)
            std::reverse (expected.begin(), expected.end());
        EXPECT_EQ (r.rowNames(), expected);
    }
}

// Rows removed, a playlist read, a clear, or the panel gone while the sort
// runs: the removal is kept and the rest sorted; a read list keeps its own
// order; a cleared list stays empty; a gone panel hears nothing.
TEST (PlaylistLongList, AListChangedOrGoneWhileSortingGetsNoStaleOrder)
{
    {
        SCOPED_TRACE ("rows removed");
        test::PlaylistRig r;
        r.setTracks (longTracks());
        r.panel.list.currentIndex = 10;
        r.panel.rows.sortOrderChanged (PlaylistColumn::name, true);
        r.selectRows ({ 0, 1 });
        r.panel.removeSelected();
        settle (r);
        auto expected = namesInListOrder();
        expected.erase (expected.begin(), expected.begin() + 2);
        std::reverse (expected.begin(), expected.end());
        EXPECT_EQ (r.rowNames(), expected);
        EXPECT_EQ (r.currentName(), nameOf (10));
    }
    {
        SCOPED_TRACE ("a playlist read");
        test::PlaylistRig r;
        r.setTracks (longTracks());
        r.panel.rows.sortOrderChanged (PlaylistColumn::name, true);
        r.setTracks (longTracks (longCount + 1));
        settle (r);
        EXPECT_EQ (r.rowNames(), namesInListOrder (longCount + 1));
    }
    {
        SCOPED_TRACE ("cleared");
        test::PlaylistRig r;
        r.setTracks (longTracks());
        r.panel.rows.sortOrderChanged (PlaylistColumn::name, true);
        r.panel.clearPlaylist();
        settle (r);
        EXPECT_EQ (r.panel.getNumEntries(), 0);
    }
    {
        SCOPED_TRACE ("panel gone");
        test::PlaylistRig r;
        r.setTracks (longTracks());
        r.panel.rows.sortOrderChanged (PlaylistColumn::name, true);
        r.owned.reset();   // waits for the worker; the posted result finds no panel
        EXPECT_TRUE (test::runPostedMessages());
    }
}

// REMOVE of many and of all rows of a long list, as a short list does it:
// the rest in order, the current entry followed, the filter kept.
TEST (PlaylistLongList, RemovingManyOrAllRowsKeepsTheRestAndTheCurrentEntry)
{
    test::PlaylistRig r;
    r.setTracks (longTracks());
    r.panel.list.currentIndex = 2000;
    r.panel.table.selectRangeOfRows (0, 1499, true);
    r.panel.removeSelected();
    auto expected = namesInListOrder();
    expected.erase (expected.begin(), expected.begin() + 1500);
    EXPECT_EQ (r.rowNames(), expected);
    EXPECT_EQ (r.panel.list.currentIndex, 500);
    EXPECT_EQ (r.currentName(), nameOf (2000));
    EXPECT_EQ (r.panel.entryIndexForPath ("/m/" + nameOf (2999) + ".wav"), 1499);

    r.search ("t-0000");   // t-00000 .. t-00009: the last ten
    ASSERT_EQ (r.panel.getNumRows(), 10);
    r.panel.table.selectRangeOfRows (0, 9, true);
    r.panel.removeSelected();
    EXPECT_EQ (r.panel.getNumEntries(), 1490);
    EXPECT_EQ (r.panel.getNumRows(), 0);

    r.search ("");
    r.panel.table.selectRangeOfRows (0, r.panel.getNumRows() - 1, true);
    r.panel.removeSelected();
    EXPECT_EQ (r.panel.getNumEntries(), 0);
    EXPECT_EQ (r.panel.list.currentIndex, -1);
    EXPECT_TRUE (r.selectedRows().empty());
}

// A long list is searched a part a turn: the rows found so far show at once,
// the rest follow within a few turns, and a newer keystroke (or a change of
// the list) starts again without rows of the older search coming in late.
TEST (PlaylistLongList, SearchOfALongListFillsInByPartsAndTheNewestTextWins)
{
    constexpr int count = 2 * PlaylistSearch::entriesPerTurn + 5000;
    test::PlaylistRig r;
    r.setTracks (longTracks (count));

    // t-00010 .. t-00019 lie at the end of the list, past the first part.
    r.search ("T-0001");
    EXPECT_EQ (r.panel.getNumRows(), 0);
    EXPECT_TRUE (r.panel.rows.isSearching());
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return ! r.panel.rows.isSearching(); }));
    auto expected = std::vector<juce::String> {};
    for (int n = 19; n >= 10; --n)
        expected.push_back ("t-" + juce::String (n).paddedLeft ('0', 5));
    EXPECT_EQ (r.rowNames(), expected);

    // A keystroke while the first search is under way: only its own rows.
    r.search ("t-0002");
    r.search ("t-4499");   // the first ten entries, in the first part
    EXPECT_EQ (r.panel.getNumRows(), 10);
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return ! r.panel.rows.isSearching(); }));
    EXPECT_EQ (r.panel.getNumRows(), 10);
    EXPECT_EQ (r.rowNames().front(), "t-44999");

    // The list replaced under way: the search starts again on the new list,
    // and no part of the old one adds its rows.
    r.search ("t-0001");
    r.setTracks (longTracks (count));
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return ! r.panel.rows.isSearching(); }));
    EXPECT_EQ (r.rowNames(), expected);
}

// Letters beyond ASCII match byte for byte as typed; ASCII in either case.
TEST (PlaylistLongList, SearchMatchesLettersBeyondAscii)
{
    test::PlaylistRig r;
    r.setTracks ({ { juce::String::fromUTF8 ("/m/Caf\xc3\xa9 Dub.wav"), 120.0f, 0, 100.0 },
                   { "/m/Cafe Dub.wav", 120.0f, 0, 100.0 },
                   { juce::String::fromUTF8 ("/m/Dub \xc3\xbc"
                                             "ber.wav"),
                     120.0f, 0, 100.0 } });
    struct Case
    {
        const char* text;
        int rows;
    };
    for (const auto& c : { Case { "\xc3\xa9", 1 }, Case { "CAF", 2 }, Case { "\xc3\xbc"
                                                                             "ber",
                                                                             1 },
                           Case { "e dub", 1 }, Case { "dub", 3 } })
    {
        SCOPED_TRACE (c.text);
        r.search (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (r.panel.getNumRows(), c.rows);
    }
}
