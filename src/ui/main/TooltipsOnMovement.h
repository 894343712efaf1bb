#pragma once

#include "platform/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The window's tooltips, with a tooltip window only while the pointer moves.
// The framework's tooltip window polls the pointer for as long as it exists:
// its own timer eight times a second, and the desktop's pointer poll (which runs
// while any global mouse listener, as the tooltip window is, exists) ten times
// a second. This makes the tooltip window when the pointer moves over the
// component it serves and lets it go once the pointer has rested past the tip's
// delay with no tip showing, so a window nobody touches wakes nothing; a tip
// still shows after the same rest and stays while the pointer rests on it.
// Message thread only; it must go before the component it serves.
class TooltipsOnMovement final : private juce::MouseListener, private FrameTimer
{
public:
    // How long past the tip's delay a rest is kept watched: the framework's
    // window looks every 123 ms and may show the tip that late.
    static constexpr int restMarginMs = 500;
    // How often a rest is looked at while the window lives.
    static constexpr int restCheckMs = 250;

    TooltipsOnMovement (juce::Component& parent, int tipDelayMs, FrameClock& clock = FrameClock::shared());
    ~TooltipsOnMovement() override;

    // The tooltip window while the pointer moves or a tip shows; null at rest.
    juce::TooltipWindow* window() const noexcept { return tooltipWindow.get(); }
    // The pointer moved, pressed or left: the tooltip window is there now.
    void pointerMoved();
    // A press: as a move, and a tip showing goes at once. The press may open a
    // menu at the pointer, and the framework's window looks again only while
    // the pointer is over our own window, so a tip left showing would stand
    // beside or over that menu for as long as the pointer rests on it.
    void pointerPressed();
    // Lets the window go when the pointer has rested long enough (the timer calls it).
    void checkRest();

private:
    void mouseMove (const juce::MouseEvent&) override { pointerMoved(); }
    void mouseEnter (const juce::MouseEvent&) override { pointerMoved(); }
    void mouseExit (const juce::MouseEvent&) override { pointerMoved(); }
    void mouseDown (const juce::MouseEvent&) override { pointerPressed(); }
    void mouseDrag (const juce::MouseEvent&) override { pointerMoved(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { pointerMoved(); }
    void timerCallback() override { checkRest(); }

    juce::Component& owner;
    const int delayMs;
    double lastMoveMs = 0.0;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE (TooltipsOnMovement)
};
