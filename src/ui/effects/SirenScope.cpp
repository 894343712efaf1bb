/*
 * Draws the siren's scope: a dark grid and over it one of five views picked by the State's mode,
 * or a still preview while nothing sounds. sample() adds one point per call to the pitch and level
 * histories its caller holds, and ladderView draws the pitch history that a State carries. The
 * moving waves are instead computed anew at each paint from shape, rate, depth and phase, through
 * waveValue() and lfoValue(). An oscillator cycle runs over 0 to 1 but an LFO cycle over 0 to 2,
 * so phases are wrapped to the matching length first.
 */
#include "ui/effects/SirenScope.h"

#include "ui/effects/SirenScopeDrawing.h"

#include "controls/SirenLadders.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace SirenScope
{
namespace
{
using namespace drawing;

// The most rows ladderRange() needs: at 280 Hz the base note is about 61.2, so a depth of 48
// semitones gives rows 60 to 111, which is 52.
constexpr int maxLadderRows = 52;

// Draws the recorded histories with a marker at the newest point. With `overlay` it also lays two
// still LFO cycles beneath them and labels the top and bottom; splitView() leaves both out.
void pitchView (juce::Graphics& g, Area a, const State& s, bool overlay)
{
    const auto& d = s.voice;
    const auto t = targetsOf (d);
    edgeLines (g, a);
    const auto columns = juce::jmax (1, (int) a.getWidth());
    if (overlay)
    {
        // When pitch is modulated the LFO's height follows the depth, but never below a quarter of
        // the area, so that a shallow setting still shows. Otherwise it takes the full height.
        const auto scale = t.pitch ? juce::jmax (clampedDepthOf (d), 0.25f) : 1.0f;
        stroke (g, trace (
                       a.getX(), a.getWidth(), columns, [&] (int i) {
                           return a.getBottom() - lfoValue (d.lfoWave, wrap (4.0f * (float) i / (float) columns, 2.0f)) * scale * a.getHeight();
                       },
                       d.lfoWave == 3),
                colour (overlayLfoColour, 0x8c), 1.4f);
    }
    histories (g, a, s, t, 0x2e, 0xe6, 1.3f);
    nowMarker (g, a, newestY (s, t, a), a.getRight(), 10.0f, 6.0f);
    if (overlay)
    {
        g.setFont (makeUiFont (8.0f, true));
        g.setColour (green (0x73));
        g.drawText (t.pitch ? "HIGH" : "LOUD", Area (a.getX() + 2, a.getY() - 1, 44, 10), juce::Justification::centredLeft, false);
        g.setColour (green (0x59));
        g.drawText (t.pitch ? "LOW" : "QUIET", Area (a.getX() + 2, a.getBottom() - 9, 44, 10), juce::Justification::centredLeft, false);
    }
}

// `cycles` of the oscillator across the area from phase `start`, at `height` of the half-height.
juce::Path wavePath (Area a, int shape, float cycles, float start, float amplitude)
{
    // At least one column, so an area narrower than a pixel does not divide by zero.
    const auto columns = juce::jmax (1, (int) a.getWidth());
    return trace (a.getX(), a.getWidth(), columns, [&] (int i) {
        return a.getCentreY() - waveValue (shape, wrap (start + cycles * (float) i / (float) columns, 1.0f)) * a.getHeight() * amplitude;
    });
}

// Runs the LFO and the oscillator across the area, both shifted by the same multiple of the phase.
void scrollingView (juce::Graphics& g, Area a, const State& s)
{
    const auto& d = s.voice;
    // LFO cycles across the screen, growing with the rate within 1 to 4: a rate of 5 shows 2.5
    // cycles.
    const auto c = juce::jlimit (1.0f, 4.0f, d.modRate * 0.4f + 0.5f);
    const auto columns = juce::jmax (1, (int) a.getWidth());
    stroke (g, trace (a.getX(), a.getWidth(), columns, [&] (int i) {
                const auto q = wrap ((c * s.phase + c * (float) i / (float) columns) * 2.0f, 2.0f);
                return a.getBottom() - lfoValue (d.lfoWave, q) * clampedDepthOf (d) * a.getHeight() * 0.95f;
            }),
            colour (lfoColour, 0x4c), 1.1f);
    // More depth packs in more oscillator cycles: 4 at depth 0, 7 at 0.5. An amplitude of 0.42 of
    // the full height either side of the centre leaves a small margin.
    glow (g, wavePath (a, d.waveform, 4.0f + 6.0f * depthOf (d), c * s.phase, 0.42f), green (0xff), 0x26, 3.0f, 0xe6, 1.3f);
}

void splitWaveView (juce::Graphics& g, Area a, const State& s)
{
    const auto& d = s.voice;
    glow (g, wavePath (a, d.waveform, 4.0f + 6.0f * depthOf (d), s.phase, 0.42f), green (0xff), 0x24, 3.0f, 0xe0, 1.2f);
    const auto columns = juce::jmax (1, (int) a.getWidth());
    // The LFO swings about the centre line here, so its 0 to 1 is stretched to -1 to 1 below. The
    // floor of 0.4 keeps it from flattening at low depth.
    const auto reach = juce::jmax (clampedDepthOf (d), 0.4f);
    const auto lfo = trace (
        a.getX(), a.getWidth(), columns, [&] (int i) {
            const auto q = wrap ((2.0f * (float) i / (float) columns + s.phase) * 2.0f, 2.0f);
            return a.getCentreY() - (lfoValue (d.lfoWave, q) - 0.5f) * 2.0f * reach * a.getHeight() * 0.4f;
        },
        d.lfoWave == 3);
    glow (g, lfo, juce::Colour (splitLfoColour), 0x29, 3.0f, 0xf2, 1.5f);
}

void classicView (juce::Graphics& g, Area a, const State& s)
{
    // The trim below takes 4 pixels off the width, so a narrower area would leave nothing to draw
    // in.
    if (a.getWidth() < 5.0f)
        return;
    const auto& d = s.voice;
    const auto inner = a.withTrimmedLeft (2.0f).withTrimmedRight (2.0f);
    const auto columns = juce::jmax (1, (int) inner.getWidth());
    const auto c = juce::jlimit (1.0f, 3.0f, d.modRate * 0.3f + 0.5f);
    stroke (g, trace (
                   inner.getX(), inner.getWidth(), columns, [&] (int i) {
                       const auto q = wrap ((c * s.phase + c * (float) i / (float) columns) * 2.0f, 2.0f);
                       return a.getBottom() - 3.0f - juce::jmax (depthOf (d), 0.15f) * lfoValue (d.lfoWave, q) * a.getHeight() * 0.85f;
                   },
                   d.lfoWave == 3),
            colour (lfoColour, 0x4c), 1.2f);
    // Oscillator cycles across the screen, within 3 to 8: a rate of 5 shows 4.
    const auto k = juce::jlimit (3.0f, 8.0f, d.modRate * 0.4f + 2.0f);
    // Bit 4 is the amplitude target. With it set, the second half of each drawn cycle shrinks to a
    // fifth.
    const auto chopped = (d.modDestFlags & 4) != 0;
    glow (g, trace (inner.getX(), inner.getWidth(), columns, [&] (int i) {
              const auto p = wrap ((float) i / (float) columns * k + k * s.phase, 1.0f);
              const auto v = waveValue (d.waveform, p) * (chopped && p >= 0.5f ? 0.2f : 1.0f);
              return a.getCentreY() - v * depthOf (d) * a.getHeight() * 0.42f;
          }),
          green (0xff), 0x1f, 3.5f, 0xbf, 1.2f);
}

void ladderView (juce::Graphics& g, Area a, const State& s)
{
    const auto& d = s.voice;
    // The frequency as a MIDI note number, where 440 Hz is 69 and 12 steps make an octave. The 20
    // Hz floor keeps the logarithm finite.
    const auto base = 12.0f * std::log2 (juce::jmax (d.pitchHz, 20.0f) / 440.0f) + 69.0f;
    const auto span = juce::jmax (d.modDepth, 1.0f);
    const auto range = ladderRange (d.pitchHz, d.modDepth);
    const auto scale = (float) juce::jmax (range.highest - range.lowest, 2);
    // Puts the lowest row on the bottom edge and the highest on the top; `scale` is at least 2, so
    // the division is always defined.
    auto yOf = [&] (float note) { return a.getBottom() - (note - (float) range.lowest) / scale * a.getHeight(); };

    g.setFont (makeUiFont (7.5f, false));
    for (auto n = range.lowest; n <= range.highest; ++n)
    {
        const auto y = yOf ((float) n);
        // In MIDI numbering C is a multiple of 12 and A lies 9 above it. ladderRange() never goes
        // below row 14, so the remainders are not negative.
        const auto isC = n % 12 == 0, isA = n % 12 == 9;
        g.setColour (juce::Colour (noteLine).withAlpha (isC ? 0.28f : 0.1f));
        g.fillRect (Area (a.getX(), y, a.getWidth(), 1.0f));
        if (isC || isA)
        {
            g.setColour (colour (lfoColour, 0x8c));
            g.drawText (sirenNoteName (n), Area (a.getX() + 2, y - 5, 30, 10), juce::Justification::centredLeft, false);
        }
    }
    g.setColour (green (0x4c));
    // Marks the two ends of the sweep: a history value of 0 lies on the lower line and 1 on the
    // upper.
    for (const auto note : { base, base + span })
        g.fillRect (Area (a.getX(), yOf (note), a.getWidth(), 1.0f));

    juce::Path pitch;
    // The oldest point is at the left edge and the newest at the right, where the marker goes.
    for (int i = 0; i < historySize; ++i)
    {
        const juce::Point<float> pt (a.getX() + (float) i / (historySize - 1) * a.getWidth(), yOf (base + s.pitch[(size_t) i] * span));
        if (i == 0)
            pitch.startNewSubPath (pt);
        else
            pitch.lineTo (pt);
    }
    glow (g, pitch, green (0xff), 0x26, 3.0f, 0xf2, 1.6f);
    const auto newest = base + s.pitch[historySize - 1] * span;
    const auto y = yOf (newest);
    nowMarker (g, a, y, a.getRight(), 10.0f, 6.0f);
    g.setFont (makeUiFont (9.0f, true));
    g.setColour (green (0xe6));
    g.drawText (sirenNoteName ((int) juce::jlimit (0.0f, 127.0f, std::round (newest))), Area (a.getRight() - 34, y - 12, 32, 10),
                juce::Justification::centredRight, false);
}

// Silent: three still cycles of the wave over two of the LFO.
void wavePreview (juce::Graphics& g, Area a, const SirenDisplayValues& d)
{
    // At least 8 columns, however narrow the area.
    const auto columns = juce::jmax (8, (int) a.getWidth());
    const auto reach = juce::jmax (clampedDepthOf (d), 0.15f);
    stroke (g, trace (a.getX(), a.getWidth(), columns, [&] (int i) {
                return a.getBottom() - reach * lfoValue (d.lfoWave, wrap (4.0f * (float) i / (float) columns, 2.0f)) * a.getHeight() * 0.9f;
            }),
            colour (lfoColour, 0x40), 1.0f);
    glow (g, trace (a.getX(), a.getWidth(), columns, [&] (int i) {
              return a.getCentreY() - waveValue (d.waveform, wrap (3.0f * (float) i / (float) columns, 1.0f)) * a.getHeight() * 0.4f;
          }),
          green (0xff), 0x26, 3.0f, 0xe6, 1.4f);
}

// Silent: two still cycles of the LFO's shape.
void lfoPreview (juce::Graphics& g, Area a, const SirenDisplayValues& d)
{
    const auto columns = juce::jmax (8, (int) a.getWidth());
    // As in pitchView(), the depth sets the height only when pitch is modulated, here with a floor
    // of 0.3.
    const auto scale = targetsOf (d).pitch ? juce::jmax (clampedDepthOf (d), 0.3f) : 1.0f;
    const auto shape = trace (
        a.getX(), a.getWidth(), columns, [&] (int i) {
            return a.getBottom() - lfoValue (d.lfoWave, wrap (4.0f * (float) i / (float) columns, 2.0f)) * scale * a.getHeight();
        },
        d.lfoWave == 3);
    stroke (g, shape, colour (lfoColour, 0x4c), 1.1f);
    stroke (g, shape, green (0x8c), 1.5f);
}

void splitView (juce::Graphics& g, Area r, const State& s)
{
    // The wave gets the top 30 percent less 2 pixels, and a 4 pixel gap holds the dividing line.
    // In an area 100 high the wave ends at 28, the line is at 30 and the pitch view starts at 32.
    const auto top = r.withHeight (juce::jmax (0.0f, 0.3f * r.getHeight() - 2.0f));
    splitWaveView (g, top, s);
    pitchView (g, r.withTop (top.getBottom() + 4.0f), s, false);
    g.setColour (juce::Colour (noteLine).withAlpha (0.25f));
    g.fillRect (Area (r.getX(), top.getBottom() + 2.0f, r.getWidth(), 1.0f));
    g.setColour (juce::Colour (dotCore).withAlpha (0.16f));
    g.fillRect (Area (r.getRight() - 1.0f, r.getY(), 1.0f, r.getHeight()));
}
}   // namespace

// One oscillator cycle for `p` in 0 to 1, giving -1 to 1. Callers wrap `p` first, as the
// straight-line shapes would run out of range beyond it. The triangle starts at -1 and peaks at
// 0.5; an unknown shape is drawn as a sine.
float waveValue (int shape, float p) noexcept
{
    switch (shape)
    {
        case 1: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
        case 2: return 2.0f * p - 1.0f;
        case 3: return p < 0.5f ? 1.0f : -1.0f;
        default: return std::sin (twoPi * p);
    }
}

float lfoValue (int shape, float q) noexcept
{
    switch (shape)
    {
        case 1: return q < 1.0f ? q : 2.0f - q;
        case 2: return q / 2.0f;
        case 3: return q < 1.0f ? 1.0f : 0.0f;
        default: return std::sin (juce::MathConstants<float>::pi * q) * 0.5f + 0.5f;
    }
}

void sample (History& pitch, History& level, bool& lastGate, const SirenDisplayValues& d) noexcept
{
    // Only the moment the gate opens clears the histories, so a new note does not trail the last
    // one's curve.
    if (d.gateOpen && ! lastGate)
    {
        pitch.fill (0.0f);
        level.fill (1.0f);
    }
    // Stored before the early return, so that a gate closing in silence is noticed and the next
    // opening counts as new.
    lastGate = d.gateOpen;
    // Silence adds no points, so the histories stand still.
    if (! d.sounding)
        return;
    const auto base = juce::jmax (d.pitchHz, 20.0f);
    const auto top = base * std::exp2 (d.modDepth / 12.0f);
    // Where the frequency lies between the base and the top of the sweep, measured in Hz: with
    // base 100 and depth 12 the top is 200, and 150 gives 0.5. With hardly any sweep the divisor
    // would be near zero, so the position is 0.
    const auto position = top > base + 0.5f ? juce::jlimit (0.0f, 1.0f, (d.frequencyHz - base) / (top - base)) : 0.0f;
    // Moves every value one place towards the front; the oldest lands at the back, where the new
    // one overwrites it.
    std::rotate (pitch.begin(), pitch.begin() + 1, pitch.end());
    std::rotate (level.begin(), level.begin() + 1, level.end());
    pitch.back() = position;
    level.back() = juce::jlimit (0.0f, 1.0f, d.level);
}

LadderRange ladderRange (float pitchHz, float modDepth) noexcept
{
    // jlimit would let a NaN through, and casting that to int below is undefined, so values that
    // are not finite get a fixed fallback instead.
    const auto safePitch = std::isfinite (pitchHz) ? juce::jlimit (20.0f, 16000.0f, pitchHz) : 280.0f;
    const auto safeDepth = std::isfinite (modDepth) ? juce::jlimit (0.0f, 48.0f, modDepth) : 24.0f;
    const auto base = 12.0f * std::log2 (safePitch / 440.0f) + 69.0f;
    // One spare row below the base note and one above the top, so 280 Hz with depth 24 gives rows
    // 60 to 87.
    const auto lowest = (int) std::floor (base) - 1;
    const auto highest = (int) std::ceil (base + juce::jmax (safeDepth, 1.0f)) + 1;
    return { lowest, juce::jmin (highest, lowest + maxLadderRows - 1) };
}

// Needs no State, so the picture depends on the rectangle alone.
void paintGraticule (juce::Graphics& g, juce::Rectangle<int> screen)
{
    if (screen.getWidth() <= 20)
        return;
    const auto s = screen.toFloat();
    g.setColour (juce::Colour (0xff050805u));
    g.fillRoundedRectangle (s, 3.0f);
    g.setColour (juce::Colour (0xff1a1208u).withAlpha (0.8f));
    g.drawRoundedRectangle (s.reduced (0.5f), 3.0f, 0.8f);
    g.setColour (juce::Colour (0xff001a00u).withAlpha (0.3f));
    g.fillRoundedRectangle (s.reduced (1.0f), 2.5f);
    const auto inner = s.reduced (2.0f);
    auto line = [&] (float alpha, Area r) {
        g.setColour (juce::Colour (gridGreen).withAlpha (alpha));
        g.fillRect (r);
    };
    // Positions are rounded down to whole units, so that one-pixel lines do not blur across two.
    line (0.18f, Area (inner.getX(), std::floor (inner.getCentreY()), inner.getWidth(), 1.0f));
    for (const auto f : { 0.25f, 0.75f })
        line (0.08f, Area (inner.getX(), std::floor (s.getY() + f * s.getHeight()), inner.getWidth(), 1.0f));
    // Five uprights at sixths of the width; the third is the centre line and drawn stronger.
    for (int k = 1; k <= 5; ++k)
        line (k == 3 ? 0.18f : 0.08f, Area (std::floor (s.getX() + (float) k / 6.0f * s.getWidth()), inner.getY(), 1.0f, inner.getHeight()));
}

void paintScreen (juce::Graphics& g, juce::Rectangle<int> screen, const State& s)
{
    paintGraticule (g, screen);
    paintViews (g, screen, s);
}

void paintViews (juce::Graphics& g, juce::Rectangle<int> screen, const State& s)
{
    // The same limit as in paintGraticule(), so grid and views vanish together on a tiny screen.
    if (screen.getWidth() <= 20)
        return;
    const auto f = screen.toFloat();
    const auto sounding = f.reduced (2.0f, 4.0f), silent = f.reduced (6.0f, 5.0f);
    const auto ladderOrPitch = s.mode == 5 || s.mode == 0;
    if (! s.voice.sounding)
    {
        // The previews use neither phase nor history, so a silent screen does not move. Mode 2
        // keeps its wave in the top strip, about where splitView() draws it once sound starts.
        if (ladderOrPitch)
            lfoPreview (g, silent, s.voice);
        else if (s.mode == 2)
            wavePreview (g, silent.withHeight (juce::jmax (0.0f, juce::jmin (silent.getHeight(), 0.3f * silent.getHeight() - 2.0f))), s.voice);
        else
            wavePreview (g, silent, s.voice);
        return;
    }
    // Modes 2 and 3, and any unknown number, get the split view.
    switch (s.mode)
    {
        case 0: pitchView (g, sounding, s, true); break;
        case 1: scrollingView (g, sounding, s); break;
        case 4: classicView (g, sounding, s); break;
        case 5: ladderView (g, sounding, s); break;
        default: splitView (g, sounding, s); break;
    }
}
}   // namespace SirenScope
