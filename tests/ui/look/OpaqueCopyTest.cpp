#include "ui/look/OpaqueCopy.h"

#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
juce::Image noisePicture (juce::Image::PixelFormat format, int width, int height, juce::uint8 alpha)
{
    return test::noisePicture (format, width, height, alpha, 97);
}

juce::Image groundOf (juce::Image::PixelFormat format)
{
    auto ground = noisePicture (format, 120, 90, 0xff);
    return ground.createCopy();
}

// Draws the picture at (7, 5) through an origin of (3, 4), into a clip of two
// rectangles, with `opacity`, by the framework's renderer or by the copy. A
// rounded clip (`rounded`) is an edge table, with partly covered pixels.
juce::Image drawn (juce::Image::PixelFormat targetFormat, const juce::Image& picture, float opacity, bool byCopy,
                   bool rounded = false)
{
    auto target = groundOf (targetFormat);
    juce::RectangleList<int> clip ({ 0, 0, 40, 90 });
    clip.add ({ 60, 20, 30, 30 });
    juce::LowLevelGraphicsSoftwareRenderer context (target, {}, clip);
    juce::Graphics g (context);
    if (rounded)
    {
        juce::Path oval;
        oval.addEllipse (2.5f, 6.2f, 80.0f, 70.0f);
        g.reduceClipRegion (oval);
    }
    g.setOrigin ({ 3, 4 });
    g.setOpacity (opacity);
    if (byCopy)
        opaqueCopy::draw (g, picture, 7, 5);
    else
        g.drawImageAt (picture, 7, 5);
    return target;
}
}   // namespace

TEST (OpaqueCopy, AnOpaquePictureLandsAsTheRendererDrawsIt)
{
    struct Case
    {
        juce::Image::PixelFormat target, picture;
        float opacity;
        bool rounded;
    };
    const Case cases[] = {
        { juce::Image::ARGB, juce::Image::ARGB, 1.0f, false },   // the window's back buffer: rows copied
        { juce::Image::RGB, juce::Image::RGB, 1.0f, false },
        { juce::Image::ARGB, juce::Image::RGB, 1.0f, false },   // formats differ: the renderer converts
        { juce::Image::RGB, juce::Image::ARGB, 1.0f, false },
        { juce::Image::ARGB, juce::Image::ARGB, 0.4f, false },   // see-through: the renderer blends
        { juce::Image::ARGB, juce::Image::ARGB, 1.0f, true },    // runs copied, edge pixels blended
        { juce::Image::RGB, juce::Image::RGB, 1.0f, true },
        { juce::Image::ARGB, juce::Image::ARGB, 0.4f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.target << " <- " << c.picture << " at " << c.opacity
                                         << (c.rounded ? ", rounded clip" : ""));
        const auto picture = noisePicture (c.picture, 100, 70, 0xff);
        EXPECT_EQ (test::countDifferentPixels (drawn (c.target, picture, c.opacity, true, c.rounded),
                                               drawn (c.target, picture, c.opacity, false, c.rounded), 0),
                   0);
    }
}

TEST (OpaqueCopy, TheTargetsFormatIsTheRenderersAndARGBElsewhere)
{
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        juce::Image target (format, 10, 10, true, juce::SoftwareImageType());
        juce::Graphics g (target);
        EXPECT_EQ (opaqueCopy::targetFormat (g), format);
    }
}

// The copy takes rows as they are, which only an opaque picture may ask for: a
// see-through one shows whether the rows were copied (replaced) or drawn (blended).
TEST (OpaqueCopy, RowsAreCopiedOnlyWhereACopyEqualsADrawing)
{
    const auto picture = noisePicture (juce::Image::ARGB, 100, 70, 0x80);
    const auto copied = drawn (juce::Image::ARGB, picture, 1.0f, true);
    const juce::Image::BitmapData out (copied, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData in (picture, juce::Image::BitmapData::readOnly);
    EXPECT_EQ (out.getPixelColour (20, 30), in.getPixelColour (10, 21));                         // inside the first rectangle
    EXPECT_EQ (out.getPixelColour (70, 30), in.getPixelColour (60, 21));                         // inside the second
    EXPECT_EQ (out.getPixelColour (50, 30), groundOf (juce::Image::ARGB).getPixelAt (50, 30));   // between them: untouched

    // Anything but a plain translation at full opacity is the renderer's.
    auto target = groundOf (juce::Image::ARGB);
    const auto expected = target.createCopy();
    {
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (1.0f, 1.0f).rotated (0.001f));
        opaqueCopy::draw (g, picture, 0, 0);
    }
    {
        juce::Graphics g (expected);
        g.addTransform (juce::AffineTransform::scale (1.0f, 1.0f).rotated (0.001f));
        g.drawImageAt (picture, 0, 0);
    }
    EXPECT_EQ (test::countDifferentPixels (target, expected, 0), 0);
}

