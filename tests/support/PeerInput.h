#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events handed to a component's window peer, the way the window system
// hands over a real pointer's: the peer finds the component under the pointer,
// so hit tests, ignored clicks and mouse-down buttons all take part. The target
// must be on the desktop (or inside a component that is). Positions are in the
// target's own coordinates.
// Message thread only.
namespace test
{
void mouseMoveThroughPeer (juce::Component& target, juce::Point<int> position);
// A left-button press (a move there first, as a real pointer makes).
void mouseDownThroughPeer (juce::Component& target, juce::Point<int> position);
void mouseUpThroughPeer (juce::Component& target, juce::Point<int> position);
}   // namespace test
