/*
 * Turns the siren's values and histories into juce paths and strokes them. A caller takes targets
 * or depth from the voice, builds a path with trace (a function of the column) or historyTrace
 * (stored samples), and passes it to stroke or glow. histories and newestY take the same Targets,
 * so the now-marker's dot can sit on the curve drawn last. No state is kept between calls, and the
 * order of calls decides what lies on top.
 */
#pragma once

#include "ui/effects/SirenScope.h"
#include "ui/look/Palette.h"

#include <cmath>

// Drawing pieces the siren scope's views share: traces with one point per pixel
// column, history traces, glows and the now-marker. Message thread only.
namespace SirenScope::drawing
{
using Area = juce::Rectangle<float>;

constexpr juce::uint32 lfoColour = 0xff6fc7b0, splitLfoColour = 0xff3a9aaa, overlayLfoColour = 0xff8fe0c8,
                       dotCore = 0xffbff0e0, gridGreen = 0xff00aa44, noteLine = 0xff4a9080;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

inline juce::Colour green (juce::uint8 alpha) { return juce::Colour (Palette::getColour (Palette::green)).withAlpha (alpha); }
inline juce::Colour colour (juce::uint32 argb, juce::uint8 alpha) { return juce::Colour (argb).withAlpha (alpha); }

// floor also brings a negative value into the period: wrap (-0.25, 1) is 0.75. The period must not
// be 0.
inline float wrap (float v, float period) { return v - period * std::floor (v / period); }

struct Targets
{
    bool pitch, amplitude;
};

inline bool tremoloOn (const SirenDisplayValues& d) { return d.tremRate > 0.01f && d.tremDepth > 0.01f; }

inline Targets targetsOf (const SirenDisplayValues& d)
{
    // Bit 0 of the flags is pitch and bit 2 amplitude; a running tremolo counts as amplitude
    // whatever the flags say.
    Targets t { (d.modDestFlags & 1) != 0, (d.modDestFlags & 4) != 0 || tremoloOn (d) };
    // At least one target is true after this, so histories has a curve to draw and newestY may
    // take the level whenever pitch is off.
    if (! t.pitch && ! t.amplitude)
        t.pitch = true;
    return t;
}

// A depth of 48 is full scale, so 24 gives 0.5; more than 48 goes past 1 here and stops at 1 in
// clampedDepthOf.
inline float depthOf (const SirenDisplayValues& d) { return d.modDepth / 48.0f; }
inline float clampedDepthOf (const SirenDisplayValues& d) { return juce::jlimit (0.0f, 1.0f, depthOf (d)); }

// One point per pixel column across `width` from x0; with `squareSteps` a jump
// between columns gets a vertical edge (a pulse LFO's square corners).
template <typename YAt>
juce::Path trace (float x0, float width, int columns, YAt yAt, bool squareSteps = false)
{
    juce::Path p;
    const auto n = juce::jmax (1, columns);
    auto previous = yAt (0);
    p.startNewSubPath (x0, previous);
    // n is included, so yAt is called for 0 to n and the last point lands on x0 + width.
    for (int i = 1; i <= n; ++i)
    {
        const auto x = x0 + width * (float) i / (float) n;
        const auto y = yAt (i);
        if (squareSteps && std::abs (y - previous) > 0.5f)
            p.lineTo (x, previous);
        p.lineTo (x, y);
        previous = y;
    }
    return p;
}

inline juce::Path historyTrace (const History& h, Area a, float (*toY) (float value, Area a))
{
    juce::Path p;
    for (int i = 0; i < historySize; ++i)
    {
        // Dividing by 255 puts the newest sample exactly on the right edge, where nowMarker
        // centres its dot.
        const juce::Point<float> pt (a.getX() + (float) i / (historySize - 1) * a.getWidth(), toY (h[(size_t) i], a));
        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }
    return p;
}

// Screen y grows downwards: 0.25 in an area 40 high with its bottom at 50 gives 40.
inline float fromBottom (float value, Area a) { return a.getBottom() - juce::jlimit (0.0f, 1.0f, value) * a.getHeight(); }

inline void stroke (juce::Graphics& g, const juce::Path& p, juce::Colour c, float width)
{
    g.setColour (c);
    g.strokePath (p, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The same path wide and faint, then narrow and strong.
inline void glow (juce::Graphics& g, const juce::Path& p, juce::Colour c, juce::uint8 wideAlpha, float wide, juce::uint8 alpha, float narrow)
{
    stroke (g, p, c.withAlpha (wideAlpha), wide);
    stroke (g, p, c.withAlpha (alpha), narrow);
}

inline void nowMarker (juce::Graphics& g, Area a, float y, float lineX, float dot, float core)
{
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    g.fillRect (Area (lineX, a.getY(), 1.0f, a.getHeight()));
    g.setColour (colour (lfoColour, 0x66));
    g.fillEllipse (Area (dot, dot).withCentre ({ a.getRight(), y }));
    g.setColour (juce::Colour (dotCore));
    g.fillEllipse (Area (core, core).withCentre ({ a.getRight(), y }));
}

inline void edgeLines (juce::Graphics& g, Area a)
{
    g.setColour (colour (gridGreen, 0x1a));
    g.fillRect (Area (a.getX(), a.getY(), a.getWidth(), 1.0f));
    g.fillRect (Area (a.getX(), a.getBottom() - 1.0f, a.getWidth(), 1.0f));
}

// The level history as a filled area with its line, and the pitch history with its glow.
inline void histories (juce::Graphics& g, Area a, const State& s, Targets t, juce::uint8 fillAlpha, juce::uint8 levelAlpha, float levelWidth)
{
    if (t.amplitude)
    {
        const auto line = historyTrace (s.level, a, fromBottom);
        // The fill closes a copy through the bottom corners; the line itself stays open, so its
        // stroke does not outline the sides and base.
        auto area = line;
        area.lineTo (a.getRight(), a.getBottom());
        area.lineTo (a.getX(), a.getBottom());
        area.closeSubPath();
        g.setColour (green (fillAlpha));
        g.fillPath (area);
        stroke (g, line, green (levelAlpha), levelWidth);
    }
    if (t.pitch)
        glow (g, historyTrace (s.pitch, a, fromBottom), green (0xff), 0x26, 3.0f, 0xf2, 1.5f);
}

inline float newestY (const State& s, Targets t, Area a)
{
    return fromBottom (t.pitch ? s.pitch[historySize - 1] : s.level[historySize - 1], a);
}
}   // namespace SirenScope::drawing
