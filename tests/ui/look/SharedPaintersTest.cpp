#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (MeterBallistics, RiseAtOnceFallSmoothlyAndSnapToSilence)
{
    struct Case
    {
        float level, target, dt, expected;
        bool moved;
    };
    const auto fallShare = 1.0f - std::exp (-0.016f / 0.13f);   // about 11.6 % of the way per 16 ms frame
    const Case cases[] = {
        { 0.5f, 0.5f, 0.016f, 0.5f, false },                              // nothing to do
        { 0.2f, 0.8f, 0.016f, 0.8f, true },                               // instant rise
        { 1.0f, 0.0f, 0.016f, 1.0f - fallShare, true },                   // one frame of fall
        { 0.00009f, 0.0f, 0.016f, 0.0f, false },                          // below the floor: silence
        { 0.0003f, 0.0f, 0.016f, 0.0003f * (1.0f - fallShare), false },   // moves, but not visibly
        { 0.5f, -1.0f, 0.016f, 0.5f * (1.0f - fallShare), true },         // negative target is silence
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.level << " -> " << c.target);
        auto level = c.level;
        EXPECT_EQ (applyMeterBallistics (level, c.target, c.dt), c.moved);
        EXPECT_NEAR (level, c.expected, 1.0e-6f);
    }
    EXPECT_NEAR (fallShare, 0.116f, 0.001f);
}

TEST (MeterBallistics, NonFiniteValuesCountAsSilenceAndTheMeterRecovers)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    for (const auto bad : { nan, inf, -inf })
    {
        float level = 0.4f, peak = 0.4f, hold = 0.0f;
        applyMeterBallisticsWithPeak (level, peak, hold, bad, 0.016f);
        EXPECT_TRUE (std::isfinite (level) && std::isfinite (peak));
        EXPECT_LT (level, 0.4f);

        level = bad;
        peak = bad;
        hold = bad;
        EXPECT_TRUE (applyMeterBallisticsWithPeak (level, peak, hold, 0.5f, 0.016f));
        EXPECT_FLOAT_EQ (level, 0.5f);
        EXPECT_FLOAT_EQ (peak, 0.5f);
        EXPECT_FLOAT_EQ (hold, 0.5f);
    }
}

TEST (MeterBallistics, PeakHoldsHalfASecondThenFallsToExactlyZero)
{
    float level = 0.0f, peak = 0.0f, hold = 0.0f;
    applyMeterBallisticsWithPeak (level, peak, hold, 0.8f, 0.016f);
    EXPECT_FLOAT_EQ (hold, 0.5f);

    // An equal peak re-arms the hold.
    hold = 0.1f;
    applyMeterBallisticsWithPeak (level, peak, hold, 0.8f, 0.016f);
    EXPECT_FLOAT_EQ (hold, 0.5f);

    // While the hold runs the marker stays, however far the level falls.
    for (int i = 0; i < 31; ++i)
        applyMeterBallisticsWithPeak (level, peak, hold, 0.0f, 0.016f);
    EXPECT_FLOAT_EQ (peak, 0.8f);
    EXPECT_GT (hold, 0.0f);

    // Then it falls (time constant 0.4 s) and ends at exactly zero.
    applyMeterBallisticsWithPeak (level, peak, hold, 0.0f, 0.016f);
    applyMeterBallisticsWithPeak (level, peak, hold, 0.0f, 0.016f);
    EXPECT_LT (peak, 0.8f);
    EXPECT_GT (peak, 0.8f * std::exp (-0.032f / 0.4f) - 0.01f);
    for (int i = 0; i < 2000 && peak > 0.0f; ++i)
        applyMeterBallisticsWithPeak (level, peak, hold, 0.0f, 0.016f);
    EXPECT_EQ (peak, 0.0f);
    EXPECT_EQ (level, 0.0f);
}

TEST (Formatters, GainAndFrequencyTexts)
{
    EXPECT_EQ (formatGainDb (3.0), "+3.0 dB");
    EXPECT_EQ (formatGainDb (0.0), "0.0 dB");
    EXPECT_EQ (formatGainDb (-2.5), "-2.5 dB");
    EXPECT_EQ (formatFrequency (1500.0), "1.5 kHz");
    EXPECT_EQ (formatFrequency (1000.0), "1.0 kHz");
    EXPECT_EQ (formatFrequency (440.4), "440 Hz");
    EXPECT_EQ (formatFrequency (-2000.0), "-2.0 kHz");
}

TEST (SharedPainters, UiFontIsAnInstalledFaceThatDrawsText)
{
    EXPECT_TRUE (juce::Font::findAllTypefaceNames().contains (getUiFontName()));
    // A wider text makes a wider button; the font is clamped to 9..12 px.
    EXPECT_GT (buttonWidthForText ("PLAYLIST", 24), buttonWidthForText ("REC", 24));
    EXPECT_EQ (buttonWidthForText ("WIDE TEXT", 10), buttonWidthForText ("WIDE TEXT", 16));    // 9 px both
    EXPECT_EQ (buttonWidthForText ("WIDE TEXT", 40), buttonWidthForText ("WIDE TEXT", 100));   // 12 px both
    EXPECT_EQ (buttonWidthForText ("", 24), 24);
}

