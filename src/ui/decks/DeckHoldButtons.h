#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The deck's buttons that report more than a click: the siren slots' right
// press and the gestures held while the mouse is down (THROW, PHASE).
// Message thread only.

// A text button that reports every press to onMouseDown first; a right press
// goes no further, so it never presses, toggles or clicks the button.
class RightClickTextButton final : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    std::function<void (const juce::MouseEvent&)> onMouseDown;
    void mouseDown (const juce::MouseEvent& e) override;
};

// Held while the mouse is down: on at the press, off at the release, each
// reported through onHoldChanged.
class HoldButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    std::function<void (bool held)> onHoldChanged;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void showHeld (bool held);
};

class ThrowButton final : public HoldButton
{
public:
    using HoldButton::HoldButton;
};

class PhaseActionButton final : public HoldButton
{
public:
    using HoldButton::HoldButton;
};
