/*
 * Shows two channels as stacks of coloured segments with peak markers and a dB scale between them.
 * setLevels stores targets in atomics, and the timer moves the displayed levels and peaks towards
 * them. Each tick then works out which segments that makes visible and repaints just the ones that
 * changed, while paint derives the same segments from the same levels. The timer stops itself when
 * the meter is hidden or has fallen silent, and an audible level starts it again. Geometry is
 * recomputed from the current size wherever it is needed.
 */
#include "ui/look/VUMeter.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/VisibleInTree.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
constexpr int timerMs = 16;
constexpr int maxSegments = 40;
constexpr float floorDb = -48.0f;
constexpr float ceilingDb = 6.0f;
constexpr float scaleSpanDb = ceilingDb - floorDb;
// About -88 dB. It lies below the point where the ballistics snap a level to zero, so a finished
// fall counts as inaudible.
constexpr float audibleLevel = 0.00004f;
constexpr float peakVisible = 0.0001f;

// u runs from 0 at the bottom segment to 1 at the top. With 40 segments, 0 to 28 are green, 29 to
// 34 amber, 35 to 37 orange and 38 to 39 red.
juce::Colour zoneColour (float u)
{
    if (u > 0.95f) return juce::Colour (0xffdd3030u);
    if (u > 0.88f) return juce::Colour (0xffd06028u);
    if (u > 0.72f) return juce::Colour (0xffcc9020u);
    return juce::Colour (0xff3cb43cu);
}
}   // namespace

VUMeter::VUMeter (FrameClock& clock) : FrameTimer (clock) { startTimer (timerMs); }

VUMeter::~VUMeter() { stopTimer(); }

void VUMeter::setLevels (float left, float right)
{
    targetLeft.store (left, std::memory_order_relaxed);
    targetRight.store (right, std::memory_order_relaxed);
    // Quiet values are stored but do not wake a resting meter, so a steady feed of silence costs
    // no ticks.
    if (! isTimerRunning() && (audible (left) || audible (right)))
    {
        lastTickMs = 0.0;   // the first step after a rest is one frame long
        startTimer (timerMs);
    }
}

bool VUMeter::audible (float level) noexcept { return std::isfinite (level) && level > audibleLevel; }

bool VUMeter::advance (double nowMs)
{
    // Zero marks that there was no earlier tick.
    auto dt = lastTickMs > 0.0 ? (nowMs - lastTickMs) / 1000.0 : 1.0 / 60.0;
    lastTickMs = nowMs;
    // Limits one step to between 1 and 100 ms: after a stall of 2 s the meter falls as if 100 ms
    // had passed, rather than dropping at once.
    dt = juce::jlimit (0.001, 0.1, std::isfinite (dt) ? dt : 0.1);
    const auto step = static_cast<float> (dt);
    // Both channels are stepped before the results are combined, so movement on the left never
    // skips the right.
    const auto left = applyMeterBallisticsWithPeak (levelLeft, peakLeft, holdLeft,
                                                    targetLeft.load (std::memory_order_relaxed), step);
    const auto right = applyMeterBallisticsWithPeak (levelRight, peakRight, holdRight,
                                                     targetRight.load (std::memory_order_relaxed), step);
    return left || right;
}

void VUMeter::timerCallback()
{
    // Hidden (the compact player covers the face): nothing to show. It rests at
    // silence, so what shows when it returns is what its owner feeds it then.
    if (! isVisibleInTree (*this))
    {
        // The targets are left as they are. If audible levels keep coming while hidden, setLevels
        // restarts the timer and the next tick brings the meter back to rest here.
        levelLeft = levelRight = peakLeft = peakRight = holdLeft = holdRight = 0.0f;
        shownLeft = shownRight = {};
        stopTimer();
        return;
    }
    advance (getFrameClock().nowMs());
    // What the segments show is compared, not how far the levels moved: the
    // last steps of a fall are tiny, and the segment they put out must go dark.
    const auto geo = computeGeometry (getWidth(), getHeight(), segmentHeight);
    if (geo.valid)
    {
        repaintChanges (geo, geo.leftBarX, shownLeft, shownFor (levelLeft, peakLeft, geo.segments));
        repaintChanges (geo, geo.rightBarX, shownRight, shownFor (levelRight, peakRight, geo.segments));
    }
    // Everything fallen to silence and nothing coming: nothing on the meter can move.
    const bool silent = ! audible (targetLeft.load (std::memory_order_relaxed))
                        && ! audible (targetRight.load (std::memory_order_relaxed));
    // Checked after the repaints above, so the last segments to go dark have been requested before
    // the ticks end. Targets are checked as well, since a loud one still needs the timer.
    if (silent && ! audible (levelLeft) && ! audible (levelRight) && peakLeft <= peakVisible && peakRight <= peakVisible)
        stopTimer();
}

