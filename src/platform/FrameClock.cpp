#include "platform/FrameClock.h"

#include <algorithm>

FrameClock::FrameClock (ClockMs clockMs)
    : clock (clockMs ? std::move (clockMs) : ClockMs ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

FrameClock::~FrameClock()
{
    stopTimer();
    jassert (timers.empty());   // a FrameTimer must go before its clock
}

FrameClock& FrameClock::shared()
{
    // Never destroyed: a component's timer may still go at the end of the run,
    // after static objects would have gone.
    static auto* const instance = new FrameClock();
    return *instance;
}

int FrameClock::numRunning() const noexcept
{
    return static_cast<int> (std::count_if (timers.begin(), timers.end(), [] (const FrameTimer* t) { return t->isTimerRunning(); }));
}

bool FrameClock::holds (const FrameTimer* timer) const noexcept
{
    return std::find (timers.begin(), timers.end(), timer) != timers.end();
}

void FrameClock::add (FrameTimer& timer) { timers.push_back (&timer); }

void FrameClock::remove (FrameTimer& timer)
{
    timers.erase (std::remove (timers.begin(), timers.end(), &timer), timers.end());
    keepTickingWhileNeeded();
}

void FrameClock::keepTickingWhileNeeded()
{
    if (numRunning() == 0)
    {
        stopTimer();
        return;
    }
    // Restarting the timer at the interval it has would move its phase.
    const auto interval = isPacedByDisplay() ? displayWatchMs : frameMs;
    if (getTimerInterval() != interval)
        startTimer (interval);
}

bool FrameClock::isPacedByDisplay() const { return clock() - lastDisplayFrameMs < displayGapMs; }

void FrameClock::displayFrame()
{
    lastDisplayFrameMs = clock();
    if (isTimerRunning())
        advance();   // and its own timer steps back to watching
}

void FrameClock::ownTimerFired()
{
    // Paced, the timer only watches; a tick of its own would come between two
    // refreshes and paint the window a second time in the frame.
    if (isPacedByDisplay())
        keepTickingWhileNeeded();
    else
        advance();
}

void FrameClock::advance()
{
    ++tickCount;
    const auto now = clock();
    const auto lateEnough = now + 0.5 * frameMs;
    // A callback may start, stop, make or delete timers: each is looked up again
    // before it runs, and those made during this tick wait for the next.
    const auto thisTick = timers;
    for (auto* timer : thisTick)
    {
        if (! holds (timer) || ! timer->isTimerRunning() || timer->frameDueMs > lateEnough)
            continue;
        // Kept on average; a timer that fell a whole interval behind (a long
        // turn, a stopped clock) starts again from now instead of catching up.
        timer->frameDueMs += timer->framePeriodMs;
        if (timer->frameDueMs < now)
            timer->frameDueMs = now + timer->framePeriodMs;
        timer->timerCallback();
    }
    keepTickingWhileNeeded();
}

//==============================================================================
FrameTimer::FrameTimer (FrameClock& clock) : tickSource (clock) { tickSource.add (*this); }

FrameTimer::~FrameTimer() { tickSource.remove (*this); }

void FrameTimer::startTimer (int newIntervalMs)
{
    if (newIntervalMs <= 0)
    {
        stopTimer();
        return;
    }
    framePeriodMs = juce::jmax (newIntervalMs, FrameClock::frameMs);
    frameDueMs = tickSource.nowMs() + framePeriodMs;
    tickSource.keepTickingWhileNeeded();
}

void FrameTimer::stopTimer() noexcept
{
    if (framePeriodMs == 0)
        return;
    framePeriodMs = 0;
    // The framework's timer stops at the clock's next tick if nothing else runs:
    // stopping here too would make a timer that stops and starts again in one
    // callback restart the frame grid.
}
