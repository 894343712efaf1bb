/*
 * Draws linear and rotary sliders off-screen through the look-and-feel and reads single pixels,
 * bounds and differences between two images. linear passes the thumb position in pixels, rotary a
 * proportion from 0 to 1, and onKnob turns an angle and a radius into the pixel to read. Results
 * depend on the slider's style, ID, properties, colours and enabled state, and on shared flags
 * such as the learn modes and the ring colour. The last test uses one look for a whole series of
 * changes and compares each picture with one from a new look.
 */
#include "ui/look/LookProbe.h"
#include "ui/look/WidgetTestSupport.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using SliderFaces = test::LookTest;

juce::Image linear (juce::LookAndFeel& lf, juce::Slider& s, int w, int h, float pos)
{
    return test::paintProbe (w, h, [&] (juce::Graphics& g) {
        // The two zeros are the lower and upper thumb positions, which matter only for sliders
        // with more than one thumb.
        lf.drawLinearSlider (g, 0, 0, w, h, pos, 0, 0, s.getSliderStyle(), s);
    });
}

// Radians clockwise from 12 o'clock, as JUCE counts them, and symmetric, so position 0.5 points
// straight up.
constexpr float start = -2.4f, end = 2.4f;

juce::Image rotary (juce::LookAndFeel& lf, juce::Slider& s, int w, int h, float pos)
{
    return test::paintProbe (w, h, [&] (juce::Graphics& g) {
        lf.drawRotarySlider (g, 0, 0, w, h, pos, start, end, s);
    });
}

// Pixel at `radius` from the centre of a w x h knob, at a rotary angle.
juce::Colour onKnob (const juce::Image& image, int w, int h, float angle, float radius)
{
    // Angle 0 is up and y grows downwards, hence sin for x and minus cos for y: angle 0 and radius
    // 12 on a 100 x 100 knob give (50, 38).
    return test::probeAt (image, juce::roundToInt ((float) w / 2 + radius * std::sin (angle)),
                          juce::roundToInt ((float) h / 2 - radius * std::cos (angle)));
}

bool white (juce::Colour c) { return c.getBrightness() > 0.7f; }
}   // namespace

