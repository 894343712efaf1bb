/*
 * Draws one band's level as a row of segments and animates it only while there is something to
 * show. The owner feeds levels through setInput, which stores the newest one and wakes the timer
 * if the meter is visible and the level is above silence. Each tick turns that input into the
 * displayed level and held peak, repaints if they moved, and stops the timer once all is quiet or
 * the meter is hidden. Painting reads those values and maps them through the decibel scale to
 * segments.
 */
#include "ui/effects/BandMeter.h"

#include "ui/look/SharedPainters.h"
#include "ui/look/VisibleInTree.h"

#include <cmath>

namespace
{
constexpr float bandFloorDb = -48.0f, bandCeilingDb = 6.0f;
constexpr double firstTickSeconds = 1.0 / 60.0;
// Limits on one step: a stall of 250 ms counts as 100 ms, so the meter does not jump, and two
// ticks with the same time still count as 1 ms.
constexpr double shortestTickSeconds = 0.001, longestTickSeconds = 0.1;

constexpr juce::uint32 bandKillRed = 0xffcc2020, bandSoloOrange = 0xffff9800;

// The colour follows the segment's place, not the level. With 20 segments, 0 to 13 are green, 14
// to 16 amber, 17 and 18 orange, and 19 red (18 / 19 is 0.947, just under 0.95).
juce::Colour bandSegmentColour (int k, int n)
{
    const auto p = n > 1 ? static_cast<float> (k) / static_cast<float> (n - 1) : 0.0f;
    if (p > 0.95f) return juce::Colour (0xffdd3030u);
    if (p > 0.88f) return juce::Colour (0xffd06028u);
    if (p > 0.72f) return juce::Colour (0xffcc9020u);
    return juce::Colour (0xff3cb43cu);
}

// The peak has brighter colours and just three zones, so its limits differ from those of the
// segments.
juce::Colour peakColour (int j, int n)
{
    const auto p = n > 1 ? static_cast<float> (j) / static_cast<float> (n - 1) : 0.0f;
    const auto rgb = p > 0.95f ? 0xffff6060u : p > 0.7f ? 0xffff9800u
                                                        : 0xff88ff88u;
    return juce::Colour (rgb).withAlpha (static_cast<juce::uint8> (0xf2));
}
}   // namespace

BandMeter::BandMeter()
{
    // Clicks on the meter go to whatever lies behind it.
    setInterceptsMouseClicks (false, false);
    startTimer (timerIntervalMs);
}

BandMeter::~BandMeter() { stopTimer(); }

int BandMeter::segmentCount (int width)
{
    // A segment and its 1 pixel gap take 8 pixels, and the last one needs no gap, hence the + 1. A
    // width of 163 gives 161 / 8 = 20.1, so 20 segments; a width of 30 gives 4, raised to the
    // minimum of 8.
    const auto iw = static_cast<float> (std::max (width - 3, 0));
    return std::max (8, static_cast<int> ((iw + 1.0f) * 0.125f + 0.5f));
}

float BandMeter::scalePosition (float value)
{
    // Tested before the logarithm, which has no finite result for 0. NaN and infinity count as
    // silence too.
    if (! std::isfinite (value) || value < silentLevel)
        return 0.0f;
    // A level of 1.0 is 0 dB and sits at 48 / 54 = 0.889. Levels above silence but under -48 dB
    // are clamped to 0.
    const auto dB = juce::jlimit (bandFloorDb, bandCeilingDb, 20.0f * std::log10 (value));
    return (dB - bandFloorDb) / (bandCeilingDb - bandFloorDb);
}

int BandMeter::litSegments (float value, int segments)
{
    // Segment k is lit when n * v > k.
    const auto nv = static_cast<float> (segments) * scalePosition (value);
    // Rounding up lights a segment as soon as the level enters it: 1.0 on 20 segments gives 17.8,
    // so 18 are lit. Silence stays at 0.
    return juce::jlimit (0, segments, static_cast<int> (std::ceil (nv)));
}

void BandMeter::setInput (float newLevel)
{
    // Stored even when the timer is not started, so a running or later tick works from the newest
    // level.
    input = newLevel;
    // Hidden (the compact player covers the face), it stays at rest: the
    // crossover panel's next tick after the face returns starts it.
    if (! isTimerRunning() && std::isfinite (newLevel) && newLevel >= silentLevel && isVisibleInTree (*this))
    {
        lastTimeMs = 0.0;   // the first step after a rest is one frame long
        startTimer (timerIntervalMs);
    }
}

