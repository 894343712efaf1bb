#include "ui/look/WaveformCacheColumn.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
// The column as the framework's renderer draws its shapes: the look the stored
// pictures of the waveform were made with.
void drawThroughRenderer (juce::Image& picture, int x, float half, juce::Colour colour)
{
    if (half < 0.3f)
        return;
    juce::Graphics g (picture);
    const auto centre = static_cast<float> (picture.getHeight()) / 2.0f;
    const auto columnX = static_cast<float> (x);
    g.setColour (colour.withMultipliedAlpha (0.18f));
    g.fillRect (columnX, centre - 1.06f * half, 1.0f, 2.12f * half);
    const auto lighter = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (v)) * 0.8f); };
    const juce::Colour light (lighter (colour.getRed()), lighter (colour.getGreen()), lighter (colour.getBlue()), colour.getAlpha());
    const auto tip = colour.withMultipliedAlpha (140.0f / 255.0f);
    g.setGradientFill (juce::ColourGradient (light, columnX, centre, tip, columnX, centre - half, false));
    g.fillRect (columnX, centre - half, 1.0f, half);
    g.setGradientFill (juce::ColourGradient (light, columnX, centre, tip, columnX, centre + half, false));
    g.fillRect (columnX, centre, 1.0f, half);
}
}   // namespace

// The detail's pictures are laid from the cache's columns while the display
// draws the same columns in layers: a column drawn by hand must be the
// renderer's to the last level, at every height (an odd one puts the middle
// between two rows), at any fraction of a pixel, from nothing to the whole
// height (where the faint body reaches past the picture's edges), in opaque and
// see-through colours, at the picture's first and last columns.
TEST (WaveformCacheColumn, DrawnByHandAsTheRendererDrawsIt)
{
    const juce::Colour colours[] = { juce::Colour (0xff2a7fffu), juce::Colour (0xffe0402au), juce::Colour (0xb0c8c8c8u),
                                     juce::Colour (0x40ff00ffu) };
    for (const auto height : { 20, 61, 106, 107 })
    {
        const auto centre = static_cast<float> (height) / 2.0f;
        std::vector<float> halves { 0.0f, 0.29f, 0.3f, 0.5f, 0.75f, 1.0f, centre * 0.96f };
        for (int step = 0; step <= 97; ++step)
            halves.push_back (0.3f + (centre * 0.96f - 0.3f) * static_cast<float> (step) / 97.0f);
        for (const auto colour : colours)
        {
            constexpr int width = 8;
            juce::Image byHand (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            juce::Image rendered (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
            for (const auto half : halves)
            {
                SCOPED_TRACE (testing::Message() << "height " << height << ", half " << half << ", colour "
                                                 << colour.toDisplayString (true));
                byHand.clear (byHand.getBounds());
                rendered.clear (rendered.getBounds());
                for (const auto x : { 0, 3, width - 1 })
                {
                    const juce::Image::BitmapData pixels (byHand, juce::Image::BitmapData::readWrite);
                    waveformCacheColumn::draw (pixels, x, half, colour);
                    drawThroughRenderer (rendered, x, half, colour);
                }
                ASSERT_EQ (test::countDifferentPixels (byHand, rendered), 0);
            }
        }
    }
}