TEST (SharedPainters, TinyOrHugeAreasDrawNothingOrStayInside)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    juce::Graphics g (image);
    paintRecessedSlot (g, { 5.0f, 5.0f, 1.9f, 20.0f }, 0.0f, 0.0f);
    paintMeterBar (g, { 5.0f, 5.0f, 0.0f, 0.0f }, juce::Colours::green);
    paintMsSyncSwitch (g, 0.0f, 0.0f, true);
    paintMsSyncSwitch (g, std::numeric_limits<float>::quiet_NaN(), 10.0f, true);
    EXPECT_EQ (test::countPixelsNear (image, image.getBounds(), juce::Colours::black, 255), 0);

    // A 4.9 px wide bar has no gloss; a 6 px one does.
    paintMeterBar (g, { 2.0f, 2.0f, 4.9f, 20.0f }, juce::Colour (0xff3cb43cu));
    paintMeterBar (g, { 20.0f, 2.0f, 6.0f, 20.0f }, juce::Colour (0xff3cb43cu));
    const auto narrowTop = image.getPixelAt (4, 3);
    const auto wideTop = image.getPixelAt (22, 3);
    EXPECT_GT (wideTop.getBrightness(), narrowTop.getBrightness());
}

TEST (SharedPainters, PanelFrameStripeNeedsMoreThan16Pixels)
{
    Palette::restoreInitialState();
    const juce::Colour accent (0xffe08040u);
    for (const auto& [height, striped] : { std::pair { 16, false }, std::pair { 17, true }, std::pair { 60, true } })
    {
        juce::Component panel;
        panel.setSize (100, height);
        juce::Image image (juce::Image::ARGB, 100, height, true);
        {
            juce::Graphics g (image);
            paintPanelFrame (g, panel, { {}, false, true, accent.getARGB(), true });
        }
        EXPECT_EQ (test::countPixelsNear (image, { 1, 4, 3, height - 8 }, towardsWhite (accent, 1.25f), 8) > 0, striped)
            << height;
    }
    // Nothing at all below 4 x 4.
    juce::Component tiny;
    tiny.setSize (3, 50);
    juce::Image image (juce::Image::ARGB, 3, 50, true);
    {
        juce::Graphics g (image);
        paintPanelFrame (g, tiny, { "TITLE", true, false, accent.getARGB(), true });
    }
    EXPECT_EQ (test::countPixelsNear (image, image.getBounds(), juce::Colours::black, 255), 0);
}

// A panel's rounded ground under the clip of a frame's few small repaints is
// filled as a plain rectangle when no corner is reached. Inside the clip it must
// leave what a paint of the whole panel leaves: exactly when no corner is reached
// (the renderer's own rounded fill rounds a pixel at the clip's edges by a level),
// and never further off than that fill otherwise; outside the clip, nothing. A
// frame along the edges is left out only when the clip keeps clear of them.
TEST (SharedPainters, RoundedGroundPaintsWhatAWholePaintLeavesUnderAnyClip)
{
    const juce::Rectangle<int> panel (3, 2, 90, 60);
    const juce::Colour ground (0xff101010u);
    struct Case
    {
        const char* name;
        std::vector<juce::Rectangle<int>> clip;
        bool reachesEdges;       // within 2 pixels
        float exactUpToCorner;   // the largest corner whose corners the clip keeps clear of
    };
    const Case cases[] = {
        { "meter segments inside", { { 20, 20, 6, 3 }, { 60, 40, 6, 3 } }, false, 8.5f },
        { "a strip along the bottom edge", { { 20, 58, 40, 6 } }, true, 8.5f },
        { "a mark on a corner", { { 0, 0, 8, 8 } }, true, -1.0f },
        { "marks beside a corner", { { 10, 2, 3, 30 }, { 3, 10, 30, 3 } }, true, 6.0f },
        { "the whole panel", { { 0, 0, 100, 70 } }, true, -1.0f },
    };
    const auto blank = [&] {
        juce::Image image (juce::Image::ARGB, 100, 70, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), ground);
        return image;
    };
    const auto levelsApart = [] (juce::Colour a, juce::Colour b) {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
    };
    for (const auto& c : cases)
        for (const auto corner : { 0.0f, 4.0f, 6.0f, 8.5f, 40.0f })
            for (const auto colour : { juce::Colour (0xff22313au), juce::Colour (0x80e0a040u) })
            {
                SCOPED_TRACE (testing::Message() << c.name << ", corner " << corner << ", " << colour.toString());
                juce::RectangleList<int> clip;
                for (const auto& r : c.clip)
                    clip.add (r);
                auto whole = blank(), framed = blank(), rounded = blank();
                for (auto* image : { &whole, &framed, &rounded })
                {
                    juce::Graphics g (*image);
                    if (image != &whole)
                        g.reduceClipRegion (clip);
                    g.setColour (colour);
                    if (image != &framed)
                    {
                        g.fillRoundedRectangle (panel.toFloat(), corner);
                        continue;
                    }
                    fillRoundedGround (g, panel, corner);
                    EXPECT_EQ (clipReachesEdges (g, panel, 2), c.reachesEdges);
                }
                int furthest = 0, roundedFurthest = 0, outside = 0;
                for (int y = 0; y < framed.getHeight(); ++y)
                    for (int x = 0; x < framed.getWidth(); ++x)
                    {
                        if (! clip.containsPoint ({ x, y }))
                        {
                            outside += framed.getPixelAt (x, y) != ground;
                            continue;
                        }
                        furthest = juce::jmax (furthest, levelsApart (framed.getPixelAt (x, y), whole.getPixelAt (x, y)));
                        roundedFurthest = juce::jmax (roundedFurthest, levelsApart (rounded.getPixelAt (x, y), whole.getPixelAt (x, y)));
                    }
                EXPECT_EQ (outside, 0);
                EXPECT_LE (furthest, corner <= c.exactUpToCorner ? 0 : roundedFurthest);
            }
}
