#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "ui/windows/SettingsDrawer.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/LookProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A drawer in a parent that is not on the desktop: ticks are driven by the test.
struct DrawerRig
{
    juce::Component parent;
    SettingsDrawer drawer;
    int closedCount = 0;

    explicit DrawerRig (int width = 1000, int height = 800)
    {
        parent.setSize (width, height);
        parent.addChildComponent (drawer);
        drawer.onClosed = [this] { ++closedCount; };
    }
    ~DrawerRig() { parent.removeChildComponent (&drawer); }

    // Ticks until the timer stops, at most `limit`; the number of ticks run.
    int tickUntilStopped (int limit = 100)
    {
        int ticks = 0;
        while (drawer.isTimerRunning() && ticks < limit)
        {
            drawer.timerCallback();
            ++ticks;
        }
        return ticks;
    }
};

// Something to host that counts the presses it gets.
struct Panel final : juce::Component
{
    int presses = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};
}   // namespace

TEST (SettingsDrawer, SlidesInOverSeventeenTicksAndOutAgainHidden)
{
    DrawerRig rig;
    EXPECT_FALSE (rig.drawer.isVisible());
    EXPECT_FALSE (rig.drawer.isTimerRunning());
    rig.drawer.open();
    EXPECT_TRUE (rig.drawer.isVisible());
    EXPECT_EQ (rig.drawer.getTimerInterval(), 33);
    for (int tick = 0; tick < 16; ++tick)
        rig.drawer.timerCallback();
    EXPECT_LT (rig.drawer.slidePosition, 1.0f);
    EXPECT_TRUE (rig.drawer.isTimerRunning());
    rig.drawer.timerCallback();
    EXPECT_EQ (rig.drawer.slidePosition, 1.0f);
    EXPECT_FALSE (rig.drawer.isTimerRunning());   // AUTO-HIDE is off
    EXPECT_EQ (rig.drawer.getBounds(), juce::Rectangle<int> (700, 0, 300, 800));

    rig.drawer.close();
    EXPECT_EQ (rig.tickUntilStopped(), 17);
    EXPECT_EQ (rig.drawer.slidePosition, 0.0f);
    EXPECT_FALSE (rig.drawer.isVisible());
    EXPECT_EQ (rig.closedCount, 1);
}

TEST (SettingsDrawer, StandsWhereItsWidthAndSlideSay)
{
    DrawerRig rig (1200, 900);
    rig.drawer.drawerWidth = 502;
    rig.drawer.slidePosition = 0.5f;
    rig.drawer.updateBounds();
    EXPECT_EQ (rig.drawer.getBounds(), juce::Rectangle<int> (1200 - 251, 0, 502, 900));

    // Fitted to its content: the content's height (no header) up to the parent's.
    Panel panel;
    rig.drawer.hideHeader();
    rig.drawer.setContent (&panel, 600);
    rig.drawer.fitToContent = true;
    rig.drawer.updateBounds();
    EXPECT_EQ (rig.drawer.getHeight(), 600);
    rig.parent.setSize (1200, 500);   // the drawer follows its parent's size
    EXPECT_EQ (rig.drawer.getHeight(), 500);
    EXPECT_EQ (rig.drawer.getX(), 1200 - 251);
    rig.drawer.setContent (nullptr, 0);
}

TEST (SettingsDrawer, ReportsEachCompletedCloseOnceAndTurnsRoundWhenReopened)
{
    auto rig = std::make_unique<DrawerRig>();
    auto& drawer = rig->drawer;
    drawer.open();
    rig->tickUntilStopped();
    drawer.close();
    for (int tick = 0; tick < 5; ++tick)
        drawer.timerCallback();
    drawer.open();   // turns round mid-slide
    rig->tickUntilStopped();
    EXPECT_TRUE (drawer.isVisible());
    EXPECT_EQ (drawer.slidePosition, 1.0f);
    EXPECT_EQ (rig->closedCount, 0);

    drawer.close();
    rig->tickUntilStopped();
    EXPECT_EQ (rig->closedCount, 1);
    drawer.close();   // already closed: one tick arrives at once
    EXPECT_EQ (rig->tickUntilStopped(), 1);
    EXPECT_EQ (rig->closedCount, 2);

    drawer.open();
    drawer.timerCallback();
    drawer.close();
    drawer.timerCallback();
    rig.reset();   // destroyed mid-slide: no report
}