// A new size is painted whole.
void VUMeter::resized()
{
    shownLeft = shownRight = {};
    repaint();
}

VUMeter::Shown VUMeter::shownFor (float level, float peak, int segments)
{
    Shown shown;
    shown.segments = segments;
    // Rounded up to match paintChannel, which lights segment j while the level is above j: 12.3
    // lights segments 0 to 12, which is 13.
    shown.lit = juce::jlimit (0, segments, static_cast<int> (std::ceil (litSegments (level, segments))));
    // Rounded down, as in paintChannel, to the index of the segment holding the peak. The two must
    // agree, or the wrong segment is repainted.
    if (peak > peakVisible)
        shown.peak = juce::jlimit (0, segments - 1, static_cast<int> (litSegments (peak, segments)));
    return shown;
}

void VUMeter::repaintChanges (const Geometry& geo, float barX, Shown& shown, const Shown& now)
{
    // Another segment count moves and resizes the segments, so the old indices no longer name the
    // same places.
    if (shown.segments != now.segments)
    {
        repaint();
        shown = now;
        return;
    }
    // Joining the first and last segment covers those between, as they form one column. Rounding
    // outwards takes in pixels that are only partly covered.
    auto repaintSegments = [&] (int from, int to) {   // segments from..to - 1
        if (from < to)
            repaint (geo.segment (barX, to - 1).getUnion (geo.segment (barX, from)).getSmallestIntegerContainer());
    };
    // Only the difference changes: going from 10 lit to 13 repaints segments 10, 11 and 12.
    repaintSegments (std::min (shown.lit, now.lit), std::max (shown.lit, now.lit));
    if (shown.peak != now.peak)
    {
        // The marker's old place must be repainted along with the new one, or it would leave a
        // trace. A negative index stands for no marker.
        for (const auto k : { shown.peak, now.peak })
            if (k >= 0)
                repaintSegments (k, k + 1);
    }
    shown = now;
}

juce::Rectangle<float> VUMeter::Geometry::segment (float barX, int index) const
{
    // Index 0 is at the bottom, with a one-pixel gap per segment. For a height of 200 and 40
    // segments the pitch is 3.9, so segment 0 starts at y = 193.1 and segment 39 at 2.
    const auto y = innerHeight + 2.0f - static_cast<float> (index + 1) * (segmentPitch + 1.0f);
    return { barX + 1.0f, y, std::max (0.0f, barWidth - 2.0f), segmentPitch };
}

VUMeter::Geometry VUMeter::computeGeometry (int width, int height, float wantedSegmentHeight)
{
    Geometry geo;
    if (width <= 3 || height <= 19)
        return geo;
    geo.innerHeight = static_cast<float> (std::max (height - 4, 0));
    geo.innerWidth = static_cast<float> (std::max (width - 4, 0));
    // Together with the check above, this needs a meter at least 6 wide and 24 high. Callers test
    // valid before using the rest.
    if (geo.innerWidth < 2.0f || geo.innerHeight < 20.0f)
        return geo;
    geo.valid = true;
    geo.scaleWidth = juce::jlimit (24.0f, 30.0f, 0.38f * geo.innerWidth);
    // A width of 44 gives bars 7 wide at x = 2 and 35, with a scale 24 wide at 10 between them.
    geo.barWidth = juce::jlimit (3.0f, 9.0f, (geo.innerWidth - geo.scaleWidth) / 2.0f - 1.0f);
    geo.leftBarX = 2.0f;
    geo.rightBarX = geo.innerWidth + 2.0f - geo.barWidth;
    geo.scaleX = geo.barWidth + 3.0f;
    geo.segments = maxSegments;
    // A NaN height fails the comparison and keeps the full count. A wanted height of 7 in an inner
    // height of 196 gives 28 segments.
    if (wantedSegmentHeight > 0.5f && std::isfinite (wantedSegmentHeight))
        geo.segments = juce::jlimit (4, maxSegments, static_cast<int> (std::min (geo.innerHeight / wantedSegmentHeight, 1000.0f)));
    const auto n = static_cast<float> (geo.segments);
    // Segments and their gaps fill the inner height exactly, unless the one-pixel minimum applies.
    geo.segmentPitch = std::max ((geo.innerHeight - n) / n, 1.0f);
    return geo;
}

