/*
 * Keeps a frame timer running from post() until the step returns false.
 */
#include "engine/LaterTurn.h"

LaterTurn::LaterTurn (std::function<bool()> stepToRun, FrameClock& clock)
    : FrameTimer (clock), step (std::move (stepToRun))
{
}

LaterTurn::~LaterTurn()
{
    // The callback uses step, so ticks end before it is destroyed.
    stopTimer();
}

void LaterTurn::post()
{
    if (! isTimerRunning())
        startTimer (FrameClock::frameMs);
}

void LaterTurn::timerCallback()
{
    if (! step || ! step())
        stopTimer();
}