// The idle time is counted on the clock the owner gives the drawer, here a
// steered one, also across the 32-bit wrap.
TEST (SettingsDrawer, AutoHideClosesAfterThirtyIdleSecondsOnlyOnceFullyIn)
{
    for (const juce::uint32 start : { 5000u, 0xffffffffu - 10000u })
    {
        SCOPED_TRACE (start);
        DrawerRig rig;
        auto& drawer = rig.drawer;
        juce::uint32 nowMs = start;
        drawer.millisecondClock = [&nowMs] { return nowMs; };
        drawer.autoHideButton.setToggleState (true, juce::sendNotificationSync);
        drawer.open();
        EXPECT_EQ (drawer.openedAt, start);
        // Idle for ages while sliding in: it still arrives before it may close.
        for (int tick = 1; tick <= 14; ++tick)
        {
            nowMs += 40000;
            drawer.timerCallback();
            ASSERT_TRUE (drawer.targetOpen) << "tick " << tick;
        }
        EXPECT_LT (drawer.slidePosition, 0.99f);
        drawer.timerCallback();   // past 0.99
        EXPECT_FALSE (drawer.targetOpen);
        rig.tickUntilStopped();
        EXPECT_EQ (rig.closedCount, 1);

        drawer.open();
        rig.tickUntilStopped (17);
        EXPECT_TRUE (drawer.isTimerRunning());   // watching the idle time
        EXPECT_EQ (drawer.lastInteraction, nowMs);
        nowMs += 29000;
        drawer.timerCallback();
        EXPECT_TRUE (drawer.targetOpen);
        nowMs += 1000;
        drawer.timerCallback();
        EXPECT_FALSE (drawer.targetOpen);
    }
}

TEST (SettingsDrawer, TimerStopsWhenOpenWithoutAutoHideAndRestartsWhenItIsSwitchedOn)
{
    DrawerRig rig;
    auto& drawer = rig.drawer;
    drawer.open();
    rig.tickUntilStopped();
    EXPECT_FALSE (drawer.isTimerRunning());
    drawer.lastInteraction = 0;
    drawer.autoHideButton.setToggleState (true, juce::sendNotificationSync);   // as its click does
    EXPECT_TRUE (drawer.isTimerRunning());
    EXPECT_GT (drawer.lastInteraction, 0u);   // the click counts as interaction
    drawer.timerCallback();
    EXPECT_TRUE (drawer.targetOpen);
}

TEST (SettingsDrawer, HeaderLaysOutAtAnySizeWithoutNegativeBounds)
{
    struct Case
    {
        int w, h;
        bool autoHide;
    };
    for (const auto c : { Case { 300, 700, true }, Case { 300, 700, false }, Case { 60, 30, true }, Case { 0, 0, true } })
    {
        SCOPED_TRACE (testing::Message() << c.w << " x " << c.h << " " << c.autoHide);
        SettingsDrawer drawer;
        drawer.showAutoHideButton = c.autoHide;
        drawer.setSize (c.w + 1, c.h + 1);
        drawer.setSize (c.w, c.h);
        for (auto* child : drawer.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);
        }
        if (c.w == 300)
        {
            EXPECT_EQ (drawer.closeButton.getBounds(), juce::Rectangle<int> (264, 6, 28, 28));
            EXPECT_EQ (drawer.autoHideButton.getBounds(), c.autoHide ? juce::Rectangle<int> (170, 6, 88, 28) : juce::Rectangle<int>());
            EXPECT_EQ (drawer.titleLabel.getBounds().getRight(), (c.autoHide ? 170 : 264) - 8);
            EXPECT_EQ (drawer.viewport.getBounds(), juce::Rectangle<int> (0, 40, 300, 660));
        }
    }
}

