/*
 * Draws these parts from the component's stored areas and values, with the master gain read from
 * the engine. The three boxed parts return at once while their area is empty, then build up from
 * ground to frame to content, so the later strokes lie on top. Text colours go through the
 * readability helpers, which need to know the ground beneath the text. Nothing is stored here, so
 * a changed value shows only at the next repaint.
 */
#include "ui/playlist/CompactPlayerComponent.h"

#include "engine/AudioEngine.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/CompactPlayerPainters.h"

// The parts below the display: the siren trace, the master volume, the
// equaliser preset box and the decoration of the two optional sections.

using juce::Colour;
using CompactPlayerPainters::readableOnBackground;

namespace
{
// The ground against which text colours are judged. The fills of the trace and the preset box use
// the same value, and the contrast worked out from this constant holds only while they agree.
constexpr juce::uint32 screenGround = 0xff020604;
}   // namespace

// An idle trace has stronger grid lines and a "SIREN" caption, and an active one fades the grid so
// that the curve stands out.
void CompactPlayerComponent::paintSirenTrace (juce::Graphics& g) const
{
    if (sirenTraceArea.isEmpty())
        return;
    const auto s = sirenTraceArea.toFloat();
    const bool active = sirenTraceActive;
    g.setColour (Colour (0xff020604));
    g.fillRoundedRectangle (s, 3.0f);
    g.setColour (Colour (0xff00aa22).withAlpha (active ? 0.5f : 0.28f));
    g.drawRoundedRectangle (s.reduced (0.5f), 3.0f, 0.8f);
    g.setColour (Colour (0xff00cc33).withAlpha (active ? 0.14f : 0.28f));
    const float centreY = float (sirenTraceArea.getY() + sirenTraceArea.getHeight() / 2);
    g.drawHorizontalLine (int (centreY), s.getX() + 2.0f, s.getRight() - 2.0f);
    g.setColour (Colour (0xff00aa22).withAlpha (active ? 0.08f : 0.16f));
    // Three upright lines at the quarters: in an area 200 wide they fall 50, 100 and 150 pixels
    // from its left.
    for (int i = 1; i <= 3; ++i)
        g.fillRect (int (s.getX() + float (i) * s.getWidth() * 0.25f), sirenTraceArea.getY() + 3, 1,
                    juce::jmax (0, sirenTraceArea.getHeight() - 6));
    if (! active)
    {
        // Over the trace's centre line, in thin type.
        const auto traceGround = Colour (screenGround).overlaidWith (Colour (0xff00cc33).withAlpha (0.28f));
        g.setColour (readableOn (Colour (0xff00aa22).withAlpha (0.16f), traceGround, thinTypeRatio));
        g.setFont (makeUiFont (7.0f, true).withExtraKerningFactor (0.2f));
        g.drawText ("SIREN", sirenTraceArea.reduced (5), juce::Justification::centredRight, false);
    }

    juce::Path trace;
    for (int j = 0; j < sirenTraceLength; ++j)
    {
        // Dividing by the length less one puts the first point on the left edge and the last on
        // the right edge. It needs at least two points.
        const float x = s.getX() + float (j) / float (sirenTraceLength - 1) * s.getWidth();
        // A sample of 1 reaches 0.52 of the height from the centre and is held 2 pixels inside the
        // edge: in an area 20 high at y 0, it would land at -0.4 and is drawn at 2. The inner jmax
        // keeps the upper limit from falling below the lower one when the area is under 4 pixels
        // high.
        const float y = juce::jlimit (s.getY() + 2.0f, juce::jmax (s.getY() + 2.0f, s.getBottom() - 2.0f),
                                      centreY - 0.52f * s.getHeight() * sirenTrace[static_cast<size_t> (j)]);
        if (j == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    g.setColour (active ? Palette::colour (Palette::green).withAlpha (0.9f) : Colour (0xff00aa22).withAlpha (0.3f));
    g.strokePath (trace, juce::PathStrokeType (1.0f));
}

void CompactPlayerComponent::paintVolume (juce::Graphics& g) const
{
    if (volumeArea.isEmpty())
        return;
    const float rawGain = engine.masterGain.load();
    // Read once above, so the figure, bar and knob show the same gain. Infinity and NaN count as 0
    // and a gain above 1 shows as 100%; jlimit alone would not catch NaN.
    const float v = std::isfinite (rawGain) ? juce::jlimit (0.0f, 1.0f, rawGain) : 0.0f;
    auto label = volumeLabelArea;
    g.setColour (readableOnBackground (Palette::colour (Palette::textdim)));
    g.setFont (makeUiFont (8.5f, true).withExtraKerningFactor (0.1f));
    // Takes the caption's 26 pixels off the local copy of the label area, leaving the rest for the
    // percentage.
    g.drawText ("VOL", label.removeFromLeft (26), juce::Justification::centredLeft, false);
    g.setColour (readableOnBackground (Palette::colour (Palette::text).withAlpha (0.65f)));
    g.setFont (makeMonoFont (9.0f, true));
    // The figure is cut, not rounded: 0.756 shows 75%.
    g.drawText (juce::String (int (v * 100.0f)) + "%", label, juce::Justification::centredRight, false);

    const auto V = volumeArea.toFloat();
    g.setColour (Colour (0xff0c0a08));
    g.fillRoundedRectangle (V, 3.0f);
    // The cast picks the overload that takes alpha as 0 to 255, so 41 is about 16%. A plain int
    // would be ambiguous between that and the 0 to 1 overload.
    g.setColour (Palette::colour (Palette::text).withAlpha (static_cast<juce::uint8> (41)));
    g.drawRoundedRectangle (V.reduced (0.5f), 3.0f, 1.4f);
    g.setColour (Colour (0xff1e1a16));
    for (int i = 1; i <= 9; ++i)
        g.fillRect (int (V.getX() + float (i) * V.getWidth() / 10.0f), volumeArea.getY() + 2, 1,
                    juce::jmax (0, volumeArea.getHeight() - 4));

    const auto accent = Palette::colour (Palette::accent);
    if (v > 0.001f)
    {
        // The gradient spans the whole bar rather than the filled part, so a given spot keeps its
        // shade as the volume changes.
        g.setGradientFill (juce::ColourGradient (accent.darker (0.72f), V.getX(), 0.0f,
                                                 accent.darker (0.42f), V.getRight(), 0.0f, false));
        g.fillRoundedRectangle (V.getX() + 1.0f, V.getY() + 1.5f, juce::jmax (v * V.getWidth() - 2.0f, 0.0f),
                                V.getHeight() - 3.0f, 2.0f);
    }
    // The knob is centred on the end of the fill. With the bar at x 20, 200 wide and v at 0.5, the
    // fill ends at 119 and the knob covers 116 to 124. It also reaches 3 pixels above and below
    // the bar, and 4 past its ends at 0 and 1, so a repaint has to cover more than volumeArea.
    const float kx = V.getX() + v * V.getWidth();
    g.setColour (Colour (0xff1e1814));
    g.fillRoundedRectangle (kx - 4.0f, V.getY() - 3.0f, 8.0f, V.getHeight() + 6.0f, 2.5f);
    g.setColour (accent);
    g.fillRoundedRectangle (kx - 4.0f, V.getY() - 3.0f, 8.0f, 4.0f, 2.0f);
    g.setColour (accent.withAlpha (static_cast<juce::uint8> (178)));
    g.fillRect (int (kx), volumeArea.getY() + 3, 1, juce::jmax (0, volumeArea.getHeight() - 1));
    g.setColour (Colour (0xff3d3028));
    g.drawRoundedRectangle (kx - 3.5f, V.getY() - 2.5f, 7.0f, V.getHeight() + 5.0f, 2.5f, 0.7f);
}

void CompactPlayerComponent::paintPresetBox (juce::Graphics& g) const
{
    if (presetNameArea.isEmpty())
        return;
    const auto p = presetNameArea.toFloat();
    // An empty name means no preset: the placeholder is shown in dimmer, lighter type with a
    // fainter outline.
    const bool none = eqPresetName.isEmpty();
    g.setColour (Colour (0xff020604));
    g.fillRoundedRectangle (p, 3.0f);
    juce::Path outline;
    outline.addRoundedRectangle (p.reduced (0.5f), 3.0f);
    g.setColour (Colour (0xff009922).withAlpha (none ? 0.25f : 0.55f));
    g.strokePath (outline, juce::PathStrokeType (0.8f));
    g.setColour (readableOn (none ? Colour (0xff226622) : Colour (0xff66ff88), Colour (screenGround), thinTypeRatio));
    g.setFont (makeMonoFont (9.0f, ! none));
    // The text keeps 6 pixels from either side, and a name too long for that is shortened with an
    // ellipsis.
    g.drawText (none ? juce::String ("select preset") : eqPresetName,
                presetNameArea.getX() + 6, presetNameArea.getY(), presetNameArea.getWidth() - 12,
                presetNameArea.getHeight(), juce::Justification::centred, true);
}

void CompactPlayerComponent::paintSectionDecor (juce::Graphics& g, int w) const
{
    const auto border = Palette::colour (Palette::border);
    if (crossoverPadsShown)
    {
        g.setColour (border);
        // The rule stops 6 pixels short of both edges and lies on the section's first row, with
        // the heading starting 2 pixels below its top.
        g.fillRect (6, crossoverTop, w - 12, 1);
        CompactPlayerPainters::paintSectionHeader (g, "CROSSOVER  KILL", crossoverTop + 2);
        CompactPlayerPainters::paintFadingDivider (g, crossoverTop + 44, w);
        CompactPlayerPainters::paintSwitchLabel (g, "LINK PAIRS", (w - 120) / 2, crossoverTop + 51);
        CompactPlayerPainters::paintFadingDivider (g, crossoverTop + 68, w);
        CompactPlayerPainters::paintSectionHeader (g, "SAMPLE PADS", crossoverTop + 74);
    }
    if (playlistShown)
    {
        g.setColour (Palette::colour (Palette::panel));
        g.fillRect (0, playlistTop, w, 240);
        g.setColour (border);
        g.fillRect (4, playlistTop, w - 8, 1);
    }
}
