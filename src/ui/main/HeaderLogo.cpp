/*
 * Cuts two regions out of the logo image, shrinks each to its place in the header and keeps the
 * results for drawing. partsFor turns the fixed fractions into pixel rectangles, and setImage
 * crops, fits and scales by them. draw then copies what setImage kept, so it shows nothing until a
 * valid image has been given.
 */
#include "ui/main/HeaderLogo.h"

#include <cmath>

namespace
{
// The logo image's layout: the mark, then the wordmark, as fractions of its size.
struct Region
{
    double x, y, w, h;
    int targetX, targetY, targetHeight;
};
constexpr Region mark { 0.0851, 0.202, 0.295, 0.561, 16, 12, 28 };
constexpr Region wordmark { 0.4743, 0.334, 0.4792, 0.334, 24, 10, 32 };   // x after the mark's width

juce::Rectangle<int> sourceOf (const Region& r, int width, int height)
{
    return { static_cast<int> (r.x * width), static_cast<int> (r.y * height), static_cast<int> (r.w * width),
             static_cast<int> (r.h * height) };
}

int targetWidthOf (const Region& r, juce::Rectangle<int> source)
{
    // Width follows the source's proportions, rounded down: a 297 x 283 source at target height 28
    // gives 297 * 28 / 283 = 29. The lower bound of 1 avoids dividing by zero on a tiny image.
    return source.getWidth() * r.targetHeight / std::max (1, source.getHeight());
}

// One large downscale in a single step drops whole strokes; halving first keeps them.
juce::Image scaledTo (juce::Image image, int width, int height)
{
    // Stops once either side is at most twice its target, so halving never undershoots: 300 x 280
    // for 29 x 28 goes to 150 x 140, 75 x 70, then 37 x 35.
    while (image.getWidth() > 2 * width && image.getHeight() > 2 * height)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);
    return image.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
}   // namespace

std::array<HeaderLogo::Part, 2> HeaderLogo::partsFor (int width, int height)
{
    const auto markSource = sourceOf (mark, width, height);
    const auto markWidth = targetWidthOf (mark, markSource);
    const auto wordSource = sourceOf (wordmark, width, height);
    const auto wordWidth = targetWidthOf (wordmark, wordSource);
    return { Part { markSource, juce::Rectangle<int> (mark.targetX, mark.targetY, markWidth, mark.targetHeight).toFloat() },
             Part { wordSource, juce::Rectangle<int> (markWidth + wordmark.targetX, wordmark.targetY, wordWidth,
                                                      wordmark.targetHeight)
                                    .toFloat() } };
}

void HeaderLogo::setImage (const juce::Image& logo)
{
    // Cleared first, so an invalid image also removes the logo set before.
    scaled = {};
    if (! logo.isValid())
        return;
    const auto parts = partsFor (logo.getWidth(), logo.getHeight());
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const auto& part = parts[i];
        const auto source = part.source.getIntersection (logo.getBounds());
        if (source.isEmpty() || part.target.isEmpty())
        {
            // Drops a first part already scaled too: isEmpty looks at that one alone, and draw
            // would go on with half a logo.
            scaled = {};
            return;
        }
        // Centred in its rectangle, proportions kept, on whole pixels so it stays sharp.
        const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .appliedTo (source.toFloat(), part.target)
                                .getSmallestIntegerContainer();
        scaled[i] = LogoOnGround (scaledTo (logo.getClippedImage (source), std::max (1, fitted.getWidth()), std::max (1, fitted.getHeight())));
        placed[i] = fitted.toFloat();
    }
}

void HeaderLogo::draw (juce::Graphics& g, juce::Colour ground) const
{
    if (isEmpty())
        return;
    // drawImageAt uses the context's current opacity, which earlier painting may have lowered.
    g.setOpacity (1.0f);
    for (size_t i = 0; i < scaled.size(); ++i)
        g.drawImageAt (scaled[i].on (ground), static_cast<int> (placed[i].getX()), static_cast<int> (placed[i].getY()));
}