TEST (OpaqueCopy, AnAreaCopiesBetweenPicturesOfEitherFormat)
{
    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        SCOPED_TRACE (format);
        const auto source = noisePicture (juce::Image::ARGB, 50, 40, 0xff);
        juce::Image target (format, 50, 40, true, juce::SoftwareImageType());
        opaqueCopy::copyArea (source, target, { 10, 0, 5, 60 });   // taller than both: clipped
        EXPECT_EQ (target.getPixelAt (12, 39), source.getPixelAt (12, 39));
        EXPECT_EQ (target.getPixelAt (9, 20), juce::Colour (format == juce::Image::RGB ? 0xff000000u : 0u));
        EXPECT_EQ (target.getPixelAt (15, 20), juce::Colour (format == juce::Image::RGB ? 0xff000000u : 0u));
    }
}

namespace
{
// A picture of transparent, opaque and see-through stretches of varied
// lengths on every row, as a control with its glow is, and its spans.
struct Patchy
{
    juce::Image picture { juce::Image::ARGB, 100, 70, true, juce::SoftwareImageType() };
    std::vector<opaqueCopy::Span> spans;

    Patchy()
    {
        juce::Random random (197);
        const juce::uint8 alphas[] = { 0, 0xff, 0x80, 0x01, 0xfe };
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth();)
            {
                const auto alpha = alphas[random.nextInt (5)];
                const auto stop = juce::jmin (picture.getWidth(), x + 1 + random.nextInt (9));
                if (alpha != 0)
                    spans.push_back ({ y, x, stop - x, alpha == 0xff });
                for (; x < stop; ++x)
                    if (alpha != 0)
                        picture.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha (alpha));
            }
    }
};

// Draws the picture at (7, 5) through an origin of (3, 4), into a clip of two
// rectangles, as drawn() above; `bySpans` false: by the framework's renderer.
juce::Image drawnInSpans (juce::Image::PixelFormat targetFormat, const Patchy& patchy, float opacity,
                          juce::AffineTransform transform, bool bySpans, bool& spansDrew)
{
    auto target = groundOf (targetFormat);
    juce::RectangleList<int> clip ({ 0, 0, 40, 90 });
    clip.add ({ 60, 20, 30, 30 });
    juce::LowLevelGraphicsSoftwareRenderer context (target, {}, clip);
    juce::Graphics g (context);
    g.setOrigin ({ 3, 4 });
    g.addTransform (transform);
    g.setOrigin ({ 7, 5 });
    g.setOpacity (opacity);
    spansDrew = bySpans && opaqueCopy::drawSpans (g, patchy.picture, patchy.spans);
    if (! bySpans)
        g.drawImageAt (patchy.picture, 0, 0);
    return target;
}
}   // namespace

// Skipping the transparent pixels, copying the opaque ones and blending the
// rest gives the renderer's pixels exactly, onto either format of back
// buffer; where the spans cannot be drawn so, nothing is drawn and the caller
// is told, to draw through the renderer.
TEST (OpaqueCopy, SpansOfAPictureLandAsTheRendererDrawsItOrNotAtAll)
{
    struct Case
    {
        juce::Image::PixelFormat target;
        float opacity;
        juce::AffineTransform transform;
        bool drawsSpans;
    };
    const Case cases[] = {
        { juce::Image::ARGB, 1.0f, {}, true },
        { juce::Image::RGB, 1.0f, {}, true },
        { juce::Image::ARGB, 0.4f, {}, false },
        { juce::Image::ARGB, 1.0f, juce::AffineTransform::scale (2.0f), false },
        { juce::Image::ARGB, 1.0f, juce::AffineTransform::rotation (0.001f), false },
    };
    const Patchy patchy;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.target << " at " << c.opacity << (c.transform.isIdentity() ? "" : " transformed"));
        bool drew = false, unused = false;
        const auto bySpans = drawnInSpans (c.target, patchy, c.opacity, c.transform, true, drew);
        EXPECT_EQ (drew, c.drawsSpans);
        if (c.drawsSpans)
            EXPECT_EQ (test::countDifferentPixels (bySpans, drawnInSpans (c.target, patchy, c.opacity, c.transform, false, unused), 0), 0);
        else
            EXPECT_EQ (test::countDifferentPixels (bySpans, groundOf (c.target), 0), 0);
    }
}