TEST (SettingsDrawer, LeftEdgeDragSetsTheWidthWithinItsLimits)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    struct Case
    {
        int parentWidth;
        float pressX, dx;
        bool drags;
        int width;
    };
    const Case cases[] = {
        { 1000, 5, -100, true, 400 },
        { 1000, 5, 100, true, 300 },
        { 320, 5, -100, true, 270 },
        { 1000, 10, -100, true, 400 },
        { 1000, 11, -100, false, 300 },
        { 1000, 0, -900, true, 950 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parentWidth << " " << c.pressX << " " << c.dx);
        test::DesktopHost host (c.parentWidth, 400);
        SettingsDrawer drawer;   // with its header: the strip above the buttons is the drawer's own
        host.addChildComponent (drawer);
        drawer.open();
        while (drawer.isTimerRunning())
            drawer.timerCallback();
        const juce::Point<float> press (c.pressX, 3.0f);
        test::peerMove (drawer, press);
        test::peerPress (drawer, press);
        EXPECT_EQ (drawer.isDragging(), c.drags);
        test::peerRelease (drawer, press);
        test::peerDrag (drawer, press, press.translated (c.dx, 0.0f));
        EXPECT_FALSE (drawer.isDragging());
        EXPECT_EQ (drawer.drawerWidth, c.width);
        EXPECT_EQ (drawer.getBounds(), juce::Rectangle<int> (c.parentWidth - c.width, 0, c.width, 400));
        host.removeChildComponent (&drawer);
    }
}

TEST (SettingsDrawer, HostedControlsCountAsInteractionButOnlyTheLeftEdgeDrags)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    test::DesktopHost host (1000, 600);
    SettingsDrawer drawer;
    Panel panel;
    Panel control;   // a control in the middle of the hosted panel
    control.setBounds (150, 100, 60, 30);
    panel.addAndMakeVisible (control);
    drawer.hideHeader();
    drawer.setContent (&panel, 500);
    host.addChildComponent (drawer);
    drawer.open();
    while (drawer.isTimerRunning())
        drawer.timerCallback();

    drawer.lastInteraction = 0;
    test::peerWheel (panel, { 100.0f, 300.0f }, 0.2f);
    EXPECT_GT (drawer.lastInteraction, 0u);
    drawer.lastInteraction = 0;
    test::peerDrag (control, { 5.0f, 15.0f }, { -95.0f, 15.0f });   // 5 px into the control, far from the edge
    EXPECT_EQ (control.presses, 1);
    EXPECT_GT (drawer.lastInteraction, 0u);
    EXPECT_EQ (drawer.drawerWidth, 300);
    test::peerDrag (panel, { 4.0f, 300.0f }, { -96.0f, 300.0f });   // the hosted panel's left edge is the drawer's
    EXPECT_EQ (drawer.drawerWidth, 400);
    host.removeChildComponent (&drawer);
    drawer.setContent (nullptr, 0);
}

// A drawer and its hosted panel go in whichever order their owner destroys
// them; an event in between must reach nobody that is gone (ASan would tell).
TEST (SettingsDrawer, EitherMayBeDestroyedFirst)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    test::DesktopHost host (800, 600);
    {
        auto drawer = std::make_unique<SettingsDrawer>();
        auto panel = std::make_unique<Panel>(), earlier = std::make_unique<Panel>();
        drawer->setContent (earlier.get(), 400);
        drawer->setContent (panel.get(), 400);   // the earlier panel is no longer listened to
        host.addAndMakeVisible (*drawer);
        drawer.reset();
        for (auto* p : { panel.get(), earlier.get() })
        {
            host.addAndMakeVisible (*p);
            p->setBounds (0, 0, 200, 200);
            test::peerClick (*p, { 5.0f, 5.0f });
            host.removeChildComponent (p);
        }
        EXPECT_EQ (panel->presses, 1);
        EXPECT_EQ (earlier->presses, 1);
    }
    {
        auto drawer = std::make_unique<SettingsDrawer>();
        auto panel = std::make_unique<Panel>();
        drawer->hideHeader();
        drawer->setContent (panel.get(), 400);
        host.addAndMakeVisible (*drawer);
        drawer->setBounds (500, 0, 300, 600);
        panel.reset();
        EXPECT_EQ (drawer->getContent(), nullptr);
        test::peerClick (*drawer, { 5.0f, 100.0f });
        drawer.reset();
    }
}

using SettingsDrawerLook = test::LookTest;

TEST_F (SettingsDrawerLook, MatchesTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        const test::DisplayTurn turn;
        SettingsDrawer drawer;
        Panel panel;   // taller than the drawer: the scroll bar shows
        drawer.setContent (&panel, 400);
        drawer.autoHideButton.setToggleState (true, juce::dontSendNotification);
        drawer.setSize (320, 160);
        const auto reference = "ui/windows/references/settings-drawer-theme" + juce::String (theme) + ".png";
        EXPECT_TRUE (test::showsAsReference (drawer, reference));
        drawer.setContent (nullptr, 0);
    }
}
