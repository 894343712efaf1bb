#include "engine/LaterTurn.h"

LaterTurn::LaterTurn (std::function<bool()> stepToRun, int interval)
    : step (std::move (stepToRun)), intervalMs (juce::jmax (1, interval))
{
}

LaterTurn::~LaterTurn()
{
    stopTimer();
}

void LaterTurn::post()
{
    if (! isTimerRunning())
        startTimer (intervalMs);
}

void LaterTurn::timerCallback()
{
    if (! step || ! step())
        stopTimer();
}
