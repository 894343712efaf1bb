#pragma once

#include "platform/FrameClock.h"
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

// Steps that each run once, a set time after start(): the main component's timed
// start-up (clicks ignored at first, keyboard focus, MIDI devices). A step runs
// at the first poll (every 20 ms) at or after its time, earlier times first;
// polling stops once every step has run. The owner holds it as a member, so no
// step can run once the owner is gone. The clock is injectable so that tests
// can say what time it is instead of waiting for it.
// Message thread only.
class TimedSteps final : private FrameTimer
{
public:
    // Milliseconds, any origin; by default the high-resolution counter.
    explicit TimedSteps (std::function<double()> clockMs = {});
    ~TimedSteps() override;

    // Before start(): `step` runs `afterMs` after the start.
    void add (double afterMs, std::function<void()> step);
    void start();
    // No further step runs.
    void stop();
    bool hasPendingSteps() const noexcept { return ! steps.empty(); }

private:
    struct Step
    {
        double afterMs;
        std::function<void()> run;
    };

    void timerCallback() override;

    std::function<double()> clock;
    std::vector<Step> steps;   // in the order they run
    double startMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (TimedSteps)
};
