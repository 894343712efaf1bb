#pragma once

#include <juce_graphics/juce_graphics.h>

// The thirteen process-wide colours every custom painter reads at paint time,
// the user's copy of them for the Custom theme, and the three display settings
// that belong to no theme. A theme is only a way of rewriting the thirteen.
// Message thread only: plain values, never read by the audio thread.
namespace Palette
{
enum Index : int
{
    bg,
    panel,
    panel2,
    border,
    accent,
    accent2,
    green,
    red,
    text,
    textdim,
    knobBase,
    knobRim,
    knobRing,
    numColours
};

// The name used in the custom-palette text; empty outside 0..12.
juce::String colourName (int index);
// The live colour, or nullptr outside 0..12. Writing through it changes the palette.
juce::uint32* slot (int index);
// The live colour; opaque black outside 0..12.
juce::uint32 getColour (int index);
// The same as a colour to paint with.
inline juce::Colour colour (int index) { return juce::Colour (getColour (index)); }

// The Custom theme's colours: a copy of the live palette until set otherwise.
void initCustom();
void setCustomColour (int index, juce::uint32 argb);
juce::uint32 getCustomColour (int index);
// Fills the custom colours from "name:hex;" entries; unusable entries are skipped
// and leave their colour as it was. The live palette is not changed.
void parseCustom (const juce::String& text);
juce::String serialiseCustom();

// The last value given to applyTheme.
int currentTheme();

// Changes whenever anything a painter reads from here changes (the thirteen
// colours, the amber ring, the mono waveform colour): pictures kept between
// paints compare it to know when to draw themselves again.
juce::uint64 appearanceStamp();

// Back to the values the process starts with (tests start from here).
void restoreInitialState();
}   // namespace Palette

// The themes known by name: 0 "Dark Gray" to 4 "Walnut Gold" are dark, then
// the light one and the user's own. Settings store the number.
inline constexpr int creamWhiteTheme = 5, customTheme = 6;

// Makes a theme current: 0 to 5 are built in, 6 is Custom, anything else acts as
// 0 but is remembered as given. Then rewrites the theme colours of the default
// look-and-feel when it is ours. Callers repaint.
void applyTheme (int theme);

// Knob rings that use the palette's ring colour are drawn amber gold instead.
extern bool knobRingAmber;
// Waveforms are drawn in waveformMonoColour instead of frequency colours.
extern bool waveformMono;
extern juce::uint32 waveformMonoColour;
