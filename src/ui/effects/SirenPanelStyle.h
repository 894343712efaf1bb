#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The button looks and paint helpers the siren panel's files share. Message thread only.
namespace sirenstyle
{
constexpr juce::uint32 keep = 0;   // leave the look-and-feel's colour
constexpr juce::uint32 cream = 0xffe8dcc8, presetScreen = 0xff020604, arrowFace = 0xff0f0b05, arrowFaceOn = 0xff1a140a;

inline juce::uint32 paletteArgb (int index) { return Palette::getColour (index); }

// Button / button when on / text when off / text when on.
struct ButtonColours
{
    juce::uint32 button = keep, buttonOn = keep, textOff = keep, textOn = keep;
};

inline void styleButton (juce::TextButton& button, const juce::String& id, const juce::String& tooltip, ButtonColours c)
{
    button.setComponentID (id);
    button.setTooltip (tooltip);
    const std::pair<int, juce::uint32> colours[] { { juce::TextButton::buttonColourId, c.button },
                                                   { juce::TextButton::buttonOnColourId, c.buttonOn },
                                                   { juce::TextButton::textColourOffId, c.textOff },
                                                   { juce::TextButton::textColourOnId, c.textOn } };
    for (const auto& [colourId, argb] : colours)
        if (argb != keep)
            button.setColour (colourId, juce::Colour (argb));
}

inline void makeToggle (juce::TextButton& button, bool startsOn, int radioGroup = 0)
{
    button.setClickingTogglesState (true);
    button.setRadioGroupId (radioGroup, juce::dontSendNotification);
    button.setToggleState (startsOn, juce::dontSendNotification);
}

// A button set to `on` without notifying, repainted only when it changes.
inline void showQuietly (juce::Button& button, bool on)
{
    if (button.getToggleState() == on)
        return;
    button.setToggleState (on, juce::dontSendNotification);
    button.repaint();
}

// The painting helpers the panel's face and its scope screen share.
inline juce::Colour colour (juce::uint32 argb, float alpha = 1.0f) { return juce::Colour (argb).withMultipliedAlpha (alpha); }
inline juce::Colour paletteColour (int index, float alpha = 1.0f) { return colour (Palette::getColour (index), alpha); }

inline void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}

inline void outlineRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness, juce::Colour c)
{
    g.setColour (c);
    g.drawRoundedRectangle (r, corner, thickness);
}
}   // namespace sirenstyle
