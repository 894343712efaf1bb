/*
 * Gives the look tests the same global state from case to case, and paints into padded images
 * whose pixels can be read back. SetUp and TearDown both reset the palette and the learn globals,
 * and between them the fixture's look-and-feel is the default. paintProbe adds probeMargin on
 * every side, and probeAt and paintedBounds allow for it, while paintedPixels counts the margin
 * too.
 */
#include "ui/look/LookProbe.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"

namespace test
{
void LookTest::SetUp()
{
    Palette::restoreInitialState();
    applyTheme (0);
    knobRingAmber = false;
    midiLearnModeOn = keyAssignModeOn = false;
    learnTargetControl = nullptr;
    learnHasMidiMapping = nullptr;
    learnHasKeyMapping = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

void LookTest::TearDown()
{
    // The look-and-feel is a member of the fixture, so the default must let go of it before the
    // fixture is destroyed; null brings back JUCE's own.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    midiLearnModeOn = keyAssignModeOn = false;
    learnTargetControl = nullptr;
    learnHasMidiMapping = nullptr;
    learnHasKeyMapping = nullptr;
    knobRingAmber = false;
    Palette::restoreInitialState();
}

juce::Image paintProbe (int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    // Cleared to transparent, which the alpha tests below rely on; 400 by 24 becomes 420 by 44.
    juce::Image image (juce::Image::ARGB, w + 2 * probeMargin, h + 2 * probeMargin, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setOrigin ({ probeMargin, probeMargin });
    paint (g);
    return image;
}

juce::Colour probeAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x + probeMargin, y + probeMargin);
}

int paintedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

juce::Rectangle<int> paintedBounds (const juce::Image& image, int minAlpha)
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > minAlpha)
            {
                // Image pixel (8, 12) becomes (-2, 2): a negative coordinate means paint spilled
                // left of or above the area.
                const juce::Rectangle<int> pixel (x - probeMargin, y - probeMargin, 1, 1);
                bounds = any ? bounds.getUnion (pixel) : pixel;
                any = true;
            }
    return bounds;
}

juce::Image paintComponent (juce::Component& component)
{
    return paintProbe (component.getWidth(), component.getHeight(),
                       [&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}
}   // namespace test
