#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

class FrameTimer;

// One clock for everything on screen that moves: it ticks once a frame while
// anything needs it and not at all otherwise.
// Each FrameTimer keeps its own interval, rounded to whole frames; all whose
// time has come run in the same tick, one after another, so their repaints
// reach the window together and the framework's timer thread wakes once a
// frame, not once for each of them at its own unaligned moment.
//
// Where a window shows, its display's refresh paces the clock (displayFrame(),
// called from the window's juce::VBlankAttachment): the framework already wakes
// once a refresh to paint the window, and a frame clock of our own beside it
// would wake its timer thread as often again, at other moments. The clock's own
// timer then only watches that refreshes keep coming, and takes over when they stop.
//
// The program uses the shared clock (on the high-resolution counter); a test
// makes its own on a steered clock and calls advance() instead of waiting.
// Message thread only.
class FrameClock final : private juce::Timer
{
public:
    static constexpr int frameMs = 16;
    // While refreshes pace the clock, its own timer looks this often whether
    // they still come, and ticks by itself when none came for displayGapMs.
    static constexpr int displayWatchMs = 1000;
    static constexpr int displayGapMs = 100;
    using ClockMs = std::function<double()>;

    // Milliseconds, any origin; by default the high-resolution counter.
    explicit FrameClock (ClockMs clockMs = {});
    ~FrameClock() override;

    // The program's frame clock, made on first use and kept for the whole run.
    static FrameClock& shared();

    // One frame: each running timer whose time has come (within half a frame)
    // runs, earliest registered first. The refreshes or the clock's own timer
    // call it; tests call it after moving their clock.
    void advance();

    // A refresh of the display a window shows on: a tick when some timer runs.
    void displayFrame();
    // Refreshes came lately: the clock's own timer only watches.
    bool isPacedByDisplay() const;
    // The clock's own timer went off (the framework calls it; tests may): a
    // tick, unless refreshes pace the clock.
    void ownTimerFired();
    // The own timer's interval now: frameMs, displayWatchMs while paced, 0 stopped.
    int ownTimerMs() const noexcept { return getTimerInterval(); }

    double nowMs() const { return clock(); }
    // Ticks come, from the display or the framework's timer: some FrameTimer runs.
    bool isTicking() const noexcept { return isTimerRunning(); }
    // How many FrameTimers run now.
    int numRunning() const noexcept;
    // Ticks made so far (advance() calls).
    int ticks() const noexcept { return tickCount; }

private:
    friend class FrameTimer;
    void add (FrameTimer& timer);
    void remove (FrameTimer& timer);
    void keepTickingWhileNeeded();
    bool holds (const FrameTimer* timer) const noexcept;
    void timerCallback() override { ownTimerFired(); }

    const ClockMs clock;
    std::vector<FrameTimer*> timers;   // in the order they were made
    int tickCount = 0;
    double lastDisplayFrameMs = -1.0e12;

    JUCE_DECLARE_NON_COPYABLE (FrameClock)
};

// A periodic callback on a FrameClock, with juce::Timer's calls: start it with
// an interval, stop it, ask whether it runs. Its callbacks come in the clock's
// ticks: an interval is kept on average, each call landing on a frame.
// Message thread only; it must go before its clock.
class FrameTimer
{
public:
    explicit FrameTimer (FrameClock& clock = FrameClock::shared());
    virtual ~FrameTimer();

    virtual void timerCallback() = 0;

    // (Re)starts: the first call comes `intervalMs` from now (at least a frame).
    void startTimer (int intervalMs);
    void startTimerHz (int timesPerSecond) { startTimer (timesPerSecond > 0 ? 1000 / timesPerSecond : 0); }
    void stopTimer() noexcept;
    bool isTimerRunning() const noexcept { return framePeriodMs > 0; }
    int getTimerInterval() const noexcept { return framePeriodMs; }
    FrameClock& getFrameClock() const noexcept { return tickSource; }

private:
    friend class FrameClock;
    FrameClock& tickSource;
    int framePeriodMs = 0;
    double frameDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (FrameTimer)
};
