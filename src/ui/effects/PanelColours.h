#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Colours the effect panels share.
// Message thread only (the palette is read when called).

// The four colours of a text button the panels set at construction: button,
// button while on, text while off, text while on.
inline void setTextButtonColours (juce::TextButton& button, juce::uint32 face, juce::uint32 faceOn, juce::uint32 textOff,
                                  juce::uint32 textOn)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (face));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (faceOn));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
}

// The palette's text colour for text on a dark well or face, which stays dark in
// every theme: a light theme's dark text would vanish there, so it reads in cream.
inline juce::Colour textOnDark()
{
    const juce::Colour text (Palette::getColour (Palette::text));
    return text.getPerceivedBrightness() < 0.5f ? juce::Colour (0xffe8dcc8u) : text;
}
