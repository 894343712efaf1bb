/*
 * Tests the screenshot helpers from both ends: one test reads a two-coloured component back from
 * the X display, the other compares pictures made in memory with a temporary PNG and needs no
 * display.
 */
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
// Left half red, right half blue: shows the capture reads the right area, the
// right way round, with the right colours.
struct TwoColours final : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::blue);
        g.setColour (juce::Colours::red);
        // removeFromLeft() returns the strip it cuts off: at 60 pixels wide, columns 0 to 29 turn
        // red and 30 to 59 stay blue.
        g.fillRect (getLocalBounds().removeFromLeft (getWidth() / 2));
    }
};
}   // namespace

TEST (ScreenCapture, ReadsWhatTheWindowShows)
{
    TWH_REQUIRE_DISPLAY();
    // Taken before the component goes up, and held until the test ends.
    test::DisplayTurn turn;
    TwoColours component;
    component.setSize (60, 30);
    const auto shot = test::captureUntil (component, { 40, 40 }, [] (const juce::Image& image) { return image.getPixelAt (5, 15) == juce::Colours::red; });
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (shot.getWidth(), 60);
    EXPECT_EQ (shot.getHeight(), 30);
    EXPECT_EQ (shot.getPixelAt (5, 15).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ (shot.getPixelAt (55, 15).getARGB(), juce::Colours::blue.getARGB());
}

TEST (ScreenCapture, ComparesWithATolerance)
{
    juce::Image a (juce::Image::RGB, 20, 20, true);
    a.clear (a.getBounds(), juce::Colour (100, 100, 100));
    const auto reference = juce::File::createTempFile (".png");
    {
        // The inner block closes the stream, so the PNG is complete before it is read.
        juce::FileOutputStream out (reference);
        juce::PNGImageFormat().writeImageToStream (a, out);
    }
    auto b = a.createCopy();
    b.setPixelAt (3, 3, juce::Colour (110, 100, 100));   // within the tolerance
    // Red is off by 10, below 24, so no pixel counts and even a share of 0.0 passes.
    EXPECT_TRUE (test::matchesReference (b, reference.getFullPathName(), 24, 0.0));
    b.setPixelAt (4, 4, juce::Colours::white);   // one pixel well off
    EXPECT_FALSE (test::matchesReference (b, reference.getFullPathName(), 24, 0.0));
    // One pixel of 400 is a share of 0.0025: too much for 0.0 above, within 0.01 here.
    EXPECT_TRUE (test::matchesReference (b, reference.getFullPathName(), 24, 0.01));
    reference.deleteFile();
}
