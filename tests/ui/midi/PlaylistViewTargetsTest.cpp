// The playlist and view targets on the real main component: selection moves,
// loads and plays on the one playlist panel wherever it sits, and the main
// window's view switches.

#include "controls/PlaylistControls.h"
#include "ui/main/MainDeckRig.h"

#include "TargetTestSupport.h"
#include "support/MessageLoop.h"

namespace
{
using PlaylistViewTargets = test::MainDeckTest;
using test::getTarget;
using test::setTarget;

// Entries that need no files: names only.
void listOf (PlaylistPanel& panel, int rows)
{
    juce::Array<PlaylistEntry> entries;
    for (int i = 0; i < rows; ++i)
        entries.add (PlaylistEntry::forPath ("/nowhere/tune-" + juce::String (i) + ".wav"));
    panel.replaceEntries (entries);
}

// With nothing selected this is -1, the value the tables below use for an empty selection.
int selected (PlaylistPanel& panel) { return panel.table.getSelectedRow (0); }

TEST_F (PlaylistViewTargets, ALoadTakesTheEntryOfTheSelectedFilteredRowWithoutStartingIt)
{
    juce::Array<PlaylistEntry> entries;
    std::vector<juce::File> files;
    for (int i = 0; i < 10; ++i)
    {
        // Entries 5 and 9 alone match the filter, so they become rows 0 and 1. Row and entry
        // numbers then differ, and a load that used row 1 as an index into the full list would
        // pick files[1] instead of files[9].
        files.push_back (wav ((i == 5 || i == 9 ? "dubwise-" : "tune-") + juce::String (i) + ".wav", 2.0));
        entries.add (PlaylistEntry::forPath (files.back().getFullPathName()));
    }
    auto& panel = *main->playlistPanel;
    panel.replaceEntries (entries);
    panel.searchBox.setText ("dubwise", false);
    panel.applySearchFilter();
    ASSERT_EQ (panel.getNumRows(), 2);

    setTarget (main->midiMapper, "pl_load1", 1.0f);   // nothing selected: nothing loads
    setTarget (main->midiMapper, "pl_load2", 1.0f);
    // A load finishes through the message loop, so an immediate check could pass before a wrong
    // load arrived; the wait gives one time to show.
    test::runMessageLoopFor (50);
    EXPECT_TRUE (player (0).getCurrentPath().isEmpty() && player (1).getCurrentPath().isEmpty());

    panel.table.selectRow (1);
    setTarget (main->midiMapper, "pl_load1", 0.5f);
    setTarget (main->midiMapper, "pl_load1", 1.0f);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return player (0).getCurrentPath() == files[9].getFullPathName(); }));
    EXPECT_FALSE (player (0).isPlaying());
    EXPECT_TRUE (player (1).getCurrentPath().isEmpty());
    EXPECT_EQ (getTarget (main->midiMapper, "pl_load1"), 0.0f);
}

TEST_F (PlaylistViewTargets, ScrollPicksTheNearestRowAndReadsItBack)
{
    auto& panel = *main->playlistPanel;
    struct Row
    {
        int rows;
        float x;
        int row;
        float reads;
    };
    // The row is x times the last index, rounded: with 11 rows 0.04 gives 0.4 and row 0, while
    // 0.05 gives 0.5 and row 1, which reads back as 1/10. With 10000 rows 0.5 gives 4999.5, so row
    // 5000, read as 5000/9999. A single row reads 0, and an empty list selects nothing and also
    // reads 0.
    for (const auto& row : { Row { 11, 0.0f, 0, 0.0f }, Row { 11, 0.5f, 5, 0.5f }, Row { 11, 1.0f, 10, 1.0f },
                             Row { 11, 0.04f, 0, 0.0f }, Row { 11, 0.05f, 1, 0.1f }, Row { 1, 0.7f, 0, 0.0f },
                             Row { 10000, 1.0f, 9999, 1.0f }, Row { 10000, 0.5f, 5000, 0.50005f },
                             Row { 0, 0.5f, -1, 0.0f } })
    {
        listOf (panel, row.rows);
        setTarget (main->midiMapper, "pl_scroll", row.x);
        EXPECT_EQ (selected (panel), row.row) << row.rows << " rows at " << row.x;
        // Neighbours in 10000 rows lie about 0.0001 apart, so this tolerance still tells one row
        // from the next.
        EXPECT_NEAR (getTarget (main->midiMapper, "pl_scroll"), row.reads, 1.0e-5f) << row.rows << " rows at " << row.x;
    }
}

