#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Sets a text button's face, face-on, text-off and text-on colours; a colour left
// empty keeps the look-and-feel's own. Message thread only.
inline void setButtonColours (juce::TextButton& button, std::optional<juce::Colour> face,
                              std::optional<juce::Colour> faceOn, std::optional<juce::Colour> textOff,
                              std::optional<juce::Colour> textOn)
{
    const std::pair<int, std::optional<juce::Colour>> colours[] = {
        { juce::TextButton::buttonColourId, face },
        { juce::TextButton::buttonOnColourId, faceOn },
        { juce::TextButton::textColourOffId, textOff },
        { juce::TextButton::textColourOnId, textOn },
    };
    for (const auto& [id, colour] : colours)
        if (colour.has_value())
            button.setColour (id, *colour);
}
