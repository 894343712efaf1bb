// The collapsed strip's mini scope: the wave with its LFO, the histories, a
// tremolo's gating or a faint line, by what the siren does.

#include "ui/effects/SirenScope.h"

#include "ui/effects/SirenScopeDrawing.h"

namespace SirenScope
{
namespace
{
using namespace drawing;

// Draws the LFO first and the oscillator's wave over it. A phase of 1 shifts both by one whole
// cycle, so the picture does not jump when the phase falls back to 0.
void miniWave (juce::Graphics& g, Area m, const State& s)
{
    const auto& d = s.voice;
    const auto columns = juce::jmax (1, (int) m.getWidth());
    // A rate of 5 gives 2.5 LFO cycles across the box. The reach below is at least 0.4, so a
    // shallow sweep still shows.
    const auto c = juce::jlimit (1.0f, 4.0f, d.modRate * 0.4f + 0.5f);
    const auto reach = juce::jmax (clampedDepthOf (d), 0.4f);
    stroke (g, trace (
                   m.getX(), m.getWidth(), columns, [&] (int i) {
                       // One LFO cycle spans 0..2, hence the doubling. lfoValue's 0..1 is then
                       // centred to -1..1, which at full reach swings 40 % of the height either
                       // way.
                       const auto q = wrap ((c * (float) i / (float) columns + s.phase) * 2.0f, 2.0f);
                       return m.getCentreY() - (lfoValue (d.lfoWave, q) - 0.5f) * 2.0f * reach * m.getHeight() * 0.4f;
                   },
                   d.lfoWave == 3),
            colour (splitLfoColour, 0xf2), 1.2f);
    const auto cycles = 4.0f + 6.0f * clampedDepthOf (d);
    glow (g, trace (m.getX(), m.getWidth(), columns, [&] (int i) {
              const auto p = wrap (s.phase + cycles * (float) i / (float) columns, 1.0f);
              return m.getCentreY() - waveValue (d.waveform, p) * m.getHeight() * 0.42f;
          }),
          green (0xff), 0x24, 2.5f, 0xe6, 1.2f);
}

void miniHistories (juce::Graphics& g, Area m, const State& s)
{
    const auto t = targetsOf (s.voice);
    edgeLines (g, m);
    histories (g, m, s, t, 0x1f, 0xd9, 1.1f);
    nowMarker (g, m, newestY (s, t, m), m.getRight() - 1.0f, 8.0f, 5.0f);
}

// A tremolo with no sweep: its square gating across the box, 3 to 10 cycles.
void gating (juce::Graphics& g, Area b, const State& s)
{
    if (b.getWidth() < 5.0f)
        return;
    const auto& d = s.voice;
    // The margins of 2 px on either side take 4 off the width; the check for 5 above leaves at
    // least one column.
    const auto columns = juce::jmax (1, (int) b.getWidth() - 4);
    const auto cycles = juce::jlimit (3.0f, 10.0f, d.tremRate * 0.6f);
    // A deeper tremolo puts the shut level lower: at depth 0.5 halfway from the centre to the
    // bottom, at 1 on the bottom.
    const auto open = b.getY() + 0.12f * b.getHeight(), shut = b.getCentreY() + d.tremDepth * b.getHeight() / 2.0f;
    const auto wave = trace (
        b.getX() + 2.0f, (float) columns, columns, [&] (int i) {
            return wrap ((float) i / (float) columns * cycles + s.phase, 1.0f) < 0.5f ? open : shut;
        },
        true);
    stroke (g, wave, green (0xff).withAlpha (0.1f), 2.5f);
    stroke (g, wave, green (0xff).withAlpha (0.7f), 1.0f);
}
}   // namespace

void paintMini (juce::Graphics& g, juce::Rectangle<int> box, const State& s)
{
    if (! s.voice.sounding || box.isEmpty())
        return;
    const auto b = box.toFloat();
    const auto m = b.reduced (2.0f);
    // The sweep is asked about first, so a tremolo running with a sweep is not drawn as gating:
    // miniHistories shows it as amplitude and miniWave leaves it out.
    if (clampedDepthOf (s.voice) > 0.01f)
    {
        if (s.mode == 1 || s.mode == 4)
            miniWave (g, m, s);
        else
            miniHistories (g, m, s);
    }
    else if (tremoloOn (s.voice))
    {
        gating (g, b, s);
    }
    else
    {
        // 31 radians over one phase make almost five swings, with the alpha between 0.20 and 0.24.
        g.setColour (green (0xff).withAlpha (0.22f + 0.02f * std::sin (31.0f * s.phase)));
        g.fillRect (Area (b.getX() + 2.0f, std::floor (b.getCentreY()), juce::jmax (0.0f, b.getWidth() - 4.0f), 1.0f));
    }
}
}   // namespace SirenScope
