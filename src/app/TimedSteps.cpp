#include "app/TimedSteps.h"

#include <algorithm>

namespace
{
constexpr int pollMs = 20;
}

TimedSteps::TimedSteps (std::function<double()> clockMs)
    : clock (clockMs ? std::move (clockMs) : std::function<double()> ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

TimedSteps::~TimedSteps() { stopTimer(); }

void TimedSteps::add (double afterMs, std::function<void()> step)
{
    // Kept sorted by time; steps of the same time run in the order they were added.
    const auto later = std::upper_bound (steps.begin(), steps.end(), afterMs,
                                         [] (double ms, const Step& s) { return ms < s.afterMs; });
    steps.insert (later, { afterMs, std::move (step) });
}

void TimedSteps::start()
{
    startMs = clock();
    startTimer (pollMs);
}

void TimedSteps::stop()
{
    stopTimer();
    steps.clear();
}

void TimedSteps::timerCallback()
{
    const auto elapsed = clock() - startMs;
    while (! steps.empty() && steps.front().afterMs <= elapsed)
    {
        // Taken out before it runs: a step may add or stop steps itself.
        auto step = std::move (steps.front().run);
        steps.erase (steps.begin());
        if (step)
            step();
    }
    if (steps.empty())
        stopTimer();
}