TEST_F (PlaylistViewTargets, SelectionStepsAndPagesMoveWithinTheList)
{
    auto& panel = *main->playlistPanel;
    listOf (panel, 40);
    // These sizes set the page step: 330 / 30 shows eleven rows, and a page moves by one fewer,
    // ten.
    panel.table.setBounds (0, 0, 400, 330);
    panel.table.setRowHeight (30);
    ASSERT_EQ (selected (panel), -1);
    struct Row
    {
        const char* id;
        float x;
        int row;
    };
    // Each step starts from the row the one before left. A value of 0.5 fires nothing, the first
    // step down goes from -1 to 0, and moves stop at the ends: up from 0 stays at 0, and a page
    // down from 30 lands on 39, not 40.
    for (const auto& row : { Row { "pl_sel_down", 0.5f, -1 }, Row { "pl_sel_down", 1.0f, 0 },
                             Row { "pl_page_down", 1.0f, 10 }, Row { "pl_sel_down", 1.0f, 11 },
                             Row { "pl_sel_up", 1.0f, 10 }, Row { "pl_page_up", 0.5f, 10 },
                             Row { "pl_page_up", 1.0f, 0 }, Row { "pl_sel_up", 1.0f, 0 },
                             Row { "pl_page_down", 1.0f, 10 }, Row { "pl_page_down", 1.0f, 20 },
                             Row { "pl_page_down", 1.0f, 30 }, Row { "pl_page_down", 1.0f, 39 } })
    {
        setTarget (main->midiMapper, row.id, row.x);
        EXPECT_EQ (selected (panel), row.row) << row.id << " at " << row.x;
        EXPECT_EQ (getTarget (main->midiMapper, row.id), 0.0f);
    }
    // Eleven rows of 30 in 330, none in 20, unknown without a row height.
    EXPECT_EQ (PlaylistControls::pageRows (330 / 30), 10);
    // 20 / 30 is 0 in integer division, yet a page still moves one row. The negative count below
    // stands for unknown and gives a fixed 8.
    EXPECT_EQ (PlaylistControls::pageRows (20 / 30), 1);
    EXPECT_EQ (PlaylistControls::pageRows (-1), 8);
}

TEST_F (PlaylistViewTargets, PlayClicksOnlyWhenItsStateChanges)
{
    auto& panel = *main->playlistPanel;
    loadAndPlay (0, wav ("playing.wav"));
    // The button is set to match the playing deck without a notification, so the count below
    // starts with no click spent.
    panel.buttons.play1Button.setToggleState (true, juce::dontSendNotification);
    int clicks = 0;
    auto handler = panel.buttons.play1Button.onClick;
    panel.buttons.play1Button.onClick = [&] {
        ++clicks;
        handler();
    };
    // The button is already on, so asking for 1 must not click: a click would flip it off.
    setTarget (main->midiMapper, "pl_play1", 1.0f);
    EXPECT_EQ (clicks, 0);
    EXPECT_TRUE (player (0).isPlaying());
    EXPECT_EQ (getTarget (main->midiMapper, "pl_play1"), 1.0f);

    setTarget (main->midiMapper, "pl_play1", 0.0f);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (panel.buttons.play1Button.getToggleState());
    EXPECT_EQ (getTarget (main->midiMapper, "pl_play1"), 0.0f);
    EXPECT_TRUE (renderUntil ([&] { return ! player (0).isPlaying(); }));
    // The wrapper holds clicks and handler by reference, so it must be gone before those locals
    // are.
    panel.buttons.play1Button.onClick = handler;
}

