#pragma once

#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The panels' timers of a component tree, run on a clock the caller moves: each
// running timer fires as often as its interval fits into the time advanced, as
// the framework's timer thread would fire it, but at once and in tree order.
// Covers the panel and meter types of the full-control face (their timers are
// private bases: a C-style cast reaches them). Message thread only.
namespace test
{
class TimerFrames
{
public:
    // Collects the timers of the tree under `root` (root included) as it is now.
    explicit TimerFrames (juce::Component& root);

    // Moves the clock on by `ms` and fires what fell due; returns how many fired.
    int advance (double ms);

    int size() const noexcept { return (int) timers.size(); }

private:
    struct Due
    {
        FrameTimer* timer;
        double sinceFiredMs;
    };
    std::vector<Due> timers;
};
}   // namespace test
