#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Gestures on the effect panels as a performer makes them, for tests.
// Message thread only.
namespace test
{
// A button's click as the framework delivers it (toggles, radio groups and all);
// returns once its action has run.
void clickAndWait (juce::Button& button);

// Types `text` into a label's editor and closes it keeping the edit, as Return
// or a lost focus does.
void typeInto (juce::Label& label, const juce::String& text);

// The editable value box under a slider.
juce::Label& valueBoxOf (juce::Slider& slider);

// Puts `component` on the display as a borderless window at `position`; false
// when it never showed (no display).
bool showAsWindow (juce::Component& component, juce::Point<int> position);

// A left press at `local` (in `target`'s coordinates) through the peer of the
// window holding `target`, the road a click from the window system takes (hit
// tests, mouse-down triggers, modal checks); then the release. No two calls
// ever make a double-click. False when `target` is in no window.
bool pressThroughPeer (juce::Component& target, juce::Point<int> local);
} // namespace test
