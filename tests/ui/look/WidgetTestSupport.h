#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events and paint captures for widget tests, so gestures reach a widget
// without a pointer device. Message thread only.
namespace test
{
juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                          juce::Point<float> downPosition = {}, int clicks = 1, bool dragged = false);

// The component painted (with its children) into an ARGB image of its size.
juce::Image paintToImage (juce::Component& component);

// Pixels in `area` whose colour lies within `tolerance` per channel of `colour`.
int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 12);

// Pixels that differ between two pictures; all of them when their sizes differ.
int differingPixels (const juce::Image& a, const juce::Image& b);
}   // namespace test
