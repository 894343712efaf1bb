#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse gestures delivered through a real window's peer, the road a click from
// the window system takes (hit testing, mouse-down triggers, modal checks).
// Message thread only.
namespace test
{
// Puts `component` on the desktop as a borderless window at `position` and
// waits until it shows; false when it never did (no display).
bool showOnDesktop (juce::Component& component, juce::Point<int> position = { 40, 40 });

// A press and a release at `local` (in `target`'s coordinates) with `button`,
// through the peer of the window that holds `target`. Successive calls never
// count as a double-click. False when `target` is in no window.
bool clickThroughPeer (juce::Component& target, juce::Point<int> local,
                       juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier);
} // namespace test
