#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

// Where a learn badge sits on a mapped control: in its top right corner, as
// wide as its text needs. Message thread.
inline juce::Font learnBadgeFont() { return { juce::Font::getDefaultMonospacedFontName(), 9.5f, juce::Font::bold }; }

inline juce::Rectangle<float> learnBadgeBounds (juce::Rectangle<float> controlArea, const juce::String& text)
{
    const auto w = std::max (std::ceil (learnBadgeFont().getStringWidthFloat (text) + 8.0f), 18.0f);
    return { std::max (controlArea.getRight() - w - 1.0f, controlArea.getX()), controlArea.getY() + 1.0f, w, 13.0f };
}
