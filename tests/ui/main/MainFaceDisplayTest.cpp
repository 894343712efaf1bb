#include "ui/main/MainFaceRig.h"

#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"
#include "support/TimeAllowance.h"

namespace
{
using Face = test::MainFaceTest;

constexpr int headerStripHeight = 60;

juce::Image headerOf (const juce::Image& shot)
{
    return test::rowsOf (shot, { 0, headerStripHeight });
}

// Pixels of `a` and `b` (same size) that differ at all.
std::vector<juce::Point<int>> differingPixels (const juce::Image& a, const juce::Image& b)
{
    std::vector<juce::Point<int>> differing;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                differing.push_back ({ x, y });
    return differing;
}
}   // namespace

TEST_F (Face, HeaderMatchesTheReferencesInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    expectRowsMatchInBothThemes ({ 0, headerStripHeight }, "ui/main/references/header-theme");
}

TEST_F (Face, RadioBoxIsFilledGreenInRadioMode)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    ASSERT_TRUE (showOnDisplay (main));
    // Inside RADIO's box, left of the button; and a point of the header outside any box.
    const juce::Point<int> inBox { main.header.radioButton.getX() - 3, 28 }, outside { main.header.radioButton.getX() - 20, 28 };
    const auto off = test::captureUntil (main, { 40, 40 }, [] (const juce::Image&) { return true; });

    main.core.radio.on = true;
    main.repaint();
    const auto on = test::captureUntil (main, { 40, 40 }, [&] (const juce::Image& image) {
        return image.getPixelAt (inBox.x, inBox.y) != off.getPixelAt (inBox.x, inBox.y);
    });
    main.removeFromDesktop();

    const auto before = off.getPixelAt (inBox.x, inBox.y), after = on.getPixelAt (inBox.x, inBox.y);
    EXPECT_GE (after.getGreen() - before.getGreen(), 10) << before.toString() << " -> " << after.toString();
    EXPECT_LT (after.getRed() - before.getRed(), after.getGreen() - before.getGreen());
    EXPECT_EQ (on.getPixelAt (outside.x, outside.y), off.getPixelAt (outside.x, outside.y));
}

// The dots sit under the buttons' opaque faces unless drawn over the children,
// and only pulse if something repaints them while nothing else changes.
TEST_F (Face, RecAndRadioDotsPulseAndNothingElseInTheHeaderChanges)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::MainUnderTest main;
    main.header.recButton.setToggleState (true, juce::dontSendNotification);
    main.header.radioButton.setToggleState (true, juce::dontSendNotification);
    ASSERT_TRUE (showOnDisplay (main));
    const auto first = headerOf (test::captureUntil (main, { 40, 40 }, [] (const juce::Image&) { return true; }));
    ASSERT_TRUE (first.isValid());

    // Dots drawn at (x + 6 | 7, centre - 3) with a glow from 2 pixels before.
    const auto dotArea = [] (const juce::Component& b, int fromLeft) {
        return juce::Rectangle<int> (b.getX() + fromLeft - 3, b.getY() + b.getHeight() / 2 - 6, 12, 12);
    };
    const auto recDot = dotArea (main.header.recButton, 6), radioDot = dotArea (main.header.radioButton, 7);
    bool recPulsed = false, radioPulsed = false;
    std::vector<juce::Point<int>> elsewhere;
    // The pulses last about 1 s (REC) and 2 s (RADIO): a dozen grabs 250 ms apart see both
    // move on a quiet machine; a busy one that paints late gets more grabs.
    for (int i = 0; i < test::safetyNetMs (3000) / 250 && ! (recPulsed && radioPulsed); ++i)
    {
        test::runMessageLoopFor (250);
        const auto next = headerOf (test::grabFromDisplay (main));
        ASSERT_TRUE (next.isValid());
        for (const auto& p : differingPixels (first, next))
        {
            recPulsed = recPulsed || recDot.contains (p);
            radioPulsed = radioPulsed || radioDot.contains (p);
            if (! recDot.contains (p) && ! radioDot.contains (p))
                elsewhere.push_back (p);
        }
    }
    main.removeFromDesktop();
    EXPECT_TRUE (recPulsed);
    EXPECT_TRUE (radioPulsed);
    EXPECT_TRUE (elsewhere.empty()) << elsewhere.size() << " pixels changed, the first at " << elsewhere.front().toString();
}
