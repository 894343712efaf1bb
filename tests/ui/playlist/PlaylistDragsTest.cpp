#include "ui/playlist/PlaylistRig.h"

#include <gtest/gtest.h>

namespace
{
using Names = std::vector<juce::String>;

// Five entries named 0 .. 4.
std::vector<test::Track> fiveTracks()
{
    std::vector<test::Track> tracks;
    for (int i = 0; i < 5; ++i)
        tracks.push_back ({ "/m/" + juce::String (i) + ".wav", 100.0f, 0, 60.0 });
    return tracks;
}

// A drop as the framework delivers it, at the middle of a table row (or below
// the rows when `row` is past them), in the panel's coordinates.
juce::DragAndDropTarget::SourceDetails dropOn (PlaylistPanel& panel, const juce::String& description, int row)
{
    const auto inTable = row < panel.getNumRows() ? panel.table.getRowPosition (row, true).getCentre()
                                                  : juce::Point<int> (40, panel.table.getHeight() - 2);
    return { description, &panel.table, panel.getLocalPoint (&panel.table, inTable) };
}

juce::String rowDescription (PlaylistPanel& panel, std::initializer_list<int> rows)
{
    juce::SparseSet<int> set;
    for (const auto row : rows)
        set.addRange ({ row, row + 1 });
    return panel.rows.getDragSourceDescription (set).toString();
}
}   // namespace

TEST (PlaylistDrags, RowsDroppedWithinTheListMoveTheirEntry)
{
    struct Case
    {
        int source, target;
        Names order;
    };
    const Case cases[] = {
        { 0, 3, { "1", "2", "0", "3", "4" } },
        { 0, 5, { "1", "2", "3", "4", "0" } },   // below the last row
        { 0, 1, { "0", "1", "2", "3", "4" } },   // just before its neighbour: where it was
        { 4, 0, { "4", "0", "1", "2", "3" } },
        { 2, 2, { "0", "1", "2", "3", "4" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.source) + " onto " + juce::String (c.target));
        test::PlaylistRig r;
        r.setTracks (fiveTracks());
        r.panel.list.currentIndex = 2;   // "2" was loaded last
        const auto description = rowDescription (r.panel, { c.source });
        EXPECT_TRUE (r.panel.isInterestedInDragSource (dropOn (r.panel, description, c.target)));
        r.panel.itemDragMove (dropOn (r.panel, description, c.target));
        EXPECT_EQ (r.panel.drags.dropInsertRow, c.target);
        r.panel.itemDropped (dropOn (r.panel, description, c.target));
        EXPECT_EQ (r.rowNames(), c.order);
        EXPECT_EQ (r.currentName(), "2");
    }
}

TEST (PlaylistDrags, RefusedUnderAFilterAndForForeignOrBrokenDescriptions)
{
    test::PlaylistRig r;
    r.setTracks (fiveTracks());
    const Names unchanged { "0", "1", "2", "3", "4" };
    for (const auto* text : { "PlaylistRow:abc:/m/0.wav", "PlaylistRow:9:/m/9.wav", "PlaylistRow:-1:/m/0.wav",
                              "PlaylistRow::", "PlaylistRow:99999999999999:x", "DeckFile:0:/m/0.wav", "" })
    {
        SCOPED_TRACE (text);
        r.panel.itemDropped (dropOn (r.panel, text, 3));
        EXPECT_EQ (r.rowNames(), unchanged);
    }
    EXPECT_FALSE (r.panel.isInterestedInDragSource (dropOn (r.panel, "DeckFile:0:/m/0.wav", 3)));

    r.search ("wav");   // every row shows, but the order is not the user's to change now
    r.panel.itemDropped (dropOn (r.panel, rowDescription (r.panel, { 0 }), 3));
    r.search ("");
    EXPECT_EQ (r.rowNames(), unchanged);
}

// A row carries its entry's index and path; more selected rows follow as entry
// indices, through the filter.
TEST (PlaylistDrags, DescriptionsNameEntriesNotRows)
{
    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    EXPECT_EQ (rowDescription (r.panel, { 1 }), "PlaylistRow:1:/m/awake.flac");
    r.search ("e");   // Zion Gate, awake, Dub Plate, Echo: entries 0, 1, 2, 5
    EXPECT_EQ (rowDescription (r.panel, { 1, 2, 3 }), "PlaylistRow:1:/m/awake.flac|extra:2,5");
    EXPECT_EQ (rowDescription (r.panel, { 3, 9 }), "PlaylistRow:5:/m/Echo.ogg");
    EXPECT_EQ (rowDescription (r.panel, { 7 }), "");
    EXPECT_EQ (rowDescription (r.panel, {}), "");
}

TEST (PlaylistDrags, FileDragsHighlightExpireAndExpandACollapsedList)
{
    test::PlaylistRig r;
    juce::uint32 now = 10000;
    r.panel.drags.clock = [&now] { return now; };
    const auto wav = test::writeWavFile ("in.wav", test::toneFile (440.0, 0.2));

    EXPECT_FALSE (r.panel.isInterestedInFileDrag ({}));
    EXPECT_FALSE (r.panel.isInterestedInFileDrag ({ "/m/folder", "/m/notes.txt" }));
    EXPECT_TRUE (r.panel.isInterestedInFileDrag ({ "/m/folder", "/m/notes.txt", "/m/Dub.FLAC" }));

    r.panel.fileDragEnter ({ wav.getFullPathName() }, 10, 10);
    EXPECT_TRUE (r.panel.drags.fileDragHover);
    now += 1000;
    r.panel.fileDragMove ({ wav.getFullPathName() }, 20, 10);
    now += 1500;
    r.panel.timerCallback();
    EXPECT_TRUE (r.panel.drags.fileDragHover);   // 1.5 s after the last move: not yet
    now += 1;
    r.panel.timerCallback();
    EXPECT_FALSE (r.panel.drags.fileDragHover);   // gone without an exit notice

    int layouts = 0;
    r.panel.onLayoutChanged = [&layouts] { ++layouts; };
    r.panel.expanded = false;
    r.panel.fileDragEnter ({ wav.getFullPathName() }, 10, 10);
    r.panel.filesDropped ({ wav.getFullPathName(), "/m/notes.txt" }, 10, 10);
    EXPECT_FALSE (r.panel.drags.fileDragHover);
    EXPECT_TRUE (r.panel.expanded);
    EXPECT_EQ (layouts, 1);
    EXPECT_EQ (r.rowNames(), (Names { "in" }));

    r.panel.filesDropped ({ wav.getFullPathName() }, 10, 10);   // open already: the layout stays
    EXPECT_EQ (layouts, 1);
}