// Gives a fractional count, linear in dB between the floor and the ceiling. A level of 1.0 is 0
// dB, 48 of the 54 dB span, so 40 segments give about 35.6.
float VUMeter::litSegments (float level, int segments)
{
    // Keeps zero, negative and non-finite values away from the logarithm.
    if (! std::isfinite (level) || level < audibleLevel)
        return 0.0f;
    const auto dB = std::max (-100.0f, 20.0f * std::log10 (level));
    return std::max (0.0f, (juce::jlimit (floorDb, ceilingDb, dB) - floorDb) * static_cast<float> (segments) / scaleSpanDb);
}

void VUMeter::paint (juce::Graphics& g)
{
    const auto geo = computeGeometry (getWidth(), getHeight(), segmentHeight);
    if (! geo.valid)
        return;
    paintChannel (g, geo, geo.leftBarX, levelLeft, peakLeft);
    paintChannel (g, geo, geo.rightBarX, levelRight, peakRight);
    // The scale's marks and numbers stand still: a frame that repainted segments leaves them.
    if (g.clipRegionIntersects (juce::Rectangle<float> (geo.scaleX - 4.0f, 0.0f, geo.scaleWidth + 8.0f,
                                                        static_cast<float> (getHeight()))
                                    .getSmallestIntegerContainer()))
        paintScale (g, geo);
}

void VUMeter::paintChannel (juce::Graphics& g, const Geometry& geo, float barX, float level, float peak) const
{
    const juce::Rectangle<float> well (barX, 2.0f, geo.barWidth, geo.innerHeight);
    if (! g.clipRegionIntersects (well.getSmallestIntegerContainer()))
        return;
    g.setColour (juce::Colour (0xff020604u));
    g.fillRoundedRectangle (well, 2.0f);
    const auto n = geo.segments;
    const auto lit = litSegments (level, n);
    for (int j = 0; j < n; ++j)
    {
        const auto area = geo.segment (barX, j);
        // Rows outside the clip are skipped, so a small repaint pays only for the segments it
        // touches.
        if (! g.clipRegionIntersects (area.getSmallestIntegerContainer()))
            continue;
        if (lit > static_cast<float> (j))
        {
            // The count is at least 4, so this never divides by zero.
            paintMeterBar (g, area, zoneColour (static_cast<float> (j) / static_cast<float> (n - 1)));
        }
        else
        {
            g.setColour (juce::Colour (0xff12100bu));
            g.fillRect (area);
        }
    }
    // Drawn after the segments so the marker lies over its own, slightly translucent.
    if (peak > peakVisible)
    {
        const auto k = juce::jlimit (0, n - 1, static_cast<int> (litSegments (peak, n)));
        const auto u = static_cast<float> (k) / static_cast<float> (n - 1);
        const auto colour = u > 0.95f   ? juce::Colour (0xffcc2020u)
                            : u > 0.72f ? juce::Colour (0xffeebb44u)
                                        : juce::Colour (Palette::getColour (Palette::green));
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xd9)));
        g.fillRect (geo.segment (barX, k));
    }
}

void VUMeter::paintScale (juce::Graphics& g, const Geometry& geo) const
{
    static constexpr int marksDb[] = { 0, -6, -12, -18, -24, -36, -48 };
    const auto n = static_cast<float> (geo.segments);
    const auto q = geo.segmentPitch;
    g.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 8.0f, juce::Font::bold));
    for (const auto dB : marksDb)
    {
        // Uses the same dB mapping as litSegments, so the marks follow the bars; change both
        // together. The last term moves the mark half a segment up.
        const auto y = geo.innerHeight + 2.0f - (q + 1.0f) * ((static_cast<float> (dB) - floorDb) * n / scaleSpanDb) - q / 2.0f;
        // Cut to a whole pixel so the one-pixel ticks stay sharp.
        const auto yi = static_cast<float> (static_cast<int> (y));
        g.setColour (juce::Colour (0x8cbbbbbbu));
        g.fillRect (geo.scaleX, yi, 2.5f, 1.0f);
        g.fillRect (geo.scaleX + geo.scaleWidth - 2.5f, yi, 2.5f, 1.0f);
        g.setColour (readableOn (juce::Colour (0xd1aaaaaau), juce::Colour (Palette::getColour (Palette::bg))));
        // The box is 11 high and starts 5 above the tick, which centres the number on it.
        g.drawText (juce::String (dB), static_cast<int> (geo.scaleX) - 3, static_cast<int> (y) - 5,
                    static_cast<int> (geo.scaleWidth) + 6, 11, juce::Justification::centred, false);
    }
}
