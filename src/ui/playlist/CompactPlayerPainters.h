#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The compact player's small drawing routines: the LED column, the progress
// bar, the title marquee and the section's headers and dividers. Plain
// functions of what they are given. Message thread only.
namespace CompactPlayerPainters
{
// `ink` where it reads on the player's background (the performer's choice,
// dark or light), else the least change of it that does.
juce::Colour readableOnBackground (juce::Colour ink);

// 24 segments from the bottom, round (value x 24) of them lit; the top one
// red, the two below amber, the rest green.
void paintLedColumn (juce::Graphics& g, juce::Rectangle<int> r, float value);
// A dark groove filled up to `p` (0..1) with a round knob at the fill's end.
void paintProgressBar (juce::Graphics& g, juce::Rectangle<int> r, float p);
// `text` at the row's left when it fits; otherwise twice, 50 px apart, moved
// left by `offset` modulo (text width + 50), clipped to the row.
void paintMarquee (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> row, float offset, juce::Colour colour);
// How far the marquee's pattern repeats: the text's width plus the 50-px gap.
float marqueePeriod (const juce::String& text);
// How far left paintMarquee draws `text` in a row `width` wide at `offset`:
// 0 when it fits, so a fitting title does not move.
int marqueeShift (const juce::String& text, int width, float offset);
// How many of a LED column's segments `value` (0..1) lights.
int litLeds (float value);

void paintSectionHeader (juce::Graphics& g, const juce::String& text, int y);
void paintSwitchLabel (juce::Graphics& g, const juce::String& text, int x, int y);
void paintFadingDivider (juce::Graphics& g, int y, int width);
}   // namespace CompactPlayerPainters
