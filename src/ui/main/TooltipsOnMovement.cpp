/*
 * Creates a tooltip window on pointer movement and drops it after a rest: the mouse handlers stamp
 * lastMoveMs and start the timer, whose checks end by resetting the window and stopping the timer.
 */
#include "ui/main/TooltipsOnMovement.h"

TooltipsOnMovement::TooltipsOnMovement (juce::Component& parent, int tipDelayMs, FrameClock& clock)
    : FrameTimer (clock), owner (parent), delayMs (tipDelayMs)
{
    owner.addMouseListener (this, true);
}

TooltipsOnMovement::~TooltipsOnMovement()
{
    owner.removeMouseListener (this);
    stopTimer();
}

void TooltipsOnMovement::pointerMoved()
{
    lastMoveMs = getFrameClock().nowMs();
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (&owner, delayMs);
    if (! isTimerRunning())
        startTimer (restCheckMs);
}

void TooltipsOnMovement::pointerPressed()
{
    // Comes first because it makes sure tooltipWindow exists before the next line uses it.
    pointerMoved();
    tooltipWindow->hideTip();
}

void TooltipsOnMovement::checkRest()
{
    if (tooltipWindow == nullptr)
    {
        stopTimer();
        return;
    }
    // With a 700 ms delay the window goes at the first check 1200 ms or more after the last move,
    // unless a tip is visible.
    if (tooltipWindow->isVisible() || getFrameClock().nowMs() - lastMoveMs < delayMs + restMarginMs)
        return;
    tooltipWindow.reset();
    stopTimer();
}
