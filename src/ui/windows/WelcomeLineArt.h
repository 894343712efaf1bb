#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two line drawings of the welcome screen's choices, in one accent colour.
// `pictureOpacity` is the button's picture opacity (0.45 idle, 1 hovered or
// pressed): lines and fills brighten with it. Nothing is drawn outside `area`,
// and any size, empty included, draws without fault.
// Message thread only (they paint).
namespace WelcomeLineArt
{
// A small player: display with a wave and playhead, transport glyphs, four pads.
void paintCompactPlayer (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float pictureOpacity);

// The full-control face: two deck strips, faders, crossover bands and knobs.
void paintFullControl (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float pictureOpacity);
}   // namespace WelcomeLineArt