TEST_F (SliderFaces, VerticalCapFollowsTheFaderWidth)
{
    // The cap is found as what changes when it moves away: across one row just
    // inside its top end (above its shadow) for the breadth, down one column for
    // the length plus the 4 px its shadow reaches below.
    struct Case
    {
        int width;
        float breadth, length;
    };
    for (const auto c : { Case { 30, 28.0f, 16.0f }, Case { 100, 34.0f, 19.43f } })
    {
        SCOPED_TRACE (c.width);
        juce::Slider s (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        const auto here = linear (lookAndFeel, s, c.width, 200, 100);
        // At 30 the cap and its shadow end well above row 60, where the count down the column
        // starts, so only the cap at 100 is measured there.
        const auto away = linear (lookAndFeel, s, c.width, 200, 30);
        auto differs = [&] (int x, int y) { return test::probeAt (here, x, y) != test::probeAt (away, x, y); };
        int breadth = 0, length = 0;
        const auto top = juce::roundToInt (100 - c.length / 2);
        for (int x = -test::probeMargin; x < c.width + test::probeMargin; ++x)
            breadth += differs (x, top + 2) ? 1 : 0;
        // The column lies 8 px left of centre, still under the narrowest cap, which reaches 14 px
        // to either side.
        for (int y = 60; y < 140; ++y)
            length += differs (c.width / 2 - 8, y) ? 1 : 0;
        EXPECT_NEAR (breadth, c.breadth, 1.5);
        EXPECT_NEAR (length, c.length + 4, 1.5);
        // The white indicator crosses the cap at its centre.
        EXPECT_TRUE (white (test::probeAt (here, c.width / 2, 100)));
    }
}

// A cap the painted area's lower edge cuts, at every row of the cap and a
// quarter pixel apart, in faders of every width either way: the edge where a
// fill stops is where the renderer's own bookkeeping once copied between
// overlapping memory under the cap's clip (run under the address sanitizer,
// such a fault stops the test). A cap whose centre is above the edge shows.
TEST_F (SliderFaces, CapsPaintWhereverTheAreaEndsAcrossThem)
{
    // The image is 40 px high and the cap is placed around that edge, so the bottom of the image
    // cuts it.
    constexpr int edge = 40, travel = 200;
    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearHorizontal })
    {
        juce::Slider s (style, juce::Slider::NoTextBox);
        const bool vertical = style == juce::Slider::LinearVertical;
        for (int across = 8; across <= 48; ++across)
        {
            SCOPED_TRACE ((vertical ? "vertical, width " : "horizontal, height ") + std::to_string (across));
            int paints = 0, painted = 0;
            // The cap's centre from well above the edge to well below it.
            for (float shift = -12.0f; shift <= 12.0f; shift += 0.25f)
            {
                juce::Image image (juce::Image::ARGB, vertical ? across : travel, edge, true);
                {
                    juce::Graphics g (image);
                    if (vertical)
                        lookAndFeel.drawLinearSlider (g, 0, 0, across, travel, edge + shift, 0, 0, style, s);
                    else
                    {
                        // A horizontal cap cannot move down by its value, so the whole slider is
                        // shifted: with a height of 20 and a shift of -12 it moves to 40 - 12 - 10
                        // = 18, which puts its centre at 28.
                        g.addTransform (juce::AffineTransform::translation (0, edge + shift - (float) across / 2));
                        lookAndFeel.drawLinearSlider (g, 0, 0, travel, across, travel / 2.0f, 0, 0, style, s);
                    }
                }
                // Below the edge a cap may or may not reach into the image, so there the paint
                // only has to get through.
                if (shift < 0)   // the cap's centre above the edge
                {
                    ++paints;
                    painted += test::paintedPixels (image) > 0 ? 1 : 0;
                }
            }
            EXPECT_EQ (painted, paints);
        }
    }
}

