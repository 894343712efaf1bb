#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rounded frame over `area`, filled and outlined 2.5 pixels wide: how a deck
// marks a drop target or a flashed control.
// Message thread only.
void paintDeckHighlight (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill, juce::Colour line);
