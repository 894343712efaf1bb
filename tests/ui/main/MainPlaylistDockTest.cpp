#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using MainPlaylist = test::MainFaceTest;
using Rect = juce::Rectangle<int>;

// A core's clock that reads 0 when the start-up begins and a day later at
// every look after: the 2.5 s in which clicks are ignored are over at once.
std::function<double()> longAfterStart()
{
    return [reads = 0]() mutable { return reads++ == 0 ? 0.0 : 8.64e7; };
}
}   // namespace

// The panel drives the engine's own deck players and reads the main
// component's VINYL STOP MODE; docked, it takes the column's room under the
// decks, and the column follows its "-" / "+" corner.
TEST_F (MainPlaylist, DockedUnderTheDecksOnTheEnginesPlayers)
{
    test::MainUnderTest main;
    main.stopTimer();
    ASSERT_NE (main.playlistPanel, nullptr);
    auto& panel = *main.playlistPanel;
    EXPECT_EQ (panel.getParentComponent(), &main);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (panel.expanded);
    EXPECT_EQ (panel.decks.getVinylStopModeFlag(), &main.core.gestures.vinylStopMode);
    EXPECT_EQ (panel.getBounds(), Rect (8, 459, 1424, 161));
    EXPECT_FALSE (panel.drawerMode);

    // What the corner does: the column lays out again around the strip.
    panel.expanded = false;
    panel.onLayoutChanged();
    EXPECT_FALSE (main.column.playlistExpanded);
    EXPECT_EQ (panel.getBounds(), Rect (8, 459, 1424, 32));
    panel.expanded = true;
    panel.onLayoutChanged();
    EXPECT_EQ (panel.getBounds().getHeight(), 161);

    // Less than 60 pixels left: hidden, and back when the room returns.
    main.setSize (1440, 500);
    EXPECT_FALSE (panel.isVisible());
    main.setSize (1440, 800);
    EXPECT_TRUE (panel.isVisible());
}

TEST_F (MainPlaylist, TheCornerPressedInTheWindowCollapsesTheDockedList)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main { StationTable(), longAfterStart() };
    ASSERT_TRUE (showOnDisplay (main));
    auto& panel = *main.playlistPanel;
    ASSERT_TRUE (test::runMessageLoopUntil (
        [&] {
            bool self = false, children = false;
            main.getInterceptsMouseClicks (self, children);
            return self && children;
        },
        5000));

    const juce::Point<float> corner { static_cast<float> (panel.getWidth() - 18), 12.0f };
    test::peerPress (panel, corner);
    test::peerRelease (panel, corner);
    EXPECT_FALSE (panel.expanded);
    EXPECT_FALSE (main.column.playlistExpanded);
    EXPECT_EQ (panel.getHeight(), 32);

    const juce::Point<float> collapsedCorner { static_cast<float> (panel.getWidth() - 18), 16.0f };
    test::peerPress (panel, collapsedCorner);
    test::peerRelease (panel, collapsedCorner);
    EXPECT_TRUE (panel.expanded);
    EXPECT_EQ (panel.getHeight(), 161);
    main.removeFromDesktop();
}
