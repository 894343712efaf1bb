/*
 * Hands file lists and playlist-row descriptions straight to a deck panel's drag and drop methods
 * and checks where each drop ends up. A DeckLoadRig owns the panel. After listenForDrops the tests
 * read the outcome from requestedFiles and playlistDrops; the last test leaves that call out, so
 * the panel has to load or ask by itself. The flags in panel.drops are checked on the way, as a
 * drag enters, drops or goes stale.
 */
#include "ui/decks/DeckLoadRig.h"

#include <gtest/gtest.h>

namespace
{
using DeckDrops = test::DeckPanelTest;
using test::DeckLoadRig;

// The source component and position stay empty, so only the description string can decide what the
// panel does with the row.
juce::DragAndDropTarget::SourceDetails row (const juce::String& description)
{
    return { description, nullptr, {} };
}

// A point inside the pad section that no pad button covers, or (-1, -1).
juce::Point<int> betweenPads (PlayerPanel& panel)
{
    // Takes the first pixel, row by row, where the topmost component is the panel itself, so a
    // visible child of another kind rules a pixel out just as a pad does.
    const auto area = panel.padSectionArea;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (panel.getComponentAt (x, y) == &panel)
                return { x, y };
    return { -1, -1 };
}
}   // namespace

TEST_F (DeckDrops, AudioExtensionsInAnyCaseLightTheDeck)
{
    struct Case
    {
        juce::StringArray files;
        bool interested;
    };
    DeckLoadRig rig;
    // One audio file among others is enough, and a dot in a folder name ("/m/a.b/track") does not
    // count as an extension.
    for (const auto& c : { Case { { "/m/A.WAV" }, true }, Case { { "/m/notes.txt" }, false },
                           Case { { "/m/notes.txt", "/m/b.mp3" }, true }, Case { { "/m/clip.mp4" }, false },
                           Case { { "/m/a.b/track" }, false }, Case { {}, false } })
    {
        SCOPED_TRACE (c.files.joinIntoString (","));
        EXPECT_EQ (rig.panel->isInterestedInFileDrag (c.files), c.interested);
    }
}

TEST_F (DeckDrops, FirstUsableFileLoadsTheDeckAndTheRestGoToThePlaylistInOrder)
{
    DeckLoadRig rig;
    rig.listenForDrops();
    const auto a = DeckLoadRig::wav ("a.wav"), b = DeckLoadRig::wav ("b.wav"), c = DeckLoadRig::wav ("c.wav");
    // A directory with an audio extension: its name alone would pass, so it has to be turned down
    // for not being a file.
    const auto folder = test::homeFile ("folder.wav");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    rig.panel->fileDragEnter ({ a.getFullPathName() }, 5, 5);
    EXPECT_TRUE (rig.panel->drops.fileDragActive);

    // Of the seven entries the folder, the empty string, the relative path and the missing file
    // are passed over. That leaves a for the deck, and b and c together as one playlist drop.
    rig.panel->filesDropped ({ folder.getFullPathName(), "", "relative.wav", a.getFullPathName(), b.getFullPathName(),
                               test::homeFile ("gone.wav").getFullPathName(), c.getFullPathName() },
                             5, 5);
    EXPECT_FALSE (rig.panel->drops.fileDragActive);
    EXPECT_EQ (rig.requestedFiles, (std::vector<juce::File> { a }));
    ASSERT_EQ (rig.playlistDrops.size(), 1u);
    EXPECT_EQ (rig.playlistDrops[0], (juce::StringArray { b.getFullPathName(), c.getFullPathName() }));

    // One file: nothing for the playlist.
    rig.panel->filesDropped ({ b.getFullPathName() }, 5, 5);
    // The counts run on from the first drop: a then b for the deck, and still the one earlier list
    // for the playlist.
    EXPECT_EQ (rig.requestedFiles.size(), 2u);
    EXPECT_EQ (rig.playlistDrops.size(), 1u);
}

TEST_F (DeckDrops, ADropOnAPadOrItsChildGoesToThatPadAlone)
{
    DeckLoadRig rig;
    rig.listenForDrops();
    std::vector<int> padDrops;
    rig.panel->onPadFileDropped = [&] (int pad, juce::File) { padDrops.push_back (pad); };
    auto& pad3 = rig.panel->padButtons[3];
    ASSERT_FALSE (pad3.getBounds().isEmpty());
    // Declared after the rig, so it is destroyed first and takes itself off the pad.
    juce::Component child;
    pad3.addAndMakeVisible (child);
    child.setBounds (pad3.getLocalBounds().reduced (2));

    const auto file = DeckLoadRig::wav ("pad.wav");
    const auto centre = pad3.getBounds().getCentre();
    rig.panel->filesDropped ({ "", file.getFullPathName() }, centre.x, centre.y);
    // The child no longer takes hits, so the same point now finds the pad itself rather than
    // something inside it; both ways must lead to pad 3.
    child.setInterceptsMouseClicks (false, false);
    rig.panel->filesDropped ({ file.getFullPathName() }, centre.x, centre.y);
    // Nothing usable: not even the pad hears of it.
    rig.panel->filesDropped ({ test::homeFile ("none.wav").getFullPathName() }, centre.x, centre.y);
    EXPECT_EQ (padDrops, (std::vector<int> { 3, 3 }));
    EXPECT_TRUE (rig.requestedFiles.empty());
}

