// The waveform display's detail cache: the coloured waveform of the view window,
// one column per pixel on a grid of columns fixed in time. While the view moves
// the columns slide along a picture twice the view's width, and only the columns
// whose look changed are drawn; it is drawn whole when the size, the zoom, the
// colours or the loudest column in view (which sets the gain) change, or when
// the view jumps.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"
#include "ui/look/WaveformCacheColumn.h"

#include <cmath>

namespace
{
// A span change that moves the last column by less than this is rounding, not a zoom.
constexpr double spanTolerancePixels = 0.01;

bool sameLook (const ColourBlock& a, const ColourBlock& b) noexcept
{
    return a.peak == b.peak && a.low == b.low && a.mid == b.mid && a.high == b.high;
}

void clearColumn (const juce::Image::BitmapData& picture, int x)
{
    for (int y = 0; y < picture.height; ++y)
        reinterpret_cast<juce::PixelARGB*> (picture.getPixelPointer (x, y))->setARGB (0, 0, 0, 0);
}
}   // namespace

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
    cacheOrigin = 0;
    cacheAppearance = Palette::appearanceStamp();
    cacheImage = juce::Image (juce::Image::ARGB, 2 * std::max (1, cacheWidth), std::max (1, cacheHeight), true);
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
    const auto step = static_cast<std::ptrdiff_t> (moved);
    // The columns whose smoothing reaches a new column or the edge, first to last.
    size_t first = 0, last = 0, edge = 0;
    if (columnsOn > 0)
    {
        for (auto* kept : { &columns, &smoothedColumns })
            std::move (kept->begin() + step, kept->end(), kept->begin());
        std::move (columnDrawings.begin() + step, columnDrawings.end(), columnDrawings.begin());
        for (auto c = width - moved; c < width; ++c)
            columns[c] = measureColumn (static_cast<int> (c), length);
        first = width - std::min (width, moved + 1);
        last = width - 1;
        edge = 0;
    }
    else
    {
        for (auto* kept : { &columns, &smoothedColumns })
            std::move_backward (kept->begin(), kept->end() - step, kept->end());
        std::move_backward (columnDrawings.begin(), columnDrawings.end() - step, columnDrawings.end());
        for (size_t c = 0; c < moved; ++c)
            columns[c] = measureColumn (static_cast<int> (c), length);
        first = 0;
        last = std::min (width - 1, moved);
        edge = width - 1;
    }
    // A column's pixels follow from its smoothed block alone: only the new columns
    // and those whose neighbours changed (by the new ones and at the edges) differ.
    changedColumns.clear();
    const auto smoothAgain = [&] (size_t c) {
        const auto smoothed = smoothedColumn (static_cast<int> (c));
        const auto isNew = columnsOn > 0 ? c >= width - moved : c < moved;
        if (isNew || ! sameLook (smoothed, smoothedColumns[c]))
            changedColumns.push_back (static_cast<int> (c));
        smoothedColumns[c] = smoothed;
    };
    if (edge < first || edge > last)
        smoothAgain (edge);
    for (auto c = first; c <= last; ++c)
        smoothAgain (c);
    const auto gain = columnGain();
    if (gain != cacheGain)
    {
        cacheGain = gain;
        cacheOrigin = 0;
        cacheImage.clear (cacheImage.getBounds());
        drawCacheColumns();
        return;
    }

    slideCache (columnsOn);
    const juce::Image::BitmapData pixels (cacheImage, juce::Image::BitmapData::readWrite);
    for (const auto c : changedColumns)
    {
        clearColumn (pixels, cacheOrigin + c);
        drawCacheColumn (pixels, c);
    }
}

// The view's columns stand at cacheOrigin.. of the cache's picture and of the
// detail's pictures (WaveformDisplayDetail.cpp), which are twice as wide: a
// scroll moves the origin, and the pixels only when the columns would leave the
// picture, to its other end, once in about a view's width of columns.
void WaveformDisplay::slideCache (int columnsOn)
{
    const auto room = cacheImage.getWidth() - cacheWidth;
    const auto slid = cacheOrigin + columnsOn;
    const auto picturesFollow = scrollPictures (columnsOn);
    if (slid >= 0 && slid <= room)
    {
        cacheOrigin = slid;
        return;
    }
    // The columns kept, in the view's new columns; they go to the end the view moves away from.
    const auto first = std::max (0, -columnsOn), end = std::min (cacheWidth, cacheWidth - columnsOn);
    const auto origin = columnsOn > 0 ? 0 : room;
    juce::Image* const moving[] = { &cacheImage, &playedPicture, &comingPicture };
    for (auto i = 0; i < (picturesFollow ? 3 : 1); ++i)
        moving[i]->moveImageSection (origin + first, 0, cacheOrigin + columnsOn + first, 0, end - first, moving[i]->getHeight());
    cacheOrigin = origin;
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
    smoothedColumns.resize (columns.size());
    for (int c = 0; c < cacheWidth; ++c)
        smoothedColumns[static_cast<size_t> (c)] = smoothedColumn (c);
}

// The mean of column c and its neighbours in the view.
ColourBlock WaveformDisplay::smoothedColumn (int c) const
{
    ColourBlock sum { 0.0f, 0.0f, 0.0f, 0.0f };
    float count = 0.0f;
    for (int k = std::max (0, c - 1); k <= std::min (cacheWidth - 1, c + 1); ++k)
    {
        const auto& col = columns[static_cast<size_t> (k)];
        sum.peak += col.peak;
        sum.low += col.low;
        sum.mid += col.mid;
        sum.high += col.high;
        count += 1.0f;
    }
    return { sum.peak / count, sum.low / count, sum.mid / count, sum.high / count };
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
    const juce::Image::BitmapData pixels (cacheImage, juce::Image::BitmapData::readWrite);
    for (int c = 0; c < static_cast<int> (smoothedColumns.size()); ++c)
        drawCacheColumn (pixels, c);
}

void WaveformDisplay::drawCacheColumn (const juce::Image::BitmapData& pixels, int column)
{
    // Zero stands for a column never drawn.
    if (++lastDrawing == 0)
        ++lastDrawing;
    columnDrawings[static_cast<size_t> (column)] = lastDrawing;
    const auto centre = static_cast<float> (cacheHeight) / 2.0f;
    const auto& col = smoothedColumns[static_cast<size_t> (column)];
    const auto half = std::min (1.0f, cacheGain * col.peak) * centre * 0.96f;
    waveformCacheColumn::draw (pixels, cacheOrigin + column, half, applyWaveformMono (colourForBlock (col)));
}
