#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the input panel and its line strips paint around their controls:
// section and group boxes, value cells, meters, read-outs, the notices of a
// missing line. Message thread only (they paint).
namespace extinput
{
// A rounded box in the palette's panel colour; nothing when under 4 wide or high.
void paintSectionBox (juce::Graphics& g, juce::Rectangle<float> area);
// A titled outline from `top` to `bottom`; nothing when they do not make a box.
void paintGroupBox (juce::Graphics& g, float x0, float x1, int top, int bottom, const juce::String& title);
// A caption over a recessed value, its text bright while `on`.
void paintValueCell (juce::Graphics& g, juce::Rectangle<float> caption, juce::Rectangle<float> value,
                     const juce::String& title, const juce::String& text, bool on);
// A level in dB, coloured as levelReadoutColour() says.
void paintReadout (juce::Graphics& g, juce::Rectangle<float> area, float level, bool active, bool mic);
// A line's L and R meters, dark while the line is not available.
void paintMeterPair (juce::Graphics& g, juce::Rectangle<float> left, juce::Rectangle<float> right, float levelL,
                     float levelR, bool available);
// A plate with a title and a line of text, inside `area`.
void paintNotice (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, const juce::String& text);
// The recessed slot under a gain knob's value.
void paintGainSlot (juce::Graphics& g, const juce::Slider& slider);
// A vertical meter of 24 segments on -48..+6 dB.
void paintSegmentMeter (juce::Graphics& g, juce::Rectangle<float> area, float level);
// How many of the 24 segments a linear level lights.
int litMeterSegments (float level);
// A read-out's text and colour (pure; tests read them).
juce::String levelReadoutText (float level);
juce::Colour levelReadoutColour (float level, bool active, bool mic);
}   // namespace extinput
