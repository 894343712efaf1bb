#include "support/RepaintRecorder.h"
#include "ui/effects/CrossoverRig.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

bool anyNegativeSize (const CrossoverPanel::Layout& layout)
{
    auto negative = [] (R r) { return r.getWidth() < 0 || r.getHeight() < 0; };
    if (negative (layout.settings))
        return true;
    for (const auto& b : layout.bands)
        for (const auto r : { b.name, b.range, b.fader, b.gain, b.meter, b.kill, b.solo, b.collapsedKill })
            if (negative (r))
                return true;
    return false;
}

// Whether segment k of a meter painted into `image` is lit: its middle is well
// above the unlit segments' near-black.
bool segmentLit (const juce::Image& image, int width, int k)
{
    const auto n = BandMeter::segmentCount (width);
    const auto iw = static_cast<float> (width - 3);
    const auto s = (iw - static_cast<float> (n - 1)) / static_cast<float> (n);
    const auto x = juce::roundToInt (1.5f + static_cast<float> (k) * (s + 1.0f) + s / 2.0f);
    const auto p = image.getPixelAt (x, image.getHeight() / 2);
    return p.getRed() + p.getGreen() + p.getBlue() > 120;
}

int paintedLitSegments (BandMeter& meter)
{
    const auto image = test::paintToImage (meter);
    int lit = 0;
    for (int k = 0; k < BandMeter::segmentCount (meter.getWidth()); ++k)
        lit += segmentLit (image, meter.getWidth(), k) ? 1 : 0;
    return lit;
}
}   // namespace

TEST (CrossoverLayout, ExpandedAt700By140)
{
    const auto layout = CrossoverPanel::computeLayout (700, 140, true);
    ASSERT_TRUE (layout.placed);
    EXPECT_EQ (layout.settings, R (600, 4, 64, 18));
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto x = 14 + 165 * i;
        const auto& b = layout.bands[(size_t) i];
        EXPECT_EQ (b.name, R (x, 36, 149, 14));
        EXPECT_EQ (b.range, R (x, 50, 149, 13));
        EXPECT_EQ (b.fader, R (x, 68, 149, 14));
        EXPECT_EQ (b.gain, R (x + 101, 36, 46, 13));
        EXPECT_EQ (b.meter, R (x, 88, 149, 10));
        EXPECT_EQ (b.kill, R (x, 103, 85, 24));
        EXPECT_EQ (b.solo, R (x + 91, 103, 58, 24));
        EXPECT_TRUE (b.collapsedKill.isEmpty());
    }
}

TEST (CrossoverLayout, CollapsedStripAt700By40)
{
    const auto layout = CrossoverPanel::computeLayout (700, 40, false);
    for (int i = 0; i < 4; ++i)
    {
        const auto& b = layout.bands[(size_t) i];
        EXPECT_EQ (b.collapsedKill, R (124 + 133 * i, 4, 129, 32)) << i;
        for (const auto r : { b.name, b.range, b.fader, b.gain, b.meter, b.kill, b.solo })
            EXPECT_TRUE (r.isEmpty());
    }
    EXPECT_TRUE (layout.settings.isEmpty());
    // The expand box spans y 7 to 32.
    EXPECT_EQ (CrossoverPanel::expandBox (700, 40, false), R (670, 7, 24, 26));
    EXPECT_EQ (CrossoverPanel::expandBox (700, 140, true), R (670, 6, 24, 26));
}

TEST_F (CrossoverPanelTest, EverySizeFromNothingUpLaysOutWithoutNegativeSizes)
{
    for (const auto expanded : { false, true })
        for (int w = 0; w <= 1424; w += (w < 60 ? 1 : 97))
            for (const auto h : { 0, 3, 12, 19, 20, 21, 26, 30, 38, 40, 60, 140, 400 })
            {
                SCOPED_TRACE (testing::Message() << w << " x " << h << (expanded ? " expanded" : " collapsed"));
                const auto layout = CrossoverPanel::computeLayout (w, h, expanded);
                EXPECT_EQ (layout.placed, w >= 20 && h >= 20);
                EXPECT_FALSE (anyNegativeSize (layout));
                panel->expanded = expanded;
                panel->setSize (w, h);
                panel->resized();
                test::paintToImage (*panel);
            }
}

