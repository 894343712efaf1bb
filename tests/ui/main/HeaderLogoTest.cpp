/*
 * Checks where the header logo's two parts are cut from and placed, and that an image paints only
 * there or, if unusable, nowhere. The drawing tests paint the logo on a clear image and look for
 * touched pixels, so they need no window. The first test pins the partsFor numbers that the second
 * uses as its limits.
 */
#include "ui/look/BinaryResources.h"
#include "ui/main/HeaderLogo.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// The header's top-left corner with the logo drawn on a transparent image, as
// on a dark header.
juce::Image drawn (const HeaderLogo& logo)
{
    // Cleared to transparent, so any pixel with alpha afterwards was painted by the logo.
    juce::Image image (juce::Image::ARGB, 240, 52, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    logo.draw (g, juce::Colours::black);
    return image;
}

// Grows a box around each pixel that has any alpha; an untouched image gives an empty rectangle.
Rect paintedBounds (const juce::Image& image)
{
    Rect bounds;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? Rect (x, y, 1, 1) : bounds.getUnion (Rect (x, y, 1, 1));
    return bounds;
}
}   // namespace

TEST (HeaderLogo, MarkAndWordmarkComeFromTheirRegionsAtTheirHeights)
{
    const auto parts = HeaderLogo::partsFor (1000, 400);
    EXPECT_EQ (parts[0].source, Rect (85, 80, 295, 224));
    // Widths lose their fraction: 36.875 becomes 36 here, and 115.2 becomes 115 below.
    EXPECT_EQ (parts[0].target, Rect (16, 12, 36, 28).toFloat());   // 295 x 28 / 224
    EXPECT_EQ (parts[1].source, Rect (474, 133, 479, 133));
    EXPECT_EQ (parts[1].target, Rect (60, 10, 115, 32).toFloat());   // after the mark: 36 + 24; 479 x 32 / 133
}

TEST (HeaderLogo, EmbeddedLogoDrawsInsideItsTwoRectangles)
{
    const auto image = juce::ImageFileFormat::loadFrom (BinaryResources::logoPng, (size_t) BinaryResources::logoPngSize);
    ASSERT_TRUE (image.isValid());
    HeaderLogo logo;
    logo.setImage (image);
    ASSERT_FALSE (logo.isEmpty());
    const auto painted = drawn (logo);
    const auto parts = HeaderLogo::partsFor (image.getWidth(), image.getHeight());
    // The targets hold floats, so the limit is rounded outwards to take in partly covered edge
    // pixels.
    const auto both = parts[0].target.getUnion (parts[1].target).getSmallestIntegerContainer();
    EXPECT_TRUE (both.contains (paintedBounds (painted))) << paintedBounds (painted).toString();
    // Something of each part shows.
    for (const auto& part : parts)
        EXPECT_FALSE (paintedBounds (painted.getClippedImage (part.target.getSmallestIntegerContainer())).isEmpty());
}

TEST (HeaderLogo, UnusableImageDrawsNothing)
{
    const char garbage[] = "not a png at all";
    // The first two are invalid images; the last two are valid but too small.
    const juce::Image unusable[] = {
        juce::Image(),
        juce::ImageFileFormat::loadFrom (garbage, sizeof (garbage)),
        juce::Image (juce::Image::ARGB, 1, 1, true),   // regions of no size
        juce::Image (juce::Image::ARGB, 3, 2, true),
    };
    for (const auto& image : unusable)
    {
        HeaderLogo logo;
        logo.setImage (image);
        EXPECT_TRUE (logo.isEmpty());
        EXPECT_TRUE (paintedBounds (drawn (logo)).isEmpty());
    }
}
