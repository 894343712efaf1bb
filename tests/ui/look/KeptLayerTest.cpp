#include "ui/look/KeptPictures.h"

#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
// A panel's face as kept layers hold them: rounded corners (see-through at the
// top and bottom rows), an opaque body with a translucent bar across it (so
// covered rows come in two runs), a translucent mark reaching into the corners.
void drawFace (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto face = area.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff203040), face.getY(), juce::Colour (0xff405020),
                                                       face.getBottom()));
    g.fillRoundedRectangle (face, 6.0f);
    g.setColour (juce::Colour (0x80ff8000));
    g.fillRect (face.withTrimmedTop (30.0f).withHeight (3.0f));
    g.setColour (juce::Colour (0x6000c0ff));
    g.fillEllipse (face.getX() - 4.0f, face.getY() - 4.0f, 20.0f, 20.0f);
}

juce::Image ground() { return test::noisePicture (juce::Image::ARGB, 120, 100, 0xff, 7); }

// Paints through `layer` (drawn, or copied when it kept its picture) or, for
// the reference, draws the face into a picture of its own and has the renderer
// blend it; at `scale`, into `clip`, with the component's origin at `origin`.
// A rounded clip (`rounded`) makes the renderer's clip an edge table, with
// partly covered pixels along its edge, as a learn mode's glowing controls do.
juce::Image painted (KeptLayer* layer, float scale, const juce::RectangleList<int>& clip, juce::Point<int> origin,
                     bool rounded)
{
    auto target = ground();
    juce::LowLevelGraphicsSoftwareRenderer context (target, {}, clip);
    juce::Graphics g (context);
    if (rounded)
    {
        juce::Path oval;
        oval.addEllipse (8.5f, 3.3f, 90.0f, 80.0f);
        g.reduceClipRegion (oval);
    }
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setOrigin (origin);
    const juce::Rectangle<int> area (5, 7, 40, 60);
    if (layer != nullptr)
    {
        layer->paint (g, area, false, [area] (juce::Graphics& f) { drawFace (f, area); });
        return target;
    }
    juce::Image own (juce::Image::ARGB, juce::roundToInt ((float) area.getWidth() * scale),
                     juce::roundToInt ((float) area.getHeight() * scale), true, juce::SoftwareImageType());
    {
        juce::Graphics f (own);
        f.addTransform (juce::AffineTransform::scale (scale));
        f.setOrigin (-area.getPosition());
        drawFace (f, area);
    }
    g.drawImageTransformed (own, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition().toFloat()));
    return target;
}
}   // namespace

// The block the face covers is copied straight to the target, the rest is blended:
// together they must land exactly as the renderer blends the whole picture,
// on the first paint (drawn) and the next (copied), wherever the clip and the
// origin put it.
TEST (KeptLayer, AFaceLandsAsTheRendererBlendsIt)
{
    struct Case
    {
        const char* what;
        float scale;
        juce::RectangleList<int> clip;
        juce::Point<int> origin;
        bool rounded;
    };
    juce::RectangleList<int> twoParts ({ 0, 0, 30, 100 });
    twoParts.add ({ 36, 40, 50, 20 });
    const juce::RectangleList<int> all ({ 0, 0, 120, 100 });
    const Case cases[] = {
        { "whole target", 1.0f, all, { 0, 0 }, false },
        { "moved origin", 1.0f, all, { 13, 9 }, false },
        { "clip in two parts", 1.0f, twoParts, { 3, 2 }, false },
        { "clip cuts the covered rows", 1.0f, juce::RectangleList<int> ({ 0, 20, 120, 30 }), { 0, 0 }, false },
        { "rounded clip", 1.0f, all, { 0, 0 }, true },
        { "rounded clip over two parts, moved", 1.0f, twoParts, { 11, 4 }, true },
        { "double pixels", 2.0f, all, { 2, 1 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto expected = painted (nullptr, c.scale, c.clip, c.origin, c.rounded);
        KeptLayer layer;
        EXPECT_EQ (test::countDifferentPixels (painted (&layer, c.scale, c.clip, c.origin, c.rounded), expected), 0) << "drawn";
        EXPECT_EQ (test::countDifferentPixels (painted (&layer, c.scale, c.clip, c.origin, c.rounded), expected), 0) << "copied";
    }
}
