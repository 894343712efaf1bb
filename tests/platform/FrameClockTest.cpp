// The one frame clock: every timer on it runs in the clock's ticks, at its own
// interval kept on average, and the clock's framework timer runs only while some
// timer on it does. On a steered clock, tick by tick, so nothing here waits.
#include "platform/FrameClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
struct Steered
{
    double nowMs = 1000.0;
    FrameClock clock { [this] { return nowMs; } };

    // `frames` ticks, one frame apart.
    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
        }
    }
};

struct Counting final : FrameTimer
{
    explicit Counting (FrameClock& clock) : FrameTimer (clock) {}
    void timerCallback() override
    {
        ++calls;
        if (onCall)
            onCall();
    }
    int calls = 0;
    std::function<void()> onCall;
};
}   // namespace

// The intervals the window's panels use, all on one clock: each runs as often
// as its interval fits into the time, within one call, and only in the ticks.
TEST (FrameClock, EachTimerKeepsItsIntervalInTheSharedTicks)
{
    Steered s;
    const std::vector<int> intervals { 16, 20, 33, 41, 50, 66, 100, 125 };
    std::vector<std::unique_ptr<Counting>> timers;
    for (const auto ms : intervals)
    {
        timers.push_back (std::make_unique<Counting> (s.clock));
        timers.back()->startTimer (ms);
    }
    EXPECT_TRUE (s.clock.isTicking());
    EXPECT_EQ (s.clock.numRunning(), (int) intervals.size());

    constexpr int frames = 600;   // 9.6 s
    s.frames (frames);
    EXPECT_EQ (s.clock.ticks(), frames) << "one tick a frame, whatever the number of timers";
    for (size_t i = 0; i < intervals.size(); ++i)
    {
        const double expected = frames * FrameClock::frameMs / (double) juce::jmax (intervals[i], FrameClock::frameMs);
        EXPECT_NEAR (timers[i]->calls, expected, 1.0) << intervals[i] << " ms";
    }
}

// Stopped timers cost no call and no tick: with none running, the framework
// timer stops; one started again ticks it again.
TEST (FrameClock, TicksOnlyWhileATimerRuns)
{
    Steered s;
    Counting a (s.clock), b (s.clock);
    EXPECT_FALSE (s.clock.isTicking()) << "timers made but not started";
    a.startTimer (16);
    b.startTimer (50);
    s.frames (6);
    b.stopTimer();
    const auto bCalls = b.calls;
    s.frames (12);
    EXPECT_EQ (b.calls, bCalls) << "a stopped timer is not called";
    EXPECT_TRUE (s.clock.isTicking());
    a.stopTimer();
    s.frames (1);
    EXPECT_FALSE (s.clock.isTicking());
    EXPECT_EQ (s.clock.numRunning(), 0);

    b.startTimer (33);
    EXPECT_TRUE (s.clock.isTicking());
    EXPECT_EQ (b.getTimerInterval(), 33);
    b.startTimer (0);
    EXPECT_FALSE (b.isTimerRunning());
}

// A timer that fell far behind (a long turn, a stopped machine) runs once and
// goes on from now: it does not make up every missed call in one tick.
TEST (FrameClock, ALateTimerDoesNotCatchUp)
{
    Steered s;
    Counting a (s.clock);
    a.startTimer (16);
    s.frames (1);
    ASSERT_EQ (a.calls, 1);
    s.nowMs += 1000.0;
    s.clock.advance();
    EXPECT_EQ (a.calls, 2);
    s.frames (3);
    EXPECT_EQ (a.calls, 5);
}

// What a callback does to the clock's timers (stop itself, delete another,
// start a new one) is taken safely within the same tick.
TEST (FrameClock, CallbacksMayStopDeleteAndMakeTimers)
{
    Steered s;
    auto first = std::make_unique<Counting> (s.clock);
    auto second = std::make_unique<Counting> (s.clock);
    std::unique_ptr<Counting> made;
    first->onCall = [&] {
        first->stopTimer();
        second.reset();
        made = std::make_unique<Counting> (s.clock);
        made->startTimer (16);
    };
    first->startTimer (16);
    second->startTimer (16);
    s.frames (1);
    EXPECT_EQ (first->calls, 1);
    EXPECT_EQ (second, nullptr);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->calls, 0) << "made during the tick: runs from the next";
    s.frames (1);
    EXPECT_EQ (made->calls, 1);
    EXPECT_EQ (first->calls, 1);
}

// Where a window's display refreshes (100 Hz where the display tells no rate),
// each refresh ticks the clock once and its own timer steps back to watching
// once a second: the framework's timer thread wakes for the window alone, not
// also for a 16 ms timer of ours at other moments. The timers keep their
// intervals; when the refreshes stop, the clock ticks by itself again.
TEST (FrameClock, ADisplaysRefreshPacesTheTicksAndItsOwnTimerOnlyWatches)
{
    Steered s;
    Counting meter (s.clock), slow (s.clock), idle (s.clock);
    meter.startTimer (16);
    slow.startTimer (50);
    EXPECT_EQ (s.clock.ownTimerMs(), FrameClock::frameMs) << "no window yet: its own frames";

    constexpr int refreshMs = 10, refreshes = 300;   // 3 s
    for (int i = 0; i < refreshes; ++i)
    {
        s.nowMs += refreshMs;
        s.clock.displayFrame();
        if (i % 100 == 50)
            s.clock.ownTimerFired();   // the watching timer goes off between two refreshes
    }
    EXPECT_TRUE (s.clock.isPacedByDisplay());
    EXPECT_EQ (s.clock.ticks(), refreshes) << "one tick a refresh, none of its own";
    EXPECT_EQ (s.clock.ownTimerMs(), FrameClock::displayWatchMs);
    EXPECT_NEAR (meter.calls, refreshes * refreshMs / 16.0, 1.0);
    EXPECT_NEAR (slow.calls, refreshes * refreshMs / 50.0, 1.0);
    EXPECT_EQ (idle.calls, 0);

    // Nothing runs: refreshes tick nothing, and no timer of its own runs.
    meter.stopTimer();
    slow.stopTimer();
    s.nowMs += refreshMs;
    s.clock.displayFrame();
    const auto ticks = s.clock.ticks();
    for (int i = 0; i < 100; ++i)
    {
        s.nowMs += refreshMs;
        s.clock.displayFrame();
    }
    EXPECT_EQ (s.clock.ticks(), ticks);
    EXPECT_FALSE (s.clock.isTicking());
    EXPECT_EQ (s.clock.ownTimerMs(), 0);

    // The window goes (or its native window is made anew): the watch finds no
    // refresh for a second and the clock ticks by itself, every frame.
    meter.startTimer (16);
    EXPECT_EQ (s.clock.ownTimerMs(), FrameClock::displayWatchMs);
    s.nowMs += FrameClock::displayWatchMs;
    const auto callsBefore = meter.calls;
    s.clock.ownTimerFired();
    EXPECT_FALSE (s.clock.isPacedByDisplay());
    EXPECT_EQ (s.clock.ownTimerMs(), FrameClock::frameMs);
    EXPECT_EQ (meter.calls, callsBefore + 1);
}
