// The waveform display's detail cache: the coloured waveform of the view window,
// one column per pixel on a grid of columns fixed in time. While the view moves
// the picture scrolls by whole columns and only the columns whose look changed
// are drawn again; it is drawn whole when the size, the zoom, the colours or the
// loudest column in view (which sets the gain) change, or when the view jumps.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"

#include <cmath>

namespace
{
// A span change that moves the last column by less than this is rounding, not a zoom.
constexpr double spanTolerancePixels = 0.01;

juce::Colour lighter (juce::Colour c)
{
    auto f = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) * 0.8f); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

bool sameLook (const ColourBlock& a, const ColourBlock& b) noexcept
{
    return a.peak == b.peak && a.low == b.low && a.mid == b.mid && a.high == b.high;
}
} // namespace

void WaveformDisplay::updateCache (juce::Rectangle<float> detail, const ViewWindow& view)
{
    const auto width = static_cast<int> (detail.getWidth()), height = static_cast<int> (detail.getHeight());
    const auto zoomed = std::abs ((view.start + view.span) - view.start - cacheSpan) / view.span * width > spanTolerancePixels;
    if (cacheStart < 0.0 || ! cacheImage.isValid() || width != cacheWidth || height != cacheHeight || zoomed
        || cacheAppearance != Palette::appearanceStamp())
    {
        renderCache (detail, view);
        return;
    }
    const auto column = static_cast<juce::int64> (std::llround ((view.start - cacheStart) / cacheSpan * cacheWidth));
    const auto columnsOn = column - cacheShift;
    if (columnsOn == 0)
        return;
    if (std::abs (columnsOn) >= cacheWidth)
        renderCache (detail, view);
    else
        scrollCache (static_cast<int> (columnsOn));
}

void WaveformDisplay::renderCache (juce::Rectangle<float> detail, const ViewWindow& view)
{
    cacheWidth = static_cast<int> (detail.getWidth());
    cacheHeight = static_cast<int> (detail.getHeight());
    cacheStart = view.start;
    // The span as the view's end less its start, to the last bit.
    cacheSpan = (view.start + view.span) - view.start;
    cacheShift = 0;
    cacheAppearance = Palette::appearanceStamp();
    cacheImage = juce::Image (juce::Image::ARGB, std::max (1, cacheWidth), std::max (1, cacheHeight), true);
    const auto length = trackLength();
    columns.resize (static_cast<size_t> (cacheWidth));
    columnDrawings.resize (static_cast<size_t> (cacheWidth));
    for (int c = 0; c < cacheWidth; ++c)
        columns[static_cast<size_t> (c)] = measureColumn (c, length);
    smoothColumns();
    cacheGain = columnGain();
    drawCacheColumns();
}

void WaveformDisplay::scrollCache (int columnsOn)
{
    const auto length = trackLength();
    const auto width = static_cast<size_t> (cacheWidth);
    const auto moved = static_cast<size_t> (std::abs (columnsOn));
    cacheShift += columnsOn;
    previousSmoothed = smoothedColumns;
    const auto step = static_cast<std::ptrdiff_t> (moved);
    if (columnsOn > 0)
    {
        std::move (columns.begin() + step, columns.end(), columns.begin());
        std::move (columnDrawings.begin() + step, columnDrawings.end(), columnDrawings.begin());
        for (auto c = width - moved; c < width; ++c)
            columns[c] = measureColumn (static_cast<int> (c), length);
    }
    else
    {
        std::move_backward (columns.begin(), columns.end() - step, columns.end());
        std::move_backward (columnDrawings.begin(), columnDrawings.end() - step, columnDrawings.end());
        for (size_t c = 0; c < moved; ++c)
            columns[c] = measureColumn (static_cast<int> (c), length);
    }
    smoothColumns();
    const auto gain = columnGain();
    if (gain != cacheGain)
    {
        cacheGain = gain;
        cacheImage.clear (cacheImage.getBounds());
        drawCacheColumns();
        return;
    }

    if (columnsOn > 0)
        cacheImage.moveImageSection (0, 0, columnsOn, 0, cacheWidth - columnsOn, cacheHeight);
    else
        cacheImage.moveImageSection (-columnsOn, 0, 0, 0, cacheWidth + columnsOn, cacheHeight);
    scrollPictures (columnsOn);
    // A column's pixels follow from its smoothed block alone: only the new columns
    // and those whose neighbours changed (the two edges) differ.
    changedColumns.clear();
    for (int c = 0; c < cacheWidth; ++c)
    {
        const auto before = c + columnsOn;
        if (before < 0 || before >= cacheWidth
            || ! sameLook (previousSmoothed[static_cast<size_t> (before)], smoothedColumns[static_cast<size_t> (c)]))
            changedColumns.push_back (c);
    }
    for (const auto c : changedColumns)
        cacheImage.clear ({ c, 0, 1, cacheHeight });
    juce::Graphics g (cacheImage);
    for (const auto c : changedColumns)
        drawCacheColumn (g, c);
}

