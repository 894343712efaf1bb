#pragma once

#include "ui/look/Palette.h"

#include <juce_graphics/juce_graphics.h>

// The colour for text drawn on the near-black fills the effect panels keep in
// every theme (section boxes, readout wells, lamp faces): the palette's text
// colour while it is light enough to read there, else cream, so a light theme's
// dark text never vanishes on them. Read when called (message thread).
inline juce::Colour textOnDarkFill()
{
    const juce::Colour text (Palette::getColour (Palette::text));
    return text.getPerceivedBrightness() < 0.5f ? juce::Colour (0xffe8dcc8u) : text;
}