// The panel's actions work wherever it sits: collapsed under the decks, or in
// the compact player with its list hidden.
TEST_F (PlaylistViewTargets, ActionsWorkWhileThePlaylistIsHidden)
{
    for (const auto compact : { false, true })
    {
        SCOPED_TRACE (compact);
        main->setCompactMode (compact);
        auto& panel = *main->playlistPanel;
        panel.expanded = false;
        listOf (panel, 5);
        // The second pass must also start with nothing selected, so that two steps down go from -1
        // through 0 to 1.
        panel.table.deselectAllRows();
        setTarget (main->midiMapper, "pl_sel_down", 1.0f);
        setTarget (main->midiMapper, "pl_sel_down", 1.0f);
        EXPECT_EQ (selected (panel), 1);
        setTarget (main->midiMapper, "pl_scroll", 1.0f);
        EXPECT_EQ (selected (panel), 4);
    }
    main->setCompactMode (false);
}

TEST_F (PlaylistViewTargets, PlaylistViewOpensOnceAndClosesTheDrawer)
{
    auto& button = main->header.playlistButton;
    setTarget (main->midiMapper, "view_playlist", 1.0f);
    ASSERT_NE (main->drawers.playlistDrawer, nullptr);
    EXPECT_TRUE (main->drawers.playlistDrawer->targetOpen);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (getTarget (main->midiMapper, "view_playlist"), 1.0f);

    // A second 1 must leave the drawer open; a target that merely toggled would close it here.
    setTarget (main->midiMapper, "view_playlist", 1.0f);
    EXPECT_TRUE (main->drawers.playlistDrawer->targetOpen);
    EXPECT_TRUE (button.getToggleState());

    setTarget (main->midiMapper, "view_playlist", 0.0f);
    EXPECT_FALSE (main->drawers.playlistDrawer->targetOpen);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (getTarget (main->midiMapper, "view_playlist"), 0.0f);
}

TEST_F (PlaylistViewTargets, DeckViewsLeaveExactlyOneHeaderButtonOn)
{
    for (const auto compact : { false, true })
    {
        SCOPED_TRACE (compact);
        main->setCompactMode (compact);
        struct Row
        {
            const char* id;
            float x;
            bool single;
        };
        // State carries over from row to row. Half a value does not switch, and view_2decks at 0
        // keeps the single deck: releasing one view does not pick the other.
        for (const auto& row : { Row { "view_2decks", 1.0f, false }, Row { "view_1deck", 0.5f, false },
                                 Row { "view_1deck", 1.0f, true }, Row { "view_2decks", 0.0f, true },
                                 Row { "view_2decks", 1.0f, false } })
        {
            setTarget (main->midiMapper, row.id, row.x);
            EXPECT_EQ (main->singleDeckView, row.single) << row.id << " at " << row.x;
            EXPECT_EQ (main->header.oneDeckButton.getToggleState(), row.single) << row.id;
            EXPECT_EQ (main->header.twoDecksButton.getToggleState(), ! row.single) << row.id;
            EXPECT_EQ (getTarget (main->midiMapper, "view_1deck"), row.single ? 1.0f : 0.0f);
            EXPECT_EQ (getTarget (main->midiMapper, "view_2decks"), row.single ? 0.0f : 1.0f);
        }
    }
    main->setCompactMode (false);
}

// Mapped to a pad under Auto, an action fires on the press only: the Toggle
// action sends 1 because its getter reads 0, and the release sends nothing.
TEST_F (PlaylistViewTargets, UnderAutoAnActionFiresOncePerPress)
{
    auto& panel = *main->playlistPanel;
    listOf (panel, 10);
    constexpr int note = 128 + 36;
    // Number and channel must agree in the key, the mapping and the dispatch calls. No mode is
    // set, so the mapping keeps its default, the Auto this test is about.
    auto& mapping = main->midiMapper.midiMappings[midiMappingKey (note, 0)];
    mapping.number = note;
    mapping.channel = 0;
    mapping.param = "pl_sel_down";
    // Nothing is selected at first, so three presses at 127 step from -1 to 0, 1 and 2, and the
    // release at 0 after each leaves the row alone.
    for (const auto expected : { 0, 1, 2 })
    {
        main->midiMapper.dispatch (note, 0, 127, -1);
        EXPECT_EQ (selected (panel), expected);
        main->midiMapper.dispatch (note, 0, 0, -1);
        EXPECT_EQ (selected (panel), expected);
    }
}
}   // namespace
