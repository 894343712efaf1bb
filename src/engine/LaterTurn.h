#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Work done a bounded step a turn of the message loop: post() asks for the
// step to run in a later turn, and it runs again in each later turn for as long
// as it says work remains.
//
// The turns are timer ticks, not posted messages: the framework's Linux loop
// runs every posted message, including those posted meanwhile, before it reads
// the window system's events again, so a step that reposted itself as a message
// would keep clicks, keys and painting waiting until all the work was done. A
// tick ends the loop's pass over its messages; the events waiting meanwhile are
// handled before the next one.
//
// Message thread only: construction, destruction, post(), isPosted(); the step
// runs there too. Destruction drops a posted step.
class LaterTurn final : private juce::Timer
{
public:
    // `step` does one bounded part of the work and returns true while work
    // remains (it then runs again in the next turn).
    explicit LaterTurn (std::function<bool()> step, int intervalMs = 1);
    ~LaterTurn() override;

    LaterTurn (const LaterTurn&) = delete;
    LaterTurn& operator= (const LaterTurn&) = delete;

    // The step runs in a later turn; nothing more when it is posted already.
    void post();
    bool isPosted() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<bool()> step;
    const int intervalMs;
};
