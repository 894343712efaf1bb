#include "ui/look/WaveformCacheColumn.h"

#include <algorithm>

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

// A rectangle in a linear gradient: the renderer's edge table of the
// rectangle, its lookup table of the gradient moved half a pixel up and left as
// it moves every gradient, and its gradient fill.
void fillGradient (const juce::Image::BitmapData& picture, juce::Rectangle<float> area, juce::ColourGradient gradient)
{
    const auto clipped = juce::Rectangle<int> (picture.width, picture.height).toFloat().getIntersection (area);
    if (clipped.isEmpty())
        return;
    const juce::EdgeTable shape (clipped);
    const auto shift = juce::AffineTransform().translated (-0.5f, -0.5f);
    gradient.point1.applyTransform (shift);
    gradient.point2.applyTransform (shift);
    juce::HeapBlock<juce::PixelARGB> lookup;
    const auto entries = gradient.createLookupTable ({}, lookup);
    rendering::EdgeTableFillers::Gradient<juce::PixelARGB, rendering::GradientPixelIterators::Linear> fill (
        picture, gradient, {}, lookup, entries);
    shape.iterate (fill);
}
} // namespace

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
