#include "ui/look/VUMeter.h"
#include "ui/look/WidgetTestSupport.h"
#include "support/MessageLoop.h"
#include "support/RepaintRecorder.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (VUMeter, GeometryOfA40PixelMeter)
{
    const auto geo = VUMeter::computeGeometry (40, 200, 0.0f);
    ASSERT_TRUE (geo.valid);
    EXPECT_FLOAT_EQ (geo.innerWidth, 36.0f);
    EXPECT_FLOAT_EQ (geo.scaleWidth, 24.0f);
    EXPECT_FLOAT_EQ (geo.barWidth, 5.0f);
    EXPECT_FLOAT_EQ (geo.leftBarX, 2.0f);
    EXPECT_FLOAT_EQ (geo.rightBarX, 33.0f);
    EXPECT_EQ (geo.segments, 40);

    EXPECT_FALSE (VUMeter::computeGeometry (5, 100, 0.0f).valid);
    EXPECT_TRUE (VUMeter::computeGeometry (6, 24, 0.0f).valid);
    EXPECT_FALSE (VUMeter::computeGeometry (100, 19, 0.0f).valid);
}

TEST (VUMeter, SegmentCountFollowsTheWantedPitch)
{
    struct Case
    {
        int height;
        float pitch;
        int segments;
    };
    for (const auto c : { Case { 100, 5.0f, 19 }, Case { 10004, 5.0f, 40 }, Case { 24, 5.0f, 4 }, Case { 100, 0.5f, 40 },
                          Case { 100, std::numeric_limits<float>::quiet_NaN(), 40 }, Case { 100, -3.0f, 40 } })
        EXPECT_EQ (VUMeter::computeGeometry (40, c.height, c.pitch).segments, c.segments) << c.height << " " << c.pitch;
}

TEST (VUMeter, LevelsLightTheRightSegments)
{
    EXPECT_NEAR (VUMeter::litSegments (1.0f, 40), 35.56f, 0.01f);   // 0 dB: segments 0..35
    EXPECT_EQ (VUMeter::litSegments (0.00003f, 40), 0.0f);
    EXPECT_EQ (VUMeter::litSegments (-0.5f, 40), 0.0f);
    EXPECT_EQ (VUMeter::litSegments (std::numeric_limits<float>::quiet_NaN(), 40), 0.0f);
    EXPECT_FLOAT_EQ (VUMeter::litSegments (4.0f, 40), 40.0f);   // above +6 dB: all
    EXPECT_EQ (static_cast<int> (VUMeter::litSegments (0.0002f, 40)), 0);
}

TEST (VUMeter, PaintedSegmentsAndPeakMarkers)
{
    VUMeter meter;
    meter.setBounds (0, 0, 40, 204);   // H = 200: segments of 4 px on a 5 px pitch
    const auto geo = VUMeter::computeGeometry (40, 204, 0.0f);
    auto segmentColour = [&] (const juce::Image& image, int j) {
        const auto r = geo.segment (geo.leftBarX, j).getSmallestIntegerContainer();
        return image.getPixelAt (r.getCentreX(), r.getCentreY());
    };
    const juce::Colour unlit (0xff12100bu);

    meter.setLevels (1.0f, 1.0f);
    meter.advance (1000.0);
    auto image = test::paintToImage (meter);
    EXPECT_NE (segmentColour (image, 35), unlit);
    EXPECT_EQ (segmentColour (image, 36), unlit);

    // Above +6 dB: the top segment's marker is red.
    meter.setLevels (8.0f, 8.0f);
    meter.advance (1016.0);
    image = test::paintToImage (meter);
    const auto top = segmentColour (image, 39);
    EXPECT_GT (top.getRed(), 150);
    EXPECT_LT (top.getGreen(), 80);

    // Silence and a tiny peak: only the marker at segment 0 shows.
    VUMeter quiet;
    quiet.setBounds (0, 0, 40, 204);
    quiet.setLevels (0.0002f, std::numeric_limits<float>::quiet_NaN());
    quiet.advance (1000.0);
    quiet.setLevels (0.00003f, -1.0f);
    quiet.advance (1016.0);
    image = test::paintToImage (quiet);
    EXPECT_NE (segmentColour (image, 0), unlit);
    EXPECT_EQ (segmentColour (image, 1), unlit);
    const auto r = geo.segment (geo.rightBarX, 0).getSmallestIntegerContainer();
    EXPECT_EQ (image.getPixelAt (r.getCentreX(), r.getCentreY()), unlit);
}