TEST_F (CrossoverPanelTest, RangeLabelsShowTheEnDashUntilTheNextTick)
{
    panel->expanded = true;
    panel->resized();
    EXPECT_EQ (panel->bands[2].rangeLabel.getText(), juce::CharPointer_UTF8 ("200 \xe2\x80\x93 4.5k Hz"));
    panel->timerCallback();
    const char* const ranges[] = { "20 - 90 Hz", "90 - 200 Hz", "200 - 4.5k Hz", "4.5k - 20k Hz" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->bands[(size_t) i].rangeLabel.getText(), ranges[i]);

    // Collapsed, the labels have no width and are left alone.
    panel->expanded = false;
    panel->resized();
    crossover->setSplitFrequency (0, 60.0f);
    panel->timerCallback();
    EXPECT_EQ (panel->bands[0].rangeLabel.getText(), "20 - 90 Hz");
}

TEST (CrossoverChips, StateTextPutsKillBeforeSoloBeforeGain)
{
    struct Case
    {
        bool killed, soloed;
        double gain;
        const char* text;
    };
    for (const auto c : { Case { false, false, -3.46, "-3.5 dB" }, Case { false, false, -0.04, "0 dB" },
                          Case { false, false, 0.0, "0 dB" }, Case { false, false, -0.05, "-0.1 dB" },
                          Case { false, false, -24.0, "-24.0 dB" }, Case { true, true, -6.0, "KILL" },
                          Case { false, true, -6.0, "SOLO" } })
        EXPECT_EQ (CrossoverPanel::chipStateText (c.killed, c.soloed, c.gain), c.text) << c.gain;
}

TEST_F (CrossoverPanelTest, CollapsedChipsDrawTheirLevelBarsUnlessKilled)
{
    panel->setSize (700, 40);
    panel->resized();
    for (auto& meter : panel->meters)
        meter.level = 0.6f;
    crossover->bandKill[1] = true;
    crossover->bandSolo[1] = true;
    panel->timerCallback();

    const auto image = test::paintToImage (*panel);
    const juce::Colour green (Palette::getColour (Palette::green));
    // The bars lie at y 29..32, 8 pixels inside each chip.
    const R sounding (124 + 8, 29, 113, 4), killed (124 + 133 + 8, 29, 113, 4);
    EXPECT_GT (test::countPixelsNear (image, sounding, green, 8), 100);
    EXPECT_EQ (test::countPixelsNear (image, killed, green, 8), 0);
    // A red tint over the killed chip, even though it is soloed as well.
    const auto tint = image.getPixelAt (124 + 133 + 43, 9);
    EXPECT_GT (tint.getRed(), tint.getGreen() + 8);
}

// While the music plays a chip's bar lights and darkens a segment or two at a
// tick: the tick repaints those segments, not the whole bar (four of which,
// repainted at once, painted the whole strip's chips again), and what it
// repainted is all that changed.
TEST_F (CrossoverPanelTest, ChipBarsRepaintOnlyTheSegmentsThatChanged)
{
    panel->setSize (700, 40);
    panel->resized();
    test::RepaintRecorder window (*panel);
    struct Case
    {
        float level;
        bool repaints;
    };
    for (const auto& c : { Case { 0.5f, true }, Case { 0.56f, true }, Case { 0.56f, false }, Case { 0.3f, true } })
    {
        SCOPED_TRACE (c.level);
        panel->meters[0].level = c.level;
        panel->timerCallback();
        const auto area = window.pending().getBounds();
        if (c.level == 0.5f)
        {
            window.paintPending();   // from silence: the first level lights half the bar
            continue;
        }
        EXPECT_EQ (! area.isEmpty(), c.repaints);
        // Less than the third of a 113-pixel bar.
        EXPECT_LT (area.getWidth(), 40);
        window.paintPending();
        EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture(), 2), 0);
    }
}

// Chips keep their faces between paints: a kill shows at the next paint, and its
// release brings back the very face it had.
TEST_F (CrossoverPanelTest, ChipsShowAKillAndItsReleaseAtTheNextPaint)
{
    panel->setSize (700, 40);
    panel->resized();
    panel->timerCallback();
    const auto open = test::paintToImage (*panel);
    crossover->bandKill[1] = true;
    panel->timerCallback();
    const auto killed = test::paintToImage (*panel);
    crossover->bandKill[1] = false;
    panel->timerCallback();
    const auto released = test::paintToImage (*panel);

    const auto redOver = [] (const juce::Image& image) {
        const auto c = image.getPixelAt (124 + 133 + 43, 9);
        return c.getRed() - c.getGreen();
    };
    EXPECT_LT (redOver (open), 8);
    EXPECT_GT (redOver (killed), 8);
    EXPECT_EQ (test::differingPixels (open, released), 0);
}

