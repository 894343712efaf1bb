/*
 * Keeps and paints a scrolling record of how far the siren's pitch is swept above its base. Each
 * refresh() turns the voice's atomics into one new point and notes whether the siren sounds;
 * paint() only reads that state, in bright colours while it sounds and dimmed with a label while
 * it is silent.
 */
#include "ui/playlist/CompactSirenTrace.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>
#include <cmath>

using juce::Colour;

namespace
{
constexpr juce::uint32 screenGround = 0xff020604;

float sirenValueOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }
}   // namespace

CompactSirenTrace::CompactSirenTrace (const SirenGenerator& v, const SirenControls& c) : voice (v), controls (c) {}

void CompactSirenTrace::refresh (juce::Component& player, bool shown)
{
    // The envelope is asked as well as the gate, so the trace keeps moving through the release
    // after the gate has closed.
    const bool sounds = controls.gateOpen() || sirenValueOr (voice.envelope.load(), 0.0f) > SirenGenerator::silenceThreshold;
    float c = 0.0f;
    if (! sounds)
        active = false;
    else
    {
        if (! active)
            points.fill (0.0f);
        active = true;
        // The floor of 20 also stands in for a pitch that is not finite, so the power and the
        // division below work on real numbers.
        const float f = juce::jmax (sirenValueOr (voice.pitch.load(), 20.0f), 20.0f);
        const float top = f * std::pow (2.0f, sirenValueOr (voice.modDepth.load(), 0.0f) / 12.0f);
        // Without a sweep of more than 0.5 the division would be by almost nothing, so c stays 0.
        // With pitch 440 and depth 12 the top is 880; an output of 660 gives c = 0.5 and a stored
        // point of 0.
        if (top > f + 0.5f)
            c = juce::jlimit (0.0f, 1.0f, (sirenValueOr (voice.outputFrequency.load(), f) - f) / (top - f));
    }
    std::move (points.begin() + 1, points.end(), points.begin());
    points.back() = c - 0.5f;
    // A silent siren's trace stands still: painted once as it fell silent.
    if (! area.isEmpty() && (active || shownActive) && shown)
        player.repaint (area);
    // Stored after the repaint test, which needs the previous tick's state to catch the moment of
    // falling silent.
    shownActive = active;
}

void CompactSirenTrace::paint (juce::Graphics& g) const
{
    if (area.isEmpty())
        return;
    const auto s = area.toFloat();
    g.setColour (Colour (0xff020604));
    g.fillRoundedRectangle (s, 3.0f);
    g.setColour (Colour (0xff00aa22).withAlpha (active ? 0.5f : 0.28f));
    g.drawRoundedRectangle (s.reduced (0.5f), 3.0f, 0.8f);
    g.setColour (Colour (0xff00cc33).withAlpha (active ? 0.14f : 0.28f));
    const float centreY = float (area.getY() + area.getHeight() / 2);
    g.drawHorizontalLine (int (centreY), s.getX() + 2.0f, s.getRight() - 2.0f);
    g.setColour (Colour (0xff00aa22).withAlpha (active ? 0.08f : 0.16f));
    for (int i = 1; i <= 3; ++i)
        g.fillRect (int (s.getX() + float (i) * s.getWidth() * 0.25f), area.getY() + 3, 1,
                    juce::jmax (0, area.getHeight() - 6));
    if (! active)
    {
        // Over the trace's centre line, in thin type.
        const auto traceGround = Colour (screenGround).overlaidWith (Colour (0xff00cc33).withAlpha (0.28f));
        // The 0.28 blended into the ground is the centre line's alpha while silent; change the two
        // together.
        g.setColour (readableOn (Colour (0xff00aa22).withAlpha (0.16f), traceGround, thinTypeRatio));
        g.setFont (makeUiFont (7.0f, true).withExtraKerningFactor (0.2f));
        g.drawText ("SIREN", area.reduced (5), juce::Justification::centredRight, false);
    }

    juce::Path trace;
    for (int j = 0; j < length; ++j)
    {
        const float x = s.getX() + float (j) / float (length - 1) * s.getWidth();
        // The inner jmax keeps the upper limit from dropping below the lower one when the area is
        // under 4 pixels high. At height 40 a point of 0.5 lies 10.4 pixels above the centre.
        const float y = juce::jlimit (s.getY() + 2.0f, juce::jmax (s.getY() + 2.0f, s.getBottom() - 2.0f),
                                      centreY - 0.52f * s.getHeight() * points[static_cast<size_t> (j)]);
        if (j == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    g.setColour (active ? Palette::colour (Palette::green).withAlpha (0.9f) : Colour (0xff00aa22).withAlpha (0.3f));
    g.strokePath (trace, juce::PathStrokeType (1.0f));
}
