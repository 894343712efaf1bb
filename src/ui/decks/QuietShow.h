#pragma once

#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Showing what a control object holds on a deck's views without their own
// notifications, so nothing echoes back into the engine.
// Message thread only.

// `button` shows `on`; one already there is not touched.
void showToggleQuietly (juce::Button& button, bool on);

// A knob moved to `value`, unless it is there already (as the decimal it was
// set as); its readout follows either way.
void showKnobQuietly (KnobComponent& knob, double value);