TEST_F (CrossoverPanelTest, ExpandedColumnOfAKilledBandHasNoGlowAndADimBar)
{
    panel->expanded = true;
    panel->resized();
    for (auto& meter : panel->meters)
        meter.level = 1.0f;
    panel->timerCallback();
    const auto sounding = test::paintToImage (*panel);
    crossover->bandKill[0] = true;
    panel->timerCallback();
    const auto killed = test::paintToImage (*panel);
    // The SUB column: its bar at y 26..29, its glow below it.
    EXPECT_LT (killed.getPixelAt (60, 27).getBrightness() + 0.1f, sounding.getPixelAt (60, 27).getBrightness());
    EXPECT_LT (killed.getPixelAt (20, 33).getBrightness() + 0.05f, sounding.getPixelAt (20, 33).getBrightness());
}

TEST (BandMeterFace, SegmentsOfAMeter150PixelsWide)
{
    EXPECT_EQ (BandMeter::segmentCount (150), 19);
    EXPECT_EQ (BandMeter::segmentCount (20), 8);   // never fewer than eight
    EXPECT_EQ (BandMeter::litSegments (1.0f, 19), 17);
    EXPECT_EQ (BandMeter::litSegments (0.5f, 19), 15);
    EXPECT_EQ (BandMeter::litSegments (3.9e-5f, 19), 0);
    EXPECT_EQ (BandMeter::litSegments (4.0f, 19), 19);

    BandMeter meter;
    meter.setSize (150, 10);
    struct Case
    {
        float level;
        int lit;
    };
    for (const auto c : { Case { 1.0f, 17 }, Case { 0.5f, 15 }, Case { 3.9e-5f, 0 }, Case { 0.0f, 0 }, Case { std::nanf (""), 0 } })
    {
        meter.level = c.level;
        EXPECT_EQ (paintedLitSegments (meter), c.lit) << c.level;
    }
}

TEST (BandMeterFace, PeakMarkerOnlyAboveTwoHundredths)
{
    BandMeter meter;
    meter.setSize (150, 10);
    // A peak of 0.02 would sit in segment 5 (about -34 dB).
    meter.peak = 0.02f;
    EXPECT_EQ (paintedLitSegments (meter), 0);
    meter.peak = 0.021f;
    const auto image = test::paintToImage (meter);
    EXPECT_TRUE (segmentLit (image, 150, 5));
    EXPECT_EQ (paintedLitSegments (meter), 1);
}

TEST (BandMeterFace, BallisticsRiseAtOnceAndRepaintOnlyWhenMoving)
{
    BandMeter meter;
    meter.input = 0.8f;
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.8f);
    EXPECT_EQ (meter.peak, 0.8f);
    meter.input = 0.0f;
    meter.lastTimeMs -= 100.0;   // a tick 100 ms later: one time constant of 0.13 s takes a good share
    meter.timerCallback();
    EXPECT_LT (meter.level, 0.8f * 0.6f);
    EXPECT_EQ (meter.peak, 0.8f);   // held for half a second
}

// A silent band's meter stops its timer once its bar and peak have come to
// rest, so a quiet crossover costs no ticks; a level above silence starts it.
TEST (BandMeterFace, StopsOnceSilentAndStartsAgainWithALevel)
{
    BandMeter meter;
    meter.timerCallback();
    EXPECT_FALSE (meter.isMoving()) << "silent from the start: stopped at its first tick";

    meter.setInput (0.8f);
    EXPECT_TRUE (meter.isMoving());
    meter.timerCallback();
    EXPECT_EQ (meter.level, 0.8f);
    meter.setInput (0.0f);
    int ticks = 0;
    while (meter.isMoving() && ticks < 200)
    {
        meter.lastTimeMs -= 100.0;   // each tick 100 ms after the last
        meter.timerCallback();
        ++ticks;
    }
    EXPECT_FALSE (meter.isMoving());
    EXPECT_GT (ticks, 3) << "the fall and the held peak are shown first";
    EXPECT_EQ (meter.level, 0.0f);

    meter.setInput (1.0e-6f);
    EXPECT_FALSE (meter.isMoving()) << "a level that lights nothing does not start it";
    meter.setInput (0.5f);
    EXPECT_TRUE (meter.isMoving());
}
