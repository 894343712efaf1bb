#include "ui/main/TooltipsOnMovement.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

// The tooltip window polls the pointer for as long as it exists, so it lives
// only while the pointer moves or a tip shows. Rests are counted in frames of a
// steered frame clock; the tip itself shows on the framework's own timing.
namespace
{
constexpr int tipDelayMs = 600;

struct TooltipRig
{
    double nowMs = 1000.0;
    FrameClock clock { [this] { return nowMs; } };
    test::DesktopHost host { 400, 200 };
    juce::TextButton withTip { "tip" }, plain { "plain" };
    TooltipsOnMovement tooltips { host, tipDelayMs, clock };

    TooltipRig()
    {
        withTip.setTooltip ("A tip");
        withTip.setBounds (20, 20, 100, 40);
        plain.setBounds (200, 20, 100, 40);
        host.addAndMakeVisible (withTip);
        host.addAndMakeVisible (plain);
        // The framework shows tips only while the process is in front.
        host.setWantsKeyboardFocus (true);
        host.grabKeyboardFocus();
        test::runMessageLoopUntil ([] { return juce::Process::isForegroundProcess(); }, 3000);
    }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
        }
    }
    static constexpr int restFrames = (tipDelayMs + TooltipsOnMovement::restMarginMs) / FrameClock::frameMs + 1;
};
}   // namespace

TEST (TooltipsOnMovement, NoTooltipWindowAtRestAndOneAtTheFirstMove)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    TooltipRig r;
    EXPECT_EQ (r.tooltips.window(), nullptr) << "nothing polls before the pointer moves";
    EXPECT_FALSE (r.clock.isTicking());

    test::peerMove (r.plain, { 10.0f, 10.0f });
    EXPECT_NE (r.tooltips.window(), nullptr) << "a move makes the window at once";
    EXPECT_TRUE (r.clock.isTicking());

    // A rest past the tip's delay over a control without a tip lets it go.
    r.frames (TooltipRig::restFrames - 8);
    EXPECT_NE (r.tooltips.window(), nullptr) << "kept through the tip's delay";
    r.frames (8 + TooltipsOnMovement::restCheckMs / FrameClock::frameMs + 1);
    EXPECT_EQ (r.tooltips.window(), nullptr);
    EXPECT_FALSE (r.clock.isTicking()) << "and its rest check stops with it";

    // Presses and drags count as moves too.
    test::peerPress (r.plain, { 12.0f, 12.0f });
    EXPECT_NE (r.tooltips.window(), nullptr);
    test::peerRelease (r.plain, { 12.0f, 12.0f });
}

TEST (TooltipsOnMovement, ATipShowsAfterARestAndStaysWhileThePointerRestsOnIt)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    TooltipRig r;
    test::peerMove (r.withTip, { 10.0f, 10.0f });
    test::peerMove (r.withTip, { 11.0f, 10.0f });
    ASSERT_NE (r.tooltips.window(), nullptr);
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return r.tooltips.window()->isVisible(); }, 5000));
    EXPECT_EQ (r.tooltips.window()->getTipFor (r.withTip), "A tip");

    r.frames (TooltipRig::restFrames * 4);
    ASSERT_NE (r.tooltips.window(), nullptr) << "a showing tip is never taken away by a rest";
    EXPECT_TRUE (r.tooltips.window()->isVisible());

    // Off the control the framework hides the tip; the rest after it lets the window go.
    test::peerMove (r.plain, { 50.0f, 10.0f });
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return ! r.tooltips.window()->isVisible(); }, 5000));
    r.frames (TooltipRig::restFrames + TooltipsOnMovement::restCheckMs / FrameClock::frameMs + 1);
    EXPECT_EQ (r.tooltips.window(), nullptr);
}

// A tip showing when a right-click opens its control's menu goes with the
// press, and stays away while the pointer rests on the menu: it must not stand
// over the menu the performer is reading.
TEST (TooltipsOnMovement, ATipGoesWhenItsControlsMenuOpens)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    TooltipRig r;
    // A pad's right-click: its menu at the pointer.
    struct MenuPad final : juce::Component, juce::SettableTooltipClient
    {
        void mouseDown (const juce::MouseEvent& e) override
        {
            if (! e.mods.isPopupMenu())
                return;
            juce::PopupMenu menu;
            menu.addItem (1, "Load Sample...");
            menu.addItem (2, "Clear Pad");
            menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition());
        }
    } pad;
    pad.setTooltip ("Sample pad");
    pad.setBounds (20, 80, 100, 40);
    r.host.addAndMakeVisible (pad);

    test::peerMove (pad, { 10.0f, 10.0f });
    test::peerMove (pad, { 11.0f, 10.0f });
    ASSERT_TRUE (test::runMessageLoopUntil ([&r] { return r.tooltips.window() != nullptr && r.tooltips.window()->isVisible(); }, 5000));

    test::peerRightPress (pad, { 11.0f, 10.0f });
    juce::Component* menuWindow = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isVisible())
            menuWindow = c;
    ASSERT_NE (menuWindow, nullptr);
    test::peerMove (*menuWindow, menuWindow->getLocalBounds().getCentre().toFloat());
    for (int look = 0; look < 5; ++look)
    {
        test::runMessageLoopFor (150);
        EXPECT_TRUE (r.tooltips.window() == nullptr || ! r.tooltips.window()->isVisible()) << look;
    }
    juce::PopupMenu::dismissAllActiveMenus();
    test::runMessageLoopFor (100);
}
