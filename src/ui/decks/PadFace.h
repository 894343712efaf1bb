#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// What the deck's pad buttons and the pad panel's pads draw alike.
// Message thread.

// The slow red breath of a sounding pad, 0..1: 0.5 + 0.5 sin (0.011 t), t in ms
// of the high-resolution clock; it moves whenever the pad is repainted.
inline float padPlayingPulse()
{
    return 0.5f + 0.5f * (float) std::sin (0.011 * juce::Time::getMillisecondCounterHiRes());
}

// "A" for pad 0 through "H" for pad 7.
inline juce::String padLetter (int pad)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 25, pad)));
}

// Every pad face starts alike: a drop shadow one pixel right and two down, then
// the body, both rounded by `radius`, over (2, 2, w, h).
inline void paintPadBody (juce::Graphics& g, float w, float h, float radius, juce::Colour body)
{
    g.setColour (juce::Colour (0x66000000));
    g.fillRoundedRectangle (3.0f, 4.0f, w, h, radius);
    g.setColour (body);
    g.fillRoundedRectangle (2.0f, 2.0f, w, h, radius);
}
