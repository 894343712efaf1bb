#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse gestures sent through a window's peer, the way the window system
// delivers them, so a test reaches the component under the pointer exactly as
// a performer's hand would, without moving the display's real pointer.
// Positions are in `component`'s own coordinates; its window must be on the
// desktop. Message thread only.
namespace test
{
void peerMove (juce::Component& component, juce::Point<float> position);
// With the left button unless another is given.
void peerPress (juce::Component& component, juce::Point<float> position,
                juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
void peerRelease (juce::Component& component, juce::Point<float> position);
// A press of the right button.
void peerRightPress (juce::Component& component, juce::Point<float> position);
// Press at `from`, move to `to` in `steps` moves with the button held, release
// there; both points are taken where the component stands when the drag starts.
void peerDrag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 4);
// The same with the right button (a popup-menu click).
void peerRightPress (juce::Component& component, juce::Point<float> position);
void peerRightRelease (juce::Component& component, juce::Point<float> position);
// Move, press and release at one point.
void peerClick (juce::Component& component, juce::Point<float> position,
                juce::ModifierKeys button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
// A left click while the keyboard holds `modifiers` (Shift, Ctrl): the framework
// reads a mouse event's keys from its record of the keyboard, not from the event.
void clickHolding (int modifiers, juce::Component& component, juce::Point<int> position);
void peerWheel (juce::Component& component, juce::Point<float> position, float deltaY);
// A key as the window system delivers it: to the component with the keyboard
// focus in this window (or the window), bubbling up to its parents. True when consumed.
bool peerKey (juce::Component& component, const juce::KeyPress& key);
}   // namespace test
