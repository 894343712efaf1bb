/*
 * Reports presses and releases through callbacks, around JUCE's own button handling.
 */
#include "ui/decks/DeckHoldButtons.h"

void RightClickTextButton::mouseDown (const juce::MouseEvent& e)
{
    if (onMouseDown)
        onMouseDown (e);
    if (e.mods.isRightButtonDown())
        return;
    juce::TextButton::mouseDown (e);
}

void HoldButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    showHeld (true);
}

void HoldButton::mouseUp (const juce::MouseEvent& e)
{
    // The base class goes first, so a click handler runs before the release is reported.
    juce::TextButton::mouseUp (e);
    showHeld (false);
}

void HoldButton::showHeld (bool held)
{
    setToggleState (held, juce::dontSendNotification);
    repaint();
    if (onHoldChanged)
        onHoldChanged (held);
}
