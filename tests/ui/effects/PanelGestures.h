#pragma once

#include "ui/look/KnobComponent.h"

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

// Turns a knob to `value` as a drag would end there; its listeners hear at once.
void turn (KnobComponent& knob, double value);

// The editable value box under a slider.
juce::Label& valueBoxOf (juce::Slider& slider);

}   // namespace test