TEST (VUMeter, FrameTimeIsMeasuredAndLimited)
{
    const auto fallAfter = [] (double firstMs, double secondMs) {
        VUMeter meter;
        meter.setLevels (1.0f, 1.0f);
        meter.advance (firstMs);
        meter.setLevels (0.0f, 0.0f);
        meter.advance (secondMs);
        return meter.getLevel (0);
    };
    EXPECT_NEAR (fallAfter (5000.0, 5016.0), std::exp (-0.016f / 0.13f), 1.0e-4f);
    EXPECT_NEAR (fallAfter (5000.0, 7000.0), std::exp (-0.1f / 0.13f), 1.0e-4f);     // a 2 s stall counts as 0.1 s
    EXPECT_NEAR (fallAfter (5000.0, 5000.0), std::exp (-0.001f / 0.13f), 1.0e-4f);   // at least 1 ms

    // The first tick (no previous one) takes the level at once, whatever the clock says.
    VUMeter meter;
    meter.setLevels (1.0f, 1.0f);
    meter.advance (1.0e7);
    EXPECT_FLOAT_EQ (meter.getLevel (0), 1.0f);
    EXPECT_FLOAT_EQ (meter.getPeak (1), 1.0f);
}

namespace
{
struct CountingMeter : VUMeter
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        VUMeter::paint (g);
    }
};
}   // namespace

TEST (VUMeter, RepaintsOnlyWhenSomethingMoved)
{
    // A silent meter that has settled asks for no repaint, tick after tick.
    VUMeter quiet;
    quiet.advance (1000.0);
    for (int tick = 1; tick <= 120; ++tick)
        EXPECT_FALSE (quiet.advance (1000.0 + 16.0 * tick)) << tick;

    // On screen, its timer draws as soon as a level moves. (Counting paints while
    // silent would also count the expose events of other tests' windows.)
    TWH_REQUIRE_DISPLAY();
    CountingMeter meter;
    meter.setBounds (0, 0, 40, 120);
    meter.addToDesktop (0);
    meter.setVisible (true);
    test::runMessageLoopFor (300);
    const auto settled = meter.paints;
    meter.setLevels (0.7f, 0.5f);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return meter.paints > settled; }, 2000));
    meter.removeFromDesktop();
}

// A meter with nothing to show stops its timer, so silent decks and effects
// cost no tick; a level above silence starts it again. On a steered frame clock.
TEST (VUMeter, StopsOnceSilentAndStartsAgainWithSound)
{
    double nowMs = 1000.0;
    FrameClock clock ([&nowMs] { return nowMs; });
    auto frames = [&] (int count) {
        for (int i = 0; i < count; ++i)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
        }
    };
    VUMeter meter (clock);
    meter.setBounds (0, 0, 40, 120);
    frames (1);
    EXPECT_FALSE (meter.isMoving()) << "silent from the start: stopped at its first tick";
    EXPECT_FALSE (clock.isTicking());

    meter.setLevels (0.8f, 0.6f);
    EXPECT_TRUE (meter.isMoving());
    EXPECT_TRUE (clock.isTicking());
    frames (30);
    EXPECT_GT (meter.getLevel (0), 0.5f);
    EXPECT_TRUE (meter.isMoving()) << "a steady level keeps it running";

    // Silence: the bars fall and the held peaks drop, then the timer stops.
    meter.setLevels (0.0f, 0.0f);
    int fallingFrames = 0;
    while (meter.isMoving() && fallingFrames < 1000)
    {
        frames (1);
        ++fallingFrames;
    }
    EXPECT_FALSE (meter.isMoving());
    EXPECT_GT (fallingFrames, 10) << "the fall is shown, not cut short";
    EXPECT_LT (fallingFrames, 400) << "stopped within seconds of silence";
    EXPECT_EQ (meter.getLevel (0), 0.0f);
    EXPECT_EQ (meter.getPeak (1), 0.0f);
    EXPECT_FALSE (clock.isTicking());

    // Levels too small to light anything do not start it.
    meter.setLevels (1.0e-6f, 0.0f);
    EXPECT_FALSE (meter.isMoving());
    meter.setLevels (0.3f, 0.3f);
    EXPECT_TRUE (meter.isMoving());
    frames (1);
    EXPECT_GT (meter.getLevel (0), 0.0f) << "the first frame after a rest moves at once";
}

// What the meter shows is what its levels are now: after a level falls to
// silence and the timer stops, the window shows no lit segment and no peak
// marker, however small the last steps of the fall were.
TEST (VUMeter, AMeterAtRestShowsSilenceInTheWindow)
{
    double nowMs = 1000.0;
    FrameClock clock ([&nowMs] { return nowMs; });
    VUMeter meter (clock);
    meter.setBounds (0, 0, 52, 120);
    test::RepaintRecorder window (meter);
    for (const auto level : { 0.9f, 0.05f, 0.004f })
    {
        SCOPED_TRACE (level);
        meter.setLevels (level, level);
        for (int frame = 0; frame < 30; ++frame)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
            window.paintPending();
        }
        meter.setLevels (0.0f, 0.0f);
        for (int frame = 0; frame < 1000 && meter.isMoving(); ++frame)
        {
            nowMs += FrameClock::frameMs;
            clock.advance();
            window.paintPending();
        }
        ASSERT_FALSE (meter.isMoving());
        // A segment left lit differs by tens of levels; a level or two is the
        // renderer's rounding where a repainted area cuts through the well.
        EXPECT_EQ (test::countDifferentPixels (window.picture(), window.freshPicture(), 2), 0);
    }
}
