#pragma once

#include "ui/look/Palette.h"
#include "ui/look/ReadoutOnDark.h"   // textOnDark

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