TEST_F (SliderFaces, HorizontalThumbStaysInsideAtBothEnds)
{
    // At 0 and 200 a thumb centred on its position would hang half outside, so the drawing has to
    // hold it back.
    for (const auto* id : { "", "xoverFader" })
        for (const auto pos : { 0.0f, 6.0f, 194.0f, 200.0f })
        {
            SCOPED_TRACE (juce::String (id) + " " + juce::String (pos));
            juce::Slider s (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
            s.setComponentID (id);
            const auto drawn = test::paintedBounds (linear (lookAndFeel, s, 200, 30, pos));
            EXPECT_GE (drawn.getX(), 0);
            EXPECT_LE (drawn.getRight(), 200);
        }
}

TEST_F (SliderFaces, PadVolumeBarColourFollowsThePadState)
{
    struct Case
    {
        const char* id;
        bool reddish, greenish;
    };
    // Filled by the first case, the one with the empty ID, and used as the reference for the rest;
    // that case must stay first.
    juce::Colour none;
    for (const auto c : { Case { "", false, false }, Case { "padVolSliderPlaying", true, false },
                          Case { "padVolSlider", false, true } })
    {
        SCOPED_TRACE (c.id);
        juce::Slider s (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        s.setRange (0, 1);
        s.setComponentID (c.id);
        // The thumb is at row 20, so row 120 lies below it, in the filled part of the bar.
        const auto bar = test::probeAt (linear (lookAndFeel, s, 40, 200, 20), 20, 120);
        if (*c.id == 0)
            none = bar;
        EXPECT_EQ (bar.getRed() > none.getRed() + 60, c.reddish);
        EXPECT_EQ (bar.getGreen() > none.getGreen() + 30, c.greenish);
    }
}

TEST_F (SliderFaces, LinearGuardsDrawNothing)
{
    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    EXPECT_EQ (test::paintedPixels (linear (lookAndFeel, vertical, 2, 100, 50)), 0);
    EXPECT_EQ (test::paintedPixels (linear (lookAndFeel, vertical, 20, 4001, 50)), 0);
    EXPECT_EQ (test::paintedPixels (linear (lookAndFeel, horizontal, 7, 30, 3)), 0);
    EXPECT_GT (test::paintedPixels (linear (lookAndFeel, horizontal, 8, 30, 3)), 0);
}

TEST_F (SliderFaces, DotsKnobDrawsItsTicks)
{
    // Tick 1 of 33 sits 1/32 of the travel from the start; with one tick there is none there.
    const auto tickOne = start + (end - start) / 32.0f;
    struct Case
    {
        juce::var numTicks;
        bool tickOneDrawn;
    };
    for (const auto& c : { Case { juce::var(), true }, Case { 33, true }, Case { 1, false } })
    {
        SCOPED_TRACE (c.numTicks.toString());
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setComponentID ("dots");
        // A void entry leaves the property unset and so tests the default, which must show tick 1
        // as 33 does.
        if (! c.numTicks.isVoid())
            s.getProperties().set ("numTicks", c.numTicks);
        const auto image = rotary (lookAndFeel, s, 200, 200, 0);
        const auto R = 0.63f * 100;
        EXPECT_GT (onKnob (image, 200, 200, start, 1.2f * R).getAlpha(), 60);
        EXPECT_EQ (onKnob (image, 200, 200, tickOne, 1.2f * R).getAlpha() > 60, c.tickOneDrawn);
    }
}

TEST_F (SliderFaces, FilterKnobsDrawNoArcAtTheirOpenEnd)
{
    // R is 31.5 here; 0.06 * 31.5 = 1.89 is below 2, so the ring is read at 33.5.
    const auto ringRadius = 0.63f * 50 + 2;   // R + max(0.06 R, 2)
    struct Case
    {
        const char* id;
        float pos;
        bool arc;
    };
    for (const auto c : { Case { "filtLP", 1.0f, false }, Case { "filtLP", 0.0f, true },
                          Case { "filtHP", 0.0f, false }, Case { "filtHP", 1.0f, true } })
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.pos));
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setComponentID (c.id);
        // Read at 12 o'clock, the middle of the travel: an arc from one end to the other crosses
        // it.
        const auto mid = onKnob (rotary (lookAndFeel, s, 100, 100, c.pos), 100, 100, 0, ringRadius);
        EXPECT_EQ (mid.getBrightness() > 0.5f, c.arc);
    }
}

TEST_F (SliderFaces, AmberChangesOnlyPaletteRings)
{
    const auto ringRadius = 0.63f * 50 + 2;
    juce::Slider paletteRing (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    // A fully transparent thumb colour stands for the palette's ring colour; an opaque one is used
    // as it is.
    paletteRing.setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000u));
    juce::Slider ownRing (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    ownRing.setColour (juce::Slider::thumbColourId, juce::Colour (0xff2060ffu));
    auto ringAt = [&] (juce::Slider& s) { return onKnob (rotary (lookAndFeel, s, 100, 100, 1), 100, 100, 0, ringRadius); };

    const auto greenBefore = ringAt (paletteRing);
    const auto blueBefore = ringAt (ownRing);
    EXPECT_GT (greenBefore.getGreen(), greenBefore.getRed());
    // The same look has painted both knobs already, so a picture it keeps must follow this flag
    // too.
    knobRingAmber = true;
    const auto amber = ringAt (paletteRing);
    EXPECT_GT (amber.getRed(), amber.getGreen());
    EXPECT_GT (amber.getGreen(), amber.getBlue());
    EXPECT_EQ (ringAt (ownRing), blueBefore);
}

TEST_F (SliderFaces, TinyKnobDrawsNothingAndDisabledKnobIsVeiled)
{
    juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    EXPECT_EQ (test::paintedPixels (rotary (lookAndFeel, s, 8, 20, 0.5f)), 0);
    EXPECT_EQ (test::paintedPixels (rotary (lookAndFeel, s, 2, 200, 0.5f)), 0);
    EXPECT_EQ (test::paintedPixels (rotary (lookAndFeel, s, 4001, 200, 0.5f)), 0);

    // The pointer at 12 o'clock, halfway out.
    const auto lit = onKnob (rotary (lookAndFeel, s, 100, 100, 0.5f), 100, 100, 0, 12);
    s.setEnabled (false);
    const auto veiled = onKnob (rotary (lookAndFeel, s, 100, 100, 0.5f), 100, 100, 0, 12);
    EXPECT_LT (veiled.getBrightness(), 0.6f * lit.getBrightness());
}

