#pragma once

#include "platform/FrameClock.h"

#include <functional>

// Work done a bounded step a frame: post() asks for the step to run at the
// next tick of the frame clock, and it runs again at each later tick for as
// long as it says work remains.
//
// Frames, not the next turn of the message loop: the framework's Linux loop
// runs every posted message, those posted meanwhile included, before it reads
// the window system's events again, and a timer's callback is a posted
// message too, which the framework's timer thread posts again the moment the
// last one ends when a timer is due by then. A step repeated every
// millisecond, taking longer than that with the window's paint beside it,
// chained those passes into one: clicks, keys and the pointer's hover waited
// for a whole burst of work (700 ms of a 100 000-track list's answers). A
// step a frame joins the tick the window's refresh makes anyway, and the pass
// ends with it.
//
// Message thread only: construction, destruction, post(), isPosted(); the step
// runs there too. Destruction drops a posted step.
class LaterTurn final : private FrameTimer
{
public:
    // `step` does one bounded part of the work and returns true while work
    // remains (it then runs again at the next tick).
    explicit LaterTurn (std::function<bool()> step, FrameClock& clock = FrameClock::shared());
    ~LaterTurn() override;

    LaterTurn (const LaterTurn&) = delete;
    LaterTurn& operator= (const LaterTurn&) = delete;

    // The step runs at a later tick; nothing more when it is posted already.
    void post();
    bool isPosted() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    std::function<bool()> step;
};
