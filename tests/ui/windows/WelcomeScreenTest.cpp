#include "app/HubCore.h"
#include "app/StationsFile.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/PeerMouse.h"
#include "ui/windows/WelcomeScreen.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const char garbage[] = "not a picture at all";
const WelcomeScreen::Artwork undecodable { garbage, sizeof (garbage), garbage, sizeof (garbage) };

// The screen at one frame, painted into an image of the given size.
juce::Image paintAtFrame (WelcomeScreen& screen, int frame)
{
    screen.frameCount = frame;
    return test::paintToImage (screen);
}

// Pixels in `area` brighter than `threshold` in any channel.
int litPixels (const juce::Image& image, juce::Rectangle<int> area, int threshold = 40)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) > threshold)
                ++count;
        }
    return count;
}

bool sameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The channel of `accent` as it shows at `alpha` over black.
int over (juce::uint8 channel, float alpha)
{
    return juce::roundToInt (channel * alpha);
}
}   // namespace

TEST (WelcomeScreen, QuotationsFadeInHoldFadeOutAndTurnEveryHundredAndFiftyFrames)
{
    WelcomeScreen screen (undecodable);   // no logo, so only the words light the quotation's area
    screen.setSize (1000, 700);
    // The quotation (32 px at this width), its rules and its attribution.
    const juce::Rectangle<int> quote (0, 252, 1000, 112 + 12 + 30);

    EXPECT_EQ (litPixels (paintAtFrame (screen, 0), quote, 0), 0);
    const auto full0 = paintAtFrame (screen, 25);
    EXPECT_GT (litPixels (full0, quote, 150), 500);
    const auto fading = litPixels (paintAtFrame (screen, 12), quote, 150);
    EXPECT_LT (fading, litPixels (full0, quote, 150) / 4);   // about half strength: few pixels reach 150
    EXPECT_GT (litPixels (paintAtFrame (screen, 125), quote, 150), 500);
    EXPECT_EQ (litPixels (paintAtFrame (screen, 150), quote, 0), 0);

    const auto full1 = paintAtFrame (screen, 175);
    EXPECT_FALSE (sameArea (full0, full1, quote));
    EXPECT_EQ (litPixels (paintAtFrame (screen, 1350), quote, 0), 0);
    EXPECT_TRUE (sameArea (full0, paintAtFrame (screen, 1375), quote));   // the cycle is back at quotation 0
}

TEST (WelcomeScreen, PromptShowsUpToFrameFortyOnly)
{
    WelcomeScreen screen (undecodable);
    screen.setSize (1000, 700);
    const juce::Rectangle<int> prompt (50, 700 - 90, 900, 16);
    EXPECT_EQ (litPixels (paintAtFrame (screen, 0), prompt, 0), 0);
    const auto atForty = paintAtFrame (screen, 40);
    EXPECT_GT (litPixels (atForty, prompt, 30), 50);
    // Full strength: 0x88 of 0xd49a1e over black, red about 113.
    int brightest = 0;
    for (int y = prompt.getY(); y < prompt.getBottom(); ++y)
        for (int x = prompt.getX(); x < prompt.getRight(); ++x)
            brightest = juce::jmax (brightest, (int) atForty.getPixelAt (x, y).getRed());
    EXPECT_NEAR (brightest, over (0xd4, 0x88 / 255.0f), 6);
    EXPECT_EQ (litPixels (paintAtFrame (screen, 41), prompt, 0), 0);
}

TEST (WelcomeScreen, TextGrowsWithTheWidthUpToItsCaps)
{
    struct Case
    {
        float width, quote, attribution;
    };
    for (const auto c : { Case { 1000, 32, 22 }, Case { 500, 16, 11 }, Case { 1125, 36, 24 }, Case { 1440, 36, 24 },
                          Case { 0, 0, 0 } })
    {
        SCOPED_TRACE (c.width);
        EXPECT_FLOAT_EQ (WelcomeScreen::quotationFontHeight (c.width), c.quote);
        EXPECT_FLOAT_EQ (WelcomeScreen::attributionFontHeight (c.width), c.attribution);
    }
}

TEST (WelcomeScreen, ChoicesStandCentredAsOneGroupAtAnySize)
{
    struct Case
    {
        int w, h;
    };
    for (const auto c : { Case { 1440, 800 }, Case { 300, 600 }, Case { 337, 200 }, Case { 0, 0 } })
    {
        SCOPED_TRACE (testing::Message() << c.w << " x " << c.h);
        WelcomeScreen screen;
        screen.setSize (1, 1);   // a new component is 0 x 0 already
        screen.setSize (c.w, c.h);
        const auto x0 = (c.w - 340) / 2, bottom = c.h - 118;   // truncated towards zero
        EXPECT_EQ (screen.fullControlButton().getBounds(), juce::Rectangle<int> (x0, bottom - 158, 188, 158));
        EXPECT_EQ (screen.compactButton().getBounds(), juce::Rectangle<int> (x0 + 228, bottom - 94, 112, 94));
        EXPECT_TRUE (paintAtFrame (screen, 30).isValid());
    }
    EXPECT_EQ ((300 - 340) / 2, -20);
}

