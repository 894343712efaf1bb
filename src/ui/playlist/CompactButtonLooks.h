#pragma once

#include "ui/look/CustomButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

// How the compact player's sections dress their buttons. Plain functions of
// what they are given. Message thread only.
namespace CompactButtonLooks
{
// The target a learn click on the button picks (and the learn audit counts it
// under): its full-control twin's, whose control object it drives.
inline void standFor (juce::Component& c, const juce::String& targetId) { c.getProperties().set ("midiParam", targetId); }

inline void setColours (juce::TextButton& b, juce::uint32 off, juce::uint32 on, juce::uint32 textOff, juce::uint32 textOn)
{
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (off));
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
}

inline void setGlyph (GlyphButton& b, int glyph, juce::uint32 colour, const juce::String& tip)
{
    b.setGlyph (glyph);
    b.setGlyphColour (juce::Colour (colour));
    b.setTooltip (tip);
}
}   // namespace CompactButtonLooks
