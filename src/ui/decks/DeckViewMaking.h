#pragma once

#include "ui/look/KnobComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The steps a deck panel's sections share to build their views: each adds the
// view to the panel, in the order the panel calls the sections, which is the
// panel's paint and focus order.
// Message thread only.

// The property that names the MIDI target a control stands for.
inline const juce::Identifier deckMidiParam { "midiParam" };

// A button fired on the press (the main component later makes every button do so).
void addPressButton (juce::Component& owner, juce::Button& button, const char* tooltip, bool toggles);

// A switch that toggles on a click, starting `on`.
void addToggleButton (juce::Component& owner, juce::Button& button, const char* tooltip, bool on);

// A knob drawn as dots, its slider with `tooltip`.
std::unique_ptr<KnobComponent> addDotKnob (juce::Component& owner, const juce::String& title, double minimum,
                                           double maximum, double defaultValue, const char* tooltip);