TEST_F (SliderFaces, LearnGlowOnlyInMidiLearn)
{
    juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    s.setSize (100, 100);
    // 51.6 px from the centre of a 100 px knob is just outside it, in the image's margin; the
    // angle below is 6 o'clock, in the gap of the travel, away from the ring.
    const auto glowRadius = 1.511f * 0.63f * 50 + 4;
    auto glow = [&] { return onKnob (rotary (lookAndFeel, s, 100, 100, 0), 100, 100, 3.14159f, glowRadius); };
    EXPECT_EQ (glow().getAlpha(), 0);
    keyAssignModeOn = true;
    EXPECT_EQ (glow().getAlpha(), 0);
    keyAssignModeOn = false;
    midiLearnModeOn = true;
    EXPECT_GT (glow().getAlpha(), 0);
    EXPECT_GT (glow().getBlue(), glow().getRed());
}

// A knob keeps the parts of its picture that do not move between paints; after
// any change it must show exactly what a look that never painted it shows.
TEST_F (SliderFaces, KnobShowsWhatAFreshLookShowsAfterEveryChange)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int width, height;
        float pos;
    };
    auto id = [&] (const char* i) { return [&knob, i] { knob.setComponentID (i); }; };
    auto property = [&] (const char* name, juce::var v) { return [&knob, name, v] { knob.getProperties().set (name, v); }; };
    // Each step builds on the ones before: ID, properties, colour, range and theme stay as set, so
    // the last step still has nine ticks and the light theme. Steps with an empty change alter
    // only size or position.
    const std::vector<Step> steps {
        { "arc ring", id (""), 60, 60, 0.3f },
        { "arc ring turned", [] {}, 60, 60, 0.8f },
        { "odd size: the centre falls within a pixel", [] {}, 61, 59, 0.8f },
        { "ticks", id ("dots"), 60, 60, 0.8f },
        { "ticks turned across a tick", [] {}, 60, 60, 0.2f },
        { "fewer ticks", property ("numTicks", 9), 60, 60, 0.2f },
        { "ticks dimmed", property ("ringDimmed", true), 60, 60, 0.2f },
        { "ticks lit again", property ("ringDimmed", false), 60, 60, 0.2f },
        { "another ring colour", [&] { knob.setColour (juce::Slider::thumbColourId, juce::Colours::orange); }, 60, 60, 0.2f },
        { "bipolar range", [&] { knob.setRange (-1.0, 1.0); }, 60, 60, 0.7f },
        { "bipolar below zero", [] {}, 60, 60, 0.3f },
        { "without a ring", id ("noring"), 60, 60, 0.3f },
        { "bigger", [] {}, 90, 90, 0.3f },
        { "light theme", [] { applyTheme (1); }, 60, 60, 0.3f },
        { "ticks in the light theme", id ("dots"), 60, 60, 0.6f },
        { "disabled", [&] { knob.setEnabled (false); }, 60, 60, 0.6f },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.change();
        // Made anew for each step and after the change, so it holds no picture from before.
        RudovEzezareLookAndFeel fresh;
        const auto kept = rotary (lookAndFeel, knob, step.width, step.height, step.pos);
        const auto drawn = rotary (fresh, knob, step.width, step.height, step.pos);
        EXPECT_EQ (test::differingPixels (kept, drawn), 0);
        // Painted a second time, now that the look may have kept the new picture, to catch a wrong
        // one that only shows on reuse.
        EXPECT_EQ (test::differingPixels (rotary (lookAndFeel, knob, step.width, step.height, step.pos), drawn), 0);
    }
}