TEST_F (DeckDrops, ADropBetweenPadsLoadsTheDeckAndLeavesThePadHighlightToTheTimer)
{
    DeckLoadRig rig;
    rig.listenForDrops();
    const auto gap = betweenPads (*rig.panel);
    // betweenPads gives -1 when the pads leave no gap, and the rest of the test would then prove
    // nothing.
    ASSERT_GE (gap.x, 0);
    const auto file = DeckLoadRig::wav ("gap.wav");
    rig.panel->fileDragEnter ({ file.getFullPathName() }, gap.x, gap.y);
    EXPECT_TRUE (rig.panel->drops.fileDragOverPads);
    rig.panel->filesDropped ({ file.getFullPathName() }, gap.x, gap.y);
    EXPECT_EQ (rig.requestedFiles, (std::vector<juce::File> { file }));
    EXPECT_TRUE (rig.panel->drops.fileDragOverPads);
    rig.panel->tick();
    EXPECT_TRUE (rig.panel->drops.fileDragOverPads);
    // Moving the start back 1600 ms makes the drag look old without waiting; the tick before this
    // one shows that a fresh drag keeps its highlight.
    rig.panel->drops.dragStartMs -= 1600;
    rig.panel->tick();
    EXPECT_FALSE (rig.panel->drops.fileDragOverPads);
}

TEST_F (DeckDrops, PlaylistRowsLoadTheirPathAndOddDescriptionsLoadNothing)
{
    DeckLoadRig rig;
    rig.listenForDrops();
    const auto colon = DeckLoadRig::wav ("side:b.wav"), first = DeckLoadRig::wav ("row.wav");
    EXPECT_TRUE (rig.panel->isInterestedInDragSource (row ("PlaylistRow:0:/x")));
    EXPECT_FALSE (rig.panel->isInterestedInDragSource (row ("Row:0:/x")));
    rig.panel->itemDragEnter (row ("PlaylistRow:0:/x"));
    EXPECT_TRUE (rig.panel->drops.fileDragActive);

    for (const auto& bad : juce::StringArray { "PlaylistRow:", "PlaylistRow:x", "PlaylistRow:3", "PlaylistRow:3:relative.wav",
                                               "PlaylistRow:3:" + test::homeFile ("gone.wav").getFullPathName(), "",
                                               "PlaylistRow:3:" + test::homeFile ("").getFullPathName() })
        rig.panel->itemDropped (row (bad));
    EXPECT_TRUE (rig.requestedFiles.empty());

    // The path is everything after the second colon, so the colon inside "side:b.wav" must not cut
    // it short.
    rig.panel->itemDropped (row ("PlaylistRow:12:" + colon.getFullPathName()));
    // Several rows: the first row's file.
    rig.panel->itemDropped (row ("PlaylistRow:4:" + first.getFullPathName() + "|extra:1,2"));
    EXPECT_EQ (rig.requestedFiles, (std::vector<juce::File> { colon, first }));
    EXPECT_FALSE (rig.panel->drops.fileDragActive);
}

TEST_F (DeckDrops, WithoutTheMainComponentThePanelLoadsOrAsksItself)
{
    DeckLoadRig rig;
    const auto playing = DeckLoadRig::wav ("playing.wav"), dropped = DeckLoadRig::wav ("dropped.wav");
    rig.playNow (playing);
    rig.panel->filesDropped ({ dropped.getFullPathName() }, 5, 5);
    ASSERT_TRUE (rig.dialogs.boxOpen());
    EXPECT_EQ (rig.dialogs.boxes.back().title, "Load New Track?");
    rig.dialogs.answer (1);
    ASSERT_TRUE (rig.waitForLoaded (dropped));

    // Paused: at once, no question.
    rig.player().stop();
    // The next drop must find the deck idle; if it were still playing, a second box would open and
    // the count below would be 2.
    test::runMessageLoopUntil ([&] { return ! rig.player().isPlaying(); });
    rig.panel->itemDropped (row ("PlaylistRow:0:" + playing.getFullPathName()));
    ASSERT_TRUE (rig.waitForLoaded (playing));
    EXPECT_EQ (rig.dialogs.boxes.size(), 1u);
}
