#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "support/WindowManager.h"

#include <gtest/gtest.h>

namespace
{
// Counts the times the framework puts it in front of our other windows, which
// it does on hearing from the X server that the window is shown.
struct FrontCounter final : juce::Component
{
    int fronts = 0;
    void broughtToFront() override { ++fronts; }
};
}   // namespace

// A look at the X server can find a window shown while the news of it still
// waits in the framework's queue: the look's own round trip reads that news in
// and the look then ends at once. A test that presses through a peer after
// looking must first let the framework hear it, or the framework still stacks
// the window where it last heard (so a press can land on another window).
TEST (ServerNews, TheFrameworkHearsAWindowShownBeforeATestGoesOn)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    FrontCounter window;
    window.setBounds (40, 40, 120, 80);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);
    const auto id = test::nativeWindowOf (window);
    ASSERT_NE (id, 0u);
    ASSERT_TRUE (test::runMessageLoopUntil ([id] { return test::nativeWindowState (id) == test::NativeWindow::shown; }));

    EXPECT_TRUE (test::frameworkHasHeardTheServer());
    EXPECT_GE (window.fronts, 1);
    window.removeFromDesktop();
}
