// A window's own refresh ticks paint it: the frame clock rides on them (the
// main window attaches it with the framework's VBlankAttachment), on the
// window's native window and on the one it gets next, instead of waking the
// framework's timer thread at moments of its own.

#include "platform/FrameClock.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
struct Counting final : FrameTimer
{
    explicit Counting (FrameClock& clock) : FrameTimer (clock) {}
    void timerCallback() override { ++calls; }
    int calls = 0;
};

constexpr double refreshMs = 10.0;

// The window's refreshes, counted by a listener of their own, which also moves
// the clock's time on by one refresh each: a loaded machine's stall between two
// refreshes then cannot make the clock think the refreshes stopped.
struct RefreshCount final : juce::ComponentPeer::VBlankListener
{
    RefreshCount (juce::ComponentPeer& p, double& time) : peer (p), nowMs (time) { peer.addVBlankListener (this); }
    ~RefreshCount() override { peer.removeVBlankListener (this); }
    void onVBlank() override
    {
        ++count;
        nowMs += refreshMs;
    }
    juce::ComponentPeer& peer;
    double& nowMs;
    int count = 0;
};
}   // namespace

TEST (FrameClockInWindow, TheClockTicksInTheWindowsRefreshesOnEachNativeWindow)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    double nowMs = 1000.0;
    FrameClock clock ([&nowMs] { return nowMs; });
    juce::Component window;
    window.setBounds (40, 40, 200, 100);
    juce::VBlankAttachment frames (&window, [&clock] { clock.displayFrame(); });
    Counting meter (clock);
    meter.startTimer (16);

    for (const int style : { juce::ComponentPeer::windowIsTemporary, juce::ComponentPeer::windowHasTitleBar })
    {
        window.addToDesktop (style);   // the second time a new native window: the old one goes
        window.setVisible (true);
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);

        RefreshCount refreshes (*peer, nowMs);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return refreshes.count >= 2; }, 5000));
        // From here on every tick is a refresh: count both over 30 refreshes.
        const auto ticksBefore = clock.ticks(), refreshesBefore = refreshes.count;
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return refreshes.count >= refreshesBefore + 30; }, 10000));
        EXPECT_EQ (clock.ticks() - ticksBefore, refreshes.count - refreshesBefore);
        EXPECT_TRUE (clock.isPacedByDisplay());
        EXPECT_EQ (clock.ownTimerMs(), FrameClock::displayWatchMs) << "its own timer only watches";
        EXPECT_GT (meter.calls, 0);
    }
    window.removeFromDesktop();
}
