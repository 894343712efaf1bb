#include "ui/look/WaveformCacheColumn.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace rendering = juce::RenderingHelpers;

juce::Colour lighter (juce::Colour c)
{
    auto f = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) * 0.8f); };
    return juce::Colour (f (c.getRed()), f (c.getGreen()), f (c.getBlue()), c.getAlpha());
}

// A rectangle one pixel wide at a whole x in a solid colour: the renderer's
// walk for such a rectangle through a clip of the picture's bounds.
void fillColumn (const juce::Image::BitmapData& picture, juce::Rectangle<float> area, juce::Colour colour)
{
    const rendering::FloatRectangleRasterisingInfo f (area);
    rendering::EdgeTableFillers::SolidColour<juce::PixelARGB, false> fill (picture, colour.getPixelARGB());
    const int clipTop = 0, clipBottom = picture.height;
    if (! (f.totalBottom > clipTop && f.totalTop < clipBottom && f.totalRight > 0 && f.totalLeft < picture.width))
        return;
    if (f.topAlpha != 0 && f.totalTop >= clipTop)
    {
        fill.setEdgeTableYPos (f.totalTop);
        fill.handleEdgeTablePixel (f.left, f.topAlpha);
    }
    const auto y1 = std::max (clipTop, f.top), y2 = std::min (f.bottom, clipBottom);
    if (y2 > y1)
        fill.handleEdgeTableRectangleFull (f.left, y1, 1, y2 - y1);
    if (f.bottomAlpha != 0 && f.bottom < clipBottom)
    {
        fill.setEdgeTableYPos (f.bottom);
        fill.handleEdgeTablePixel (f.left, f.bottomAlpha);
    }
}

// A rectangle one pixel wide at a whole x in a vertical linear gradient, as the
// renderer fills it: the rows of its edge table of the rectangle, each covering
// the pixel to the level the rectangle's edges leave it, and the colour of its
// lookup table of the gradient (moved half a pixel up and left, as it moves every
// gradient) that its linear gradient walk picks for the row, without building
// either table.
void fillGradient (const juce::Image::BitmapData& picture, juce::Rectangle<float> area, juce::ColourGradient gradient)
{
    const auto clipped = juce::Rectangle<int> (picture.width, picture.height).toFloat().getIntersection (area);
    if (clipped.isEmpty())
        return;
    constexpr int scale = 256;   // the edge table's steps per pixel
    const auto top = juce::roundToInt (clipped.getY() * static_cast<float> (scale)) / scale;
    const auto x = static_cast<int> (std::floor (clipped.getX()));
    const auto y1 = juce::roundToInt (static_cast<float> (scale) * clipped.getY()) - top * scale;
    const auto y2 = juce::roundToInt (static_cast<float> (scale) * clipped.getBottom()) - top * scale;
    if (y2 <= y1)
        return;

    const auto shift = juce::AffineTransform().translated (-0.5f, -0.5f);
    gradient.point1.applyTransform (shift);
    gradient.point2.applyTransform (shift);
    const auto entries = juce::jlimit (1, 256, 3 * static_cast<int> (gradient.point1.transformedBy ({}).getDistanceFrom (gradient.point2.transformedBy ({}))));
    const auto from = gradient.getColour (0).getPixelARGB(), to = gradient.getColour (1).getPixelARGB();
    const auto last = entries - 1;
    constexpr int scaleBits = 12;
    const auto step = juce::roundToInt (static_cast<double> (static_cast<juce::int64> (last) << scaleBits)
                                        / static_cast<double> (gradient.point2.y - gradient.point1.y));
    const auto start = juce::roundToInt (gradient.point1.y * static_cast<float> (step));

    const auto paint = [&] (int row, int level) {
        if (level <= 0)
            return;
        const auto y = top + row;
        const auto index = juce::jlimit (0, last, (y * step - start) >> scaleBits);
        auto colour = from;
        if (index < last)
            colour.tween (to, static_cast<juce::uint32> ((index << 8) / last));
        else
            colour = to;
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (picture.getPixelPointer (x, y));
        if (level >= 255)
            pixel->blend (colour);
        else
            pixel->blend (colour, static_cast<juce::uint32> (level));
    };
    if (y1 / scale == y2 / scale)
    {
        paint (0, y2 - y1);
        return;
    }
    paint (0, 255 - (y1 & 255));
    for (int row = 1; row < y2 / scale; ++row)
        paint (row, 255);
    paint (y2 / scale, y2 & 255);
}
}   // namespace

void waveformCacheColumn::draw (const juce::Image::BitmapData& picture, int x, float half, juce::Colour colour)
{
    jassert (picture.pixelFormat == juce::Image::ARGB && x >= 0 && x < picture.width);
    if (half < 0.3f)
        return;
    const auto centre = static_cast<float> (picture.height) / 2.0f;
    const auto left = static_cast<float> (x);
    fillColumn (picture, { left, centre - 1.06f * half, 1.0f, 2.12f * half }, colour.withMultipliedAlpha (0.18f));
    const auto light = lighter (colour);
    const auto tip = colour.withMultipliedAlpha (140.0f / 255.0f);
    fillGradient (picture, { left, centre - half, 1.0f, half }, juce::ColourGradient (light, left, centre, tip, left, centre - half, false));
    fillGradient (picture, { left, centre, 1.0f, half }, juce::ColourGradient (light, left, centre, tip, left, centre + half, false));
}
