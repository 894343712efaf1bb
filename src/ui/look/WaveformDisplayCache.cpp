// The waveform display's detail cache: the coloured waveform of the view window,
// rendered into an image and reused while the window moves by 1.5 pixels or less.

#include "ui/look/WaveformDisplay.h"

#include "ui/look/Palette.h"

#include <cmath>

namespace
{
constexpr float reuseDistancePixels = 1.5f;

juce::Colour lighter (juce::Colour c)
{
    auto f = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) * 0.8f); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}
} // namespace

bool WaveformDisplay::cacheNeedsRender (juce::Rectangle<float> detail, const ViewWindow& view) const
{
    if (cacheStart < 0.0 || ! cacheImage.isValid())
        return true;
    if (static_cast<int> (detail.getWidth()) != cacheWidth || static_cast<int> (detail.getHeight()) != cacheHeight)
        return true;
    if (cacheMono != waveformMono || cacheMonoColour != waveformMonoColour)
        return true;
    return detail.getWidth() / view.span * std::abs (view.start - cacheStart) > reuseDistancePixels;
}

void WaveformDisplay::renderCache (juce::Rectangle<float> detail, const ViewWindow& view)
{
    cacheWidth = static_cast<int> (detail.getWidth());
    cacheHeight = static_cast<int> (detail.getHeight());
    cacheStart = view.start;
    cacheEnd = view.start + view.span;
    cacheMono = waveformMono;
    cacheMonoColour = waveformMonoColour;
    cacheImage = juce::Image (juce::Image::ARGB, std::max (1, cacheWidth), std::max (1, cacheHeight), true);
    measureColumns (trackLength());
    drawCacheColumns();
}

void WaveformDisplay::measureColumns (double length)
{
    const auto width = cacheWidth;
    columns.assign (static_cast<size_t> (width), ColourBlock {});
    const auto last = static_cast<int> (colourBlocks.size()) - 1;
    const auto span = cacheEnd - cacheStart;
    for (int c = 0; c < width; ++c)
    {
        const auto t = cacheStart + c / static_cast<double> (width) * span;
        if (t < 0.0 || t > length || thumbnail == nullptr)
            continue;
        const auto next = cacheStart + (c + 1) / static_cast<double> (width) * span;
        float low = 0.0f, high = 0.0f;
        thumbnail->getApproximateMinMax (t, std::max (t + 0.0001, std::min (length, next)), 0, low, high);
        auto& column = columns[static_cast<size_t> (c)];
        column = colourBlocks[static_cast<size_t> (juce::jlimit (0, last, static_cast<int> (blocksPerSecond * t)))];
        column.peak = std::min (1.0f, std::max (std::abs (low), std::abs (high)));
    }

    smoothedColumns.assign (columns.size(), ColourBlock {});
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

void WaveformDisplay::drawCacheColumns()
{
    float largest = 0.0f;
    for (const auto& col : smoothedColumns)
        largest = std::max (largest, col.peak);
    const auto gain = largest > 0.05f ? std::min (3.0f, 1.0f / largest) : 1.0f;
    const auto centre = static_cast<float> (cacheHeight) / 2.0f;

    juce::Graphics g (cacheImage);
    for (size_t c = 0; c < smoothedColumns.size(); ++c)
    {
        const auto& col = smoothedColumns[c];
        const auto half = std::min (1.0f, gain * col.peak) * centre * 0.96f;
        if (half < 0.3f)
            continue;
        const auto x = static_cast<float> (c);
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
}