TEST (WelcomeScreen, BordersAreDimWhenIdleAndBrightWhenHovered)
{
    WelcomeScreen screen;
    screen.setSize (1440, 800);
    struct Case
    {
        bool compact, highlighted, down;
        float alpha;
    };
    for (const auto c : { Case { false, false, false, 0.32f }, Case { true, false, false, 0.2f },
                          Case { false, true, false, 0.7f }, Case { true, true, false, 0.7f }, Case { true, false, true, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.compact << c.highlighted << c.down);
        auto& button = c.compact ? screen.compactButton() : screen.fullControlButton();
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        {
            juce::Graphics g (image);
            button.paintButton (g, c.highlighted, c.down);
        }
        const auto edge = image.getPixelAt (0, button.getHeight() / 2);
        EXPECT_NEAR (edge.getRed(), over (button.accentColour.getRed(), c.alpha), 8);
        EXPECT_NEAR (edge.getGreen(), over (button.accentColour.getGreen(), c.alpha), 8);
    }
    EXPECT_EQ (screen.fullControlButton().accentColour, juce::Colour (0xffff9800));
    EXPECT_EQ (screen.compactButton().accentColour, juce::Colour (0xff4fa45a));
    EXPECT_TRUE (screen.compactButton().compactArt && screen.compactButton().secondary);
    EXPECT_FALSE (screen.fullControlButton().compactArt || screen.fullControlButton().secondary);
}

TEST (WelcomeScreen, UndecodablePicturesFallBackToLineArtAndNoLogo)
{
    WelcomeScreen drawn, broken (undecodable);
    ASSERT_TRUE (drawn.logo.isValid());
    ASSERT_TRUE (drawn.fullControlButton().artwork.isValid());
    EXPECT_FALSE (broken.logo.isValid());
    EXPECT_FALSE (broken.fullControlButton().artwork.isValid());

    // The picture's top edge: black around the embedded picture, the accent line of the line art.
    for (auto* screen : { &drawn, &broken })
    {
        screen->setSize (1440, 800);
        auto& button = screen->fullControlButton();
        const auto image = test::paintToImage (button);
        const auto edge = image.getPixelAt (button.getWidth() / 2, 10);   // 1.2 px line across rows 9 and 10
        EXPECT_EQ (edge.getRed() > 100, screen == &broken);
    }

    // The logo's place, 5 % down and about 280 px tall at this size.
    const juce::Rectangle<int> logoArea (400, 40, 640, 270);
    EXPECT_GT (litPixels (paintAtFrame (drawn, 0), logoArea), 2000);
    EXPECT_EQ (litPixels (paintAtFrame (broken, 0), logoArea, 0), 0);
}

TEST (WelcomeScreen, TimerCountsFramesAtThirtyAFrameRate)
{
    WelcomeScreen screen;
    EXPECT_TRUE (screen.isTimerRunning());
    EXPECT_EQ (screen.getTimerInterval(), 33);
    EXPECT_EQ (screen.frameCount, 0);
    EXPECT_EQ (screen.getAlpha(), 0.0f);
    screen.timerCallback();
    screen.timerCallback();
    EXPECT_EQ (screen.frameCount, 2);
}

TEST (WelcomeScreen, ClicksThroughTheWindowReportTheChoice)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;   // a press through the window takes the keyboard focus
    WelcomeScreen screen;
    screen.setAlpha (1.0f);
    screen.setSize (1000, 700);
    screen.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    screen.setVisible (true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return screen.isShowing(); }, 3000));

    const auto centreOf = [&] (juce::Component& c) { return c.getBounds().getCentre().toFloat(); };
    test::peerClick (screen, centreOf (screen.fullControlButton()));   // no handler yet: nothing happens
    std::vector<bool> choices;
    screen.onChoice = [&] (bool compact) { choices.push_back (compact); };
    test::peerClick (screen, centreOf (screen.fullControlButton()));
    test::peerClick (screen, centreOf (screen.compactButton()));
    test::peerClick (screen, { 20.0f, 20.0f });   // beside the buttons
    EXPECT_EQ (choices, (std::vector<bool> { false, true }));
    screen.removeFromDesktop();
}

TEST (WelcomeScreen, MainWindowShowsItOnTheDisplayAfterTheFade)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    auto* screen = window->getWelcomeScreen();
    ASSERT_NE (screen, nullptr);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return screen->getAlpha() >= 1.0f; }, 5000));
    // One still frame: the quotation at full strength, the prompt gone.
    screen->stopTimer();
    screen->frameCount = 60;

    const auto full = screen->fullControlButton().getBoundsInParent(), compact = screen->compactButton().getBoundsInParent();
    const auto isRight = [&] (const juce::Image& shot) {
        const auto fullEdge = shot.getPixelAt (full.getX(), full.getCentreY());
        const auto compactEdge = shot.getPixelAt (compact.getX(), compact.getCentreY());
        return shot.getPixelAt (4, 4) == juce::Colours::black && std::abs (fullEdge.getRed() - over (0xff, 0.32f)) <= 10
               && std::abs (compactEdge.getGreen() - over (0xa4, 0.2f)) <= 10;
    };
    // The still frame reaches the display some time after the repaint is asked
    // for (later on a busy X server); until then the display still shows the
    // fading frame before it, with the prompt, whose corners and buttons already
    // look right. So the shot is taken again until it shows the still frame too.
    const auto reference = "ui/windows/references/welcome-main-window.png";
    juce::Image shot;
    for (int attempt = 0; attempt < 8 && ! (shot.isValid() && isRight (shot) && test::matchesReference (shot, reference));
         ++attempt)
        shot = test::captureShowing (*window);
    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (isRight (shot));
    EXPECT_GT (litPixels (shot, { shot.getWidth() / 2 - 200, 60, 400, 200 }), 2000);   // the artwork
    EXPECT_TRUE (test::matchesReference (shot, reference));
    window.reset();
}
