/*
 * Checks a drawer that slides in from its parent's right edge: the order of its callbacks, the
 * layout and lifetime of the content it hosts, resizing by its left edge, and its look in two
 * themes. The slide tests call the timer callback by hand, so they count ticks exactly and need no
 * message loop. The drag test needs a real window, because its input goes through a peer.
 */
#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "ui/windows/PlaylistDrawer.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
struct PlaylistRig
{
    juce::Component parent;
    PlaylistDrawer drawer;
    std::vector<juce::String> calls;

    PlaylistRig()
    {
        parent.setSize (1400, 800);
        // Added without being made visible, so it is open() that has to show the drawer.
        parent.addChildComponent (drawer);
        drawer.onOpenChanged = [this] (bool open) { calls.push_back (open ? "open" : "close"); };
        drawer.onClosed = [this] { calls.push_back ("closed"); };
    }
    ~PlaylistRig() { parent.removeChildComponent (&drawer); }

    int tickUntilStopped()
    {
        int ticks = 0;
        // The cap ends the loop if the timer never stops; the returned 100 then fails the caller's
        // expected count.
        while (drawer.isTimerRunning() && ticks < 100)
        {
            drawer.timerCallback();
            ++ticks;
        }
        return ticks;
    }
};

using Calls = std::vector<juce::String>;
}   // namespace

TEST (PlaylistDrawer, ReportsRequestsAtOnceAndTheCompletedCloseAfterTheSlide)
{
    PlaylistRig rig;
    EXPECT_EQ (rig.drawer.drawerWidth, 700);
    EXPECT_FALSE (rig.drawer.isVisible());

    rig.drawer.close();   // closed already: reported, then one tick completes it
    EXPECT_EQ (rig.calls, (Calls { "close" }));
    // The drawer has no distance to slide, yet the completed close still comes from the timer and
    // not from close() itself.
    EXPECT_EQ (rig.tickUntilStopped(), 1);
    EXPECT_EQ (rig.calls, (Calls { "close", "closed" }));

    rig.calls.clear();
    rig.drawer.open();
    EXPECT_EQ (rig.calls, (Calls { "open" }));
    EXPECT_TRUE (rig.drawer.isVisible());
    EXPECT_EQ (rig.tickUntilStopped(), 17);   // and the timer stops once in
    // Fully open, the drawer's right edge meets the parent's: 1400 - 700 = 700.
    EXPECT_EQ (rig.drawer.getBounds(), juce::Rectangle<int> (700, 0, 700, 800));

    rig.drawer.close();
    // Four ticks are fewer than the 17 of a full slide, so the drawer is still partly out when it
    // is reopened.
    for (int tick = 0; tick < 4; ++tick)
        rig.drawer.timerCallback();
    rig.drawer.open();   // turns round: no completed close
    rig.tickUntilStopped();
    EXPECT_EQ (rig.calls, (Calls { "open", "close", "open" }));
    EXPECT_EQ (rig.drawer.slidePosition, 1.0f);

    rig.drawer.closeButton.onClick();   // as a click on it
    EXPECT_EQ (rig.tickUntilStopped(), 17);
    EXPECT_FALSE (rig.drawer.isVisible());
    EXPECT_EQ (rig.calls, (Calls { "open", "close", "open", "close", "closed" }));
}

TEST (PlaylistDrawer, HostsItsContentAsAChildWithoutOwningIt)
{
    // Held by pointer so that the drawer can be destroyed while the playlist is still alive.
    auto rig = std::make_unique<PlaylistRig>();
    auto& drawer = rig->drawer;
    juce::Component playlist, other;
    drawer.setBounds (0, 0, 700, 800);
    drawer.setContent (&playlist);
    EXPECT_EQ (playlist.getParentComponent(), &drawer);
    EXPECT_TRUE (playlist.isVisible());
    // A 2 px border surrounds the content: 700 - 4 = 696 wide, and 800 - 36 - 4 = 760 high.
    EXPECT_EQ (playlist.getBounds(), juce::Rectangle<int> (2, 38, 696, 760));   // below the 36 px header

    drawer.hideHeader();
    EXPECT_EQ (playlist.getBounds(), juce::Rectangle<int> (2, 2, 696, 796));
    EXPECT_FALSE (drawer.closeButton.isVisible());

    playlist.setVisible (false);
    drawer.setContent (&playlist);   // the same one: taken out and put back, shown
    EXPECT_EQ (playlist.getParentComponent(), &drawer);
    EXPECT_TRUE (playlist.isVisible());
    drawer.setContent (&other);
    EXPECT_EQ (playlist.getParentComponent(), nullptr);
    drawer.setContent (nullptr);
    EXPECT_EQ (other.getParentComponent(), nullptr);
    EXPECT_EQ (drawer.getContent(), nullptr);

    drawer.setContent (&playlist);
    drawer.setSize (0, 0);
    // The border would leave 0 - 4 = -4 each way; the size is held at zero.
    EXPECT_EQ (playlist.getBounds(), juce::Rectangle<int> (2, 2, 0, 0));
    rig.reset();   // the drawer goes; the playlist stays, detached
    EXPECT_EQ (playlist.getParentComponent(), nullptr);
}

TEST (PlaylistDrawer, ContentDestroyedFirstLeavesTheDrawerSound)
{
    PlaylistRig rig;
    auto playlist = std::make_unique<juce::Component>();
    rig.drawer.setContent (playlist.get());
    playlist.reset();
    EXPECT_EQ (rig.drawer.getContent(), nullptr);
    // Laying out again after the content has died would touch a stale pointer if the drawer had
    // kept one.
    rig.drawer.setSize (500, 500);
    rig.drawer.setContent (nullptr);
}

TEST (PlaylistDrawer, LeftEdgeDragNarrowsToThreeHundredAndWidensToTheParentLessFifty)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    struct Case
    {
        float dx;
        int width;
    };
    // The right edge stays put, so the width is 700 - dx, held between 300 and 1000 - 50 = 950. A
    // dx of 500 gives 200, raised to 300; -200 gives 900; -900 gives 1600, cut to 950.
    for (const auto c : { Case { 500, 300 }, Case { -200, 900 }, Case { -900, 950 }, Case { 0, 700 } })
    {
        SCOPED_TRACE (c.dx);
        test::DesktopHost host (1000, 500);
        PlaylistDrawer drawer;
        host.addChildComponent (drawer);
        drawer.open();
        while (drawer.isTimerRunning())
            drawer.timerCallback();
        // The press lands 6 px inside the left edge. The drawer moves as it is resized, but the
        // drag's points are fixed on the window, so the pointer travels exactly dx.
        test::peerDrag (drawer, { 6.0f, 3.0f }, { 6.0f + c.dx, 3.0f });
        EXPECT_EQ (drawer.drawerWidth, c.width);
        EXPECT_EQ (drawer.getX(), 1000 - c.width);
        host.removeChildComponent (&drawer);
    }
}

using PlaylistDrawerLook = test::LookTest;

TEST_F (PlaylistDrawerLook, MatchesTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const test::DisplayTurn turn;
        PlaylistDrawer drawer;
        // Sized directly, with no content and no slide, so the picture shows only what the drawer
        // itself draws.
        drawer.setSize (360, 120);
        const auto reference = "ui/windows/references/playlist-drawer-theme" + juce::String (theme) + ".png";
        EXPECT_TRUE (test::showsAsReference (drawer, reference));
    }
}