void BandMeter::timerCallback()
{
    // Hidden: nothing to show. It rests at silence, so what shows when the face
    // returns is the level its panel feeds it then.
    if (! isVisibleInTree (*this))
    {
        level = peak = peakHoldSeconds = 0.0f;
        stopTimer();
        return;
    }
    const auto now = getFrameClock().nowMs();
    // A zero lastTimeMs marks the first step, which has no earlier time to subtract and counts as
    // 1/60 s.
    auto dt = lastTimeMs > 0.0 ? (now - lastTimeMs) / 1000.0 : firstTickSeconds;
    lastTimeMs = now;
    dt = juce::jlimit (shortestTickSeconds, longestTickSeconds, dt);
    const bool moved = applyMeterBallisticsWithPeak (level, peak, peakHoldSeconds, input, static_cast<float> (dt));
    // The stop test below is written as "not at or above silence" so that a NaN input also lets
    // the timer stop. The peak need not reach 0, since paint leaves it out at visiblePeak or
    // under.
    if (moved)
        repaint();
    // Silent and at rest: nothing here can move until a level comes.
    else if (! (input >= silentLevel) && level < silentLevel && peak <= visiblePeak)
        stopTimer();
}

void BandMeter::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    if (w < 4.0f || h < 4.0f)
        return;
    paintFrame (g, w, h);
    paintSegments (g, std::max (w - 3.0f, 0.0f), std::max (h - 3.0f, 0.0f));
}

void BandMeter::paintFrame (juce::Graphics& g, float w, float h) const
{
    if (killed || soloed)
    {
        g.setColour (killed ? juce::Colour (bandKillRed).withAlpha (static_cast<juce::uint8> (0x40))
                            : juce::Colour (bandSoloOrange).withAlpha (static_cast<juce::uint8> (0x4c)));
        g.fillRoundedRectangle (-2.0f, -2.0f, w + 4.0f, h + 4.0f, 4.0f);
    }
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (juce::Colour (0xff2a2520u).withAlpha (static_cast<juce::uint8> (0x99)));
    g.drawLine (2.0f, 0.5f, w - 2.0f, 0.5f, 0.5f);
    g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0xcc)));
    g.drawLine (2.0f, h - 0.5f, w - 2.0f, h - 0.5f, 0.5f);

    const juce::Rectangle<float> well (1.5f, 1.5f, std::max (w - 3.0f, 0.0f), std::max (h - 3.0f, 0.0f));
    g.setColour (juce::Colour (0xff020604u));
    g.fillRoundedRectangle (well, 1.5f);
    // Solo is tested first here, so a band with both flags set gets the orange edge.
    const auto edge = soloed ? bandSoloOrange : killed ? bandKillRed
                                                       : 0xffef8c20u;
    g.setColour (juce::Colour (edge).withAlpha (static_cast<juce::uint8> (0x2e)));
    g.drawRoundedRectangle (well, 1.5f, 0.5f);
}

void BandMeter::paintSegments (juce::Graphics& g, float iw, float ih) const
{
    // The count is taken from the full width because segmentCount subtracts the 3 pixel frame
    // itself.
    const auto n = segmentCount (getWidth());
    // The gaps are taken off first: 160 inner pixels and 20 segments leave (160 - 19) / 20 = 7.05
    // each. On a very narrow meter this reaches 0 or less, so the drawn width is held at 1.
    const auto s = (iw - static_cast<float> (n - 1)) / static_cast<float> (n);
    const auto segmentHeight = std::max (ih - 1.0f, 1.0f);
    auto segment = [&] (int k) {
        return juce::Rectangle<float> (1.5f + static_cast<float> (k) * (s + 1.0f), 2.0f, std::max (s, 1.0f), segmentHeight);
    };

    const auto lit = litSegments (level, n);
    for (int k = 0; k < n; ++k)
    {
        if (k < lit)
        {
            paintMeterBar (g, segment (k), bandSegmentColour (k, n));
        }
        else
        {
            g.setColour (juce::Colour (0xff12100bu));
            g.fillRect (segment (k));
        }
    }

    if (peak > visiblePeak)
    {
        // Rounded down to the segment the peak lies in. A full-scale peak would give n, one past
        // the end, so it is limited to n - 1.
        const auto j = juce::jlimit (0, n - 1, static_cast<int> (static_cast<float> (n) * scalePosition (peak)));
        g.setColour (peakColour (j, n));
        g.fillRect (segment (j));
    }
}
