#pragma once

#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Small drawing helpers shared by the look-and-feel's painter files only.
namespace lookdraw
{
inline juce::Colour palette (int index) { return juce::Colour (Palette::getColour (index)); }

inline juce::Colour palette (int index, juce::uint8 alpha) { return palette (index).withAlpha (alpha); }

inline juce::Colour argb (juce::uint32 value) { return juce::Colour (value); }

// The painters' common guard: a side of 2 px or less, or above 4000 px, draws nothing.
inline bool outsideButtonGuard (int w, int h) { return w <= 2 || h <= 2 || w > 4000 || h > 4000; }

inline void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour c)
{
    g.setColour (c);
    g.fillRoundedRectangle (r, corner);
}

inline void outlineRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness,
                            juce::Colour c)
{
    g.setColour (c);
    g.drawRoundedRectangle (r, corner, thickness);
}

inline void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, const juce::ColourGradient& grad)
{
    g.setGradientFill (grad);
    g.fillRoundedRectangle (r, corner);
}

inline juce::Rectangle<float> rect (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}

inline juce::ColourGradient linear (juce::Colour a, float x1, float y1, juce::Colour b, float x2, float y2)
{
    return juce::ColourGradient (a, x1, y1, b, x2, y2, false);
}

inline juce::ColourGradient radial (juce::Colour a, float x1, float y1, juce::Colour b, float x2, float y2)
{
    return juce::ColourGradient (a, x1, y1, b, x2, y2, true);
}

inline void line (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness, juce::Colour c)
{
    g.setColour (c);
    g.drawLine (x1, y1, x2, y2, thickness);
}

// Text drawn `passes` times in the same place: repeated soft passes build a halo.
inline void drawTextPasses (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, int passes)
{
    for (int i = 0; i < passes; ++i)
        g.drawText (text, area, juce::Justification::centred, false);
}

// The three-layer glow legend: a wide and a narrow halo, then the text itself.
inline void drawGlowLegend (juce::Graphics& g, const juce::String& text, int w, int h, juce::Colour wide,
                            juce::Colour narrow, juce::Colour final)
{
    g.setColour (wide);
    drawTextPasses (g, text, { -2, -2, w + 4, h + 4 }, 4);
    g.setColour (narrow);
    drawTextPasses (g, text, { -1, -1, w + 2, h + 2 }, 3);
    g.setColour (final);
    drawTextPasses (g, text, { 0, 0, w, h }, 1);
}

inline void drawGlowLegend (juce::Graphics& g, const juce::String& text, int w, int h, juce::Colour c)
{
    drawGlowLegend (g, text, w, h, c.withAlpha ((juce::uint8) 0x33), c.withAlpha ((juce::uint8) 0x6b), c);
}

// Legend font: the interface face in bold at `scale` x h, clamped, with extra kerning.
juce::Font legendFont (float height, float scale, float minHeight, float maxHeight, float kerning);
}   // namespace lookdraw
