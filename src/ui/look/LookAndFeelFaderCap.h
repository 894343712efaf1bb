#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The machined fader cap both fader painters share. Drawn in a frame where
// "across" runs along x (0..breadth) and "along the travel" along y (0..length);
// `toScreen` places that frame (a translation for vertical faders, a swap of the
// axes for horizontal ones).
struct FaderCapShape
{
    float breadth = 0, length = 0, corner = 0;
    float indicatorThickness = 2, indicatorInset = 2;
    float bandControlInset = 0;   // how far the end bands' inner curves bow
};

void drawFaderCap (juce::Graphics&, juce::Rectangle<float> screenBounds, const FaderCapShape&,
                   const juce::AffineTransform& toScreen);