// Column `index` of the view's grid (0 is the view's first column when the cache was drawn whole).
ColourBlock WaveformDisplay::measureColumn (int index, double length) const
{
    const auto column = cacheShift + index;
    const auto t = cacheStart + static_cast<double> (column) / static_cast<double> (cacheWidth) * cacheSpan;
    if (t < 0.0 || t > length || thumbnail == nullptr)
        return {};
    const auto next = cacheStart + static_cast<double> (column + 1) / static_cast<double> (cacheWidth) * cacheSpan;
    float low = 0.0f, high = 0.0f;
    thumbnail->getApproximateMinMax (t, std::max (t + 0.0001, std::min (length, next)), 0, low, high);
    const auto last = static_cast<int> (colourBlocks.size()) - 1;
    auto block = colourBlocks[static_cast<size_t> (juce::jlimit (0, last, static_cast<int> (blocksPerSecond * t)))];
    block.peak = std::min (1.0f, std::max (std::abs (low), std::abs (high)));
    return block;
}

void WaveformDisplay::smoothColumns()
{
    const auto width = cacheWidth;
    smoothedColumns.resize (columns.size());
    for (int c = 0; c < width; ++c)
    {
        ColourBlock sum { 0.0f, 0.0f, 0.0f, 0.0f };
        float count = 0.0f;
        for (int k = std::max (0, c - 1); k <= std::min (width - 1, c + 1); ++k)
        {
            const auto& col = columns[static_cast<size_t> (k)];
            sum.peak += col.peak;
            sum.low += col.low;
            sum.mid += col.mid;
            sum.high += col.high;
            count += 1.0f;
        }
        smoothedColumns[static_cast<size_t> (c)] = { sum.peak / count, sum.low / count, sum.mid / count, sum.high / count };
    }
}

// The view's loudest column fills the height, up to three times louder than the track.
float WaveformDisplay::columnGain() const
{
    float largest = 0.0f;
    for (const auto& col : smoothedColumns)
        largest = std::max (largest, col.peak);
    return largest > 0.05f ? std::min (3.0f, 1.0f / largest) : 1.0f;
}

void WaveformDisplay::drawCacheColumns()
{
    juce::Graphics g (cacheImage);
    for (int c = 0; c < static_cast<int> (smoothedColumns.size()); ++c)
        drawCacheColumn (g, c);
}

void WaveformDisplay::drawCacheColumn (juce::Graphics& g, int column)
{
    // Zero stands for a column never drawn.
    if (++lastDrawing == 0)
        ++lastDrawing;
    columnDrawings[static_cast<size_t> (column)] = lastDrawing;
    const auto centre = static_cast<float> (cacheHeight) / 2.0f;
    const auto& col = smoothedColumns[static_cast<size_t> (column)];
    const auto half = std::min (1.0f, cacheGain * col.peak) * centre * 0.96f;
    if (half < 0.3f)
        return;
    const auto x = static_cast<float> (column);
    const auto colour = applyWaveformMono (colourForBlock (col));
    g.setColour (colour.withMultipliedAlpha (0.18f));
    g.fillRect (x, centre - 1.06f * half, 1.0f, 2.12f * half);
    const auto light = lighter (colour);
    const auto tip = colour.withMultipliedAlpha (140.0f / 255.0f);
    g.setGradientFill (juce::ColourGradient (light, x, centre, tip, x, centre - half, false));
    g.fillRect (x, centre - half, 1.0f, half);
    g.setGradientFill (juce::ColourGradient (light, x, centre, tip, x, centre + half, false));
    g.fillRect (x, centre, 1.0f, half);
}
