/*
 * Drives the master and limiter panel against a real engine and checks both directions: clicks,
 * knob moves and typed text must reach the limiter and the master gain, and engine values must
 * reach the controls on construction or through syncFromEngine. The meters are advanced by calling
 * timerCallback directly, so their fall and peak hold can be counted tick by tick. Value texts,
 * readouts and layout come from static functions and are checked as plain numbers and strings. The
 * last cases paint the panel and read pixels back.
 */
#include "support/MessageLoop.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/PanelGestures.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/LookProbe.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class MasterLimiterPanelTest : public test::LookTest
{
protected:
    void SetUp() override
    {
        LookTest::SetUp();
        engine = std::make_unique<AudioEngine>();
        // The same rate is written into releaseCoefficient below; changing one without the other
        // breaks the coefficient checks.
        engine->limiter.prepare (48000.0);
        master = std::make_unique<MasterControls> (*engine);
        panel = std::make_unique<MasterLimiterPanel> (*engine, *master);
    }

    void TearDown() override
    {
        // Reverse of the building order: the panel and the controls were built on references to
        // the engine, so it goes last, and all three are gone before the base fixture tears down.
        panel.reset();
        master.reset();
        engine.reset();
        LookTest::TearDown();
    }

    MasterLimiter& limiter() { return engine->limiter; }
    // One digit per preset in the order soft, medium, hard: "010" means only MEDIUM is lit, "000"
    // that none is.
    std::string litPresets() const
    {
        std::string lit;
        for (const auto* b : { &panel->softButton, &panel->mediumButton, &panel->hardButton })
            lit += b->getToggleState() ? '1' : '0';
        return lit;
    }

    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<MasterControls> master;
    std::unique_ptr<MasterLimiterPanel> panel;
};

// Expected per-sample decay for a release time at 48 kHz. For 200 ms that is 200 * 48 = 9600
// samples, so exp (-1 / 9600), about 0.9999.
float releaseCoefficient (double ms) { return std::exp (-1.0f / static_cast<float> (ms * 48000.0 * 0.001)); }
}   // namespace

TEST_F (MasterLimiterPanelTest, PresetsShowAndWriteTheirValues)
{
    struct Case
    {
        const char* name;
        // A reference into this fixture's panel, so the table can only be built inside the test
        // body, after SetUp.
        juce::TextButton& button;
        double ceiling, attack, release;
        const char* texts[3];
        const char* lit;
    };
    // The ceiling is a linear gain while its text is in decibels: 20 log10 (0.944) is about -0.5,
    // 0.891 gives -1.0 and 0.794 gives -2.0.
    const Case cases[] = {
        { "SOFT", panel->softButton, 0.944, 10.0, 400.0, { "-0.5 dB", "10.0 ms", "400 ms" }, "100" },
        { "MEDIUM", panel->mediumButton, 0.891, 3.0, 200.0, { "-1.0 dB", "3.0 ms", "200 ms" }, "010" },
        { "HARD", panel->hardButton, 0.794, 0.5, 60.0, { "-2.0 dB", "0.5 ms", "60 ms" }, "001" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The presets are clicked in turn on one panel, so each click must also put out the light
        // of the one before.
        test::clickAndWait (c.button);
        EXPECT_EQ (litPresets(), c.lit);
        EXPECT_NEAR (panel->ceilingKnob.getValue(), c.ceiling, 1.0e-6);
        EXPECT_NEAR (panel->attackKnob.getValue(), c.attack, 1.0e-6);
        EXPECT_NEAR (panel->releaseKnob.getValue(), c.release, 1.0e-6);
        EXPECT_EQ (panel->ceilingKnob.getTextFromValue (panel->ceilingKnob.getValue()), c.texts[0]);
        EXPECT_EQ (panel->attackKnob.getTextFromValue (panel->attackKnob.getValue()), c.texts[1]);
        EXPECT_EQ (panel->releaseKnob.getTextFromValue (panel->releaseKnob.getValue()), c.texts[2]);
        EXPECT_FLOAT_EQ (limiter().ceiling, (float) c.ceiling);
        EXPECT_FLOAT_EQ (limiter().attackMs, (float) c.attack);
        EXPECT_FLOAT_EQ (limiter().releaseMs, (float) c.release);
        // The coefficient is checked besides the milliseconds because storing a new time alone
        // would leave the old decay in force.
        EXPECT_FLOAT_EQ (limiter().releaseCoeff, releaseCoefficient (c.release));
    }
}

TEST_F (MasterLimiterPanelTest, ALitPresetClickedAgainStaysLitAndWritesNothing)
{
    test::clickAndWait (panel->softButton);
    // Written straight to the engine, so the panel knows nothing of it. If the second click
    // applied the preset again, the ceiling would return to 0.944.
    limiter().ceiling = 0.6f;   // moved by a controller meanwhile
    test::clickAndWait (panel->softButton);
    EXPECT_EQ (litPresets(), "100");
    EXPECT_EQ (limiter().ceiling, 0.6f);
}

TEST_F (MasterLimiterPanelTest, AnyLimiterKnobMoveTurnsThePresetsOff)
{
    struct Case
    {
        const char* name;
        juce::Slider& knob;
        double value;
    };
    for (const auto& c : { Case { "ceiling", panel->ceilingKnob, 0.7 }, Case { "attack", panel->attackKnob, 5.0 },
                           Case { "release", panel->releaseKnob, 500.0 } })
    {
        SCOPED_TRACE (c.name);
        // Lights a preset for the knob to turn off, and puts back whatever the previous round
        // moved.
        test::clickAndWait (panel->mediumButton);
        ASSERT_EQ (litPresets(), "010");
        // The synchronous notification runs the listeners before setValue returns, so the lights
        // can be read on the next line.
        c.knob.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (litPresets(), "000");
    }
    EXPECT_FLOAT_EQ (limiter().ceiling, 0.891f);   // the last preset, then only the release moved
    EXPECT_FLOAT_EQ (limiter().releaseMs, 500.0f);
    EXPECT_FLOAT_EQ (limiter().releaseCoeff, releaseCoefficient (500.0));
}

TEST_F (MasterLimiterPanelTest, ResetWritesTheDefaultsThroughTheKnobsShortlyAfter)
{
    test::clickAndWait (panel->hardButton);
    test::clickAndWait (panel->resetButton);
    EXPECT_EQ (litPresets(), "000");
    // The lights go out at once but the values arrive later, hence the wait. HARD left the release
    // at 60 ms, so 200 can only come from the reset.
    ASSERT_TRUE (test::runMessageLoopUntil ([this] { return limiter().releaseMs == 200.0f; }));
    EXPECT_FLOAT_EQ (limiter().ceiling, 0.977f);
    EXPECT_FLOAT_EQ (limiter().attackMs, 1.0f);
    EXPECT_EQ (panel->releaseKnob.getValue(), 200.0);
    // 200 ms is also MEDIUM's release, yet the knob moves made by the reset must light no preset.
    EXPECT_EQ (litPresets(), "000");
}

TEST_F (MasterLimiterPanelTest, SyncFromEngineShowsTheLimiterAndKeepsALitPreset)
{
    test::clickAndWait (panel->softButton);
    // Moved without notification, so the engine's gain stays as it was; the last check then shows
    // that the sync leaves the master knob alone.
    panel->masterKnob.setValue (0.25, juce::dontSendNotification);
    limiter().ceiling = 0.8f;
    limiter().attackMs = 20.0f;
    limiter().setReleaseMs (750.0f);
    limiter().enabled = false;
    // A caption replaced from outside; the sync has to put LIMITER back.
    panel->limiterButton.setButtonText ("LEARN");
    panel->syncFromEngine();

    EXPECT_NEAR (panel->ceilingKnob.getValue(), 0.8, 1.0e-6);
    EXPECT_NEAR (panel->attackKnob.getValue(), 20.0, 1.0e-6);
    EXPECT_EQ (panel->releaseKnob.getValue(), 750.0);
    EXPECT_FALSE (panel->limiterButton.getToggleState());
    EXPECT_EQ (panel->limiterButton.getButtonText(), "LIMITER");
    // SOFT stays lit although the values no longer match it: a sync does not count as a knob move.
    EXPECT_EQ (litPresets(), "100");
    EXPECT_EQ (panel->masterKnob.getValue(), 0.25);
}

TEST_F (MasterLimiterPanelTest, LimiterButtonSwitchesTheLimiter)
{
    // The clicks below rely on the limiter starting switched on: the first turns it off, the
    // second on again.
    ASSERT_TRUE (panel->limiterButton.getToggleState());
    test::clickAndWait (panel->limiterButton);
    EXPECT_FALSE (limiter().enabled);
    test::clickAndWait (panel->limiterButton);
    EXPECT_TRUE (limiter().enabled);
}

TEST_F (MasterLimiterPanelTest, BuildingThePanelShowsTheEngineAndWritesNothing)
{
    // The panel from SetUp goes first, so the engine values set next are seen only by the new
    // panel, as it is built.
    panel.reset();
    engine->masterGain = 0.3f;
    limiter().ceiling = 0.9f;
    limiter().attackMs = 2.0f;
    limiter().setReleaseMs (300.0f);
    limiter().enabled = false;
    panel = std::make_unique<MasterLimiterPanel> (*engine, *master);
    EXPECT_NEAR (panel->masterKnob.getValue(), 0.3, 1.0e-6);
    EXPECT_NEAR (panel->ceilingKnob.getValue(), 0.9, 1.0e-6);
    EXPECT_NEAR (panel->attackKnob.getValue(), 2.0, 1.0e-6);
    EXPECT_EQ (panel->releaseKnob.getValue(), 300.0);
    EXPECT_FALSE (panel->limiterButton.getToggleState());
    EXPECT_EQ (litPresets(), "000");
    // Compared exactly, not nearly: a value rounded by a knob and written back to the engine would
    // fail here.
    EXPECT_EQ (engine->masterGain, 0.3f);
    EXPECT_EQ (limiter().ceiling, 0.9f);
    EXPECT_EQ (limiter().attackMs, 2.0f);
    EXPECT_EQ (panel->getWidth(), 480);
    EXPECT_EQ (panel->getHeight(), 600);
    EXPECT_FALSE (panel->getWantsKeyboardFocus());
    // The buttons must act on the press rather than the release, and must not take keyboard focus
    // when clicked.
    for (auto* b : { &panel->limiterButton, &panel->resetButton, &panel->softButton, &panel->mediumButton, &panel->hardButton })
    {
        EXPECT_TRUE (b->getTriggeredOnMouseDown()) << b->getButtonText();
        EXPECT_FALSE (b->getWantsKeyboardFocus()) << b->getButtonText();
    }
}

TEST_F (MasterLimiterPanelTest, ControlsForTheLimiterTargets)
{
    struct Case
    {
        const char* suffix;
        juce::Component* control;
    };
    // The null rows show that a suffix must match exactly: another case, a longer name or an empty
    // text finds no control, and the master knob is not a limiter target.
    const Case cases[] = {
        { "ceiling", &panel->ceilingKnob },
        { "attack", &panel->attackKnob },
        { "release", &panel->releaseKnob },
        { "on", &panel->limiterButton },
        { "soft", &panel->softButton },
        { "medium", &panel->mediumButton },
        { "hard", &panel->hardButton },
        { "master", nullptr },
        { "enable", nullptr },
        { "limiter_on", nullptr },
        { "", nullptr },
        { "SOFT", nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ (panel->findControlForParam (c.suffix), c.control) << c.suffix;
}

TEST (MasterLimiterTexts, ValueTextsOfTheKnobs)
{
    EXPECT_EQ (MasterLimiterPanel::masterText (0.0), "-inf dB");
    // About -80.9 dB, which already reads as silence.
    EXPECT_EQ (MasterLimiterPanel::masterText (0.00009), "-inf dB");
    EXPECT_EQ (MasterLimiterPanel::masterText (1.0), "0.0 dB");
    EXPECT_EQ (MasterLimiterPanel::masterText (0.5), "-6.0 dB");
    // A gain that is not a number must give the silence text rather than "nan dB".
    EXPECT_EQ (MasterLimiterPanel::masterText (std::nan ("")), "-inf dB");
    EXPECT_EQ (MasterLimiterPanel::ceilingText (0.977), "-0.2 dB");
    // Unlike the master text, the ceiling text stops at -80 dB instead of showing minus infinity.
    EXPECT_EQ (MasterLimiterPanel::ceilingText (0.0), "-80.0 dB");
    EXPECT_EQ (MasterLimiterPanel::attackText (0.5), "0.5 ms");
    // Fractions of a millisecond are cut off, not rounded: 60.9 reads 60.
    EXPECT_EQ (MasterLimiterPanel::releaseText (60.9), "60 ms");
}

TEST_F (MasterLimiterPanelTest, TypedDecibelsIntoMasterAndCeilingAndMillisecondsIntoTheTimes)
{
    struct Case
    {
        const char* knob;
        const char* typed;
        double before, after;
    };
    // Typed decibels become a gain rounded to the knob's step and held to its range: -6 is
    // 0.50119, kept as 0.501; +3 would be 1.41 and stops at 1.0; -20 would be 0.1 and stops at the
    // ceiling's lowest, 0.5. Text that gives no usable number, "nan" and an empty box included,
    // leaves the old value.
    const Case cases[] = {
        { "master", "-6", 1.0, 0.501 },
        { "master", "-6.0 dB", 1.0, 0.501 },
        { "master", "-inf", 0.7, 0.0 },
        { "master", "-inf dB", 0.7, 0.0 },
        { "master", "0", 0.5, 1.0 },
        { "master", "+3", 0.5, 1.0 },
        { "master", "abc", 0.7, 0.7 },
        { "master", "nan", 0.7, 0.7 },
        { "master", "", 0.7, 0.7 },
        { "ceiling", "-1", 0.977, 0.891 },
        { "ceiling", "-20", 0.977, 0.5 },
        { "ceiling", "0", 0.8, 1.0 },
        { "ceiling", "loud", 0.8, 0.8 },
        { "ceiling", "inf", 0.8, 0.8 },
        { "attack", "5", 1.0, 5.0 },
        { "attack", "99", 1.0, 50.0 },
        { "attack", "fast", 3.0, 3.0 },
        { "release", "250 ms", 100.0, 250.0 },
        { "release", "5000", 100.0, 1000.0 },
        { "release", "", 120.0, 120.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.knob << " typed \"" << c.typed << "\"");
        const juce::String name (c.knob);
        auto& knob = name == "master" ? panel->masterKnob : name == "ceiling" ? panel->ceilingKnob
                                                        : name == "attack"    ? panel->attackKnob
                                                                              : panel->releaseKnob;
        // Sent with notification so the engine holds the starting value too; otherwise the engine
        // checks for rejected text would compare against an older gain.
        knob.setValue (c.before, juce::sendNotificationSync);
        test::typeInto (test::valueBoxOf (knob), c.typed);
        EXPECT_NEAR (knob.getValue(), c.after, 1.0e-6);
        // The box must show the value in force, formatted by the knob, so rejected or clamped text
        // does not stay on display.
        EXPECT_EQ (test::valueBoxOf (knob).getText(), knob.getTextFromValue (knob.getValue()));
        if (name == "master")
        {
            EXPECT_NEAR (engine->masterGain, c.after, 1.0e-6);
        }
        if (name == "ceiling")
        {
            EXPECT_NEAR (limiter().ceiling, c.after, 1.0e-6);
        }
    }
}

TEST_F (MasterLimiterPanelTest, OutputMetersFallAndHoldTheirPeaksTickByTick)
{
    engine->outputLevelL = 0.8f;
    engine->outputLevelR = 0.4f;
    // A rising level is taken over whole in one tick; only the fall is smoothed.
    panel->timerCallback();
    EXPECT_EQ (panel->meterLevelL, 0.8f);
    EXPECT_EQ (panel->meterLevelR, 0.4f);
    EXPECT_EQ (panel->peakL, 0.8f);

    engine->outputLevelL = engine->outputLevelR = 0.0f;
    panel->timerCallback();
    // Each silent tick keeps 85 % of the level: 0.8 * 0.85 = 0.68 and 0.4 * 0.85 = 0.34.
    EXPECT_FLOAT_EQ (panel->meterLevelL, 0.68f);
    EXPECT_FLOAT_EQ (panel->meterLevelR, 0.34f);
    // With the silent tick above, these 28 passes make 29 ticks since the peak was set.
    for (int tick = 2; tick < 30; ++tick)
        panel->timerCallback();
    EXPECT_EQ (panel->peakL, 0.8f);   // held while 29 ticks pass
    // The 30th tick ends the hold. From here the peak keeps 95 % per tick: 0.8, 0.76, 0.722.
    panel->timerCallback();
    EXPECT_FLOAT_EQ (panel->peakL, 0.76f);
    panel->timerCallback();
    EXPECT_FLOAT_EQ (panel->peakL, 0.722f);

    // The fall is worked out from the previous level, so a NaN let in once would stay in the meter
    // for good.
    engine->outputLevelL = std::nanf ("");
    panel->timerCallback();
    EXPECT_TRUE (std::isfinite (panel->meterLevelL));
}

TEST_F (MasterLimiterPanelTest, GainReductionMeterOnItsEighteenDecibelScale)
{
    // The value is the share of gain taken away: 0.5 leaves half, which is -6.02 dB, or about a
    // third of the 18 dB scale.
    limiter().gainReduction = 0.5f;   // -6 dB
    panel->timerCallback();
    EXPECT_NEAR (panel->grLevel, 6.0206f / 18.0f, 1.0e-4);
    EXPECT_EQ (panel->grRaw, 0.5f);
    limiter().gainReduction = 0.0f;
    panel->timerCallback();
    // The two fall at different rates: the bar keeps 90 % per tick, the raw value behind the
    // readout 92 %, so 0.5 becomes 0.46.
    EXPECT_NEAR (panel->grLevel, 0.9f * 6.0206f / 18.0f, 1.0e-4);
    EXPECT_FLOAT_EQ (panel->grRaw, 0.46f);
    limiter().gainReduction = 1.0f;   // all of it: -80 dB, off the scale
    panel->timerCallback();
    // The bar is held at the full scale, however far the reduction goes beyond 18 dB.
    EXPECT_EQ (panel->grLevel, 1.0f);
    EXPECT_EQ (MasterLimiterPanel::reductionReadout (0.5f), "-6.0 dB");
}

TEST (MasterLimiterReadouts, SilenceReadsMinusInfinityInGreenAndNoReduction)
{
    const auto silent = MasterLimiterPanel::peakReadout (0.0f);
    EXPECT_EQ (silent.text, "-inf dB");
    EXPECT_EQ (silent.colour, juce::Colour (Palette::getColour (Palette::green)));
    EXPECT_EQ (MasterLimiterPanel::reductionReadout (0.0f), "0.0 dB");
    // A reduction of about 0.006 dB rounds to nothing and must not read "-0.0 dB".
    EXPECT_EQ (MasterLimiterPanel::reductionReadout (0.0007f), "0.0 dB");
    EXPECT_EQ (MasterLimiterPanel::peakReadout (1.0f).colour, juce::Colour (0xffff4030u));
    EXPECT_EQ (MasterLimiterPanel::peakReadout (0.6f).colour, juce::Colour (0xffeebb44u));
    EXPECT_EQ (MasterLimiterPanel::peakReadout (0.1f).text, "-20.0 dB");
}

TEST (MasterLimiterLayout, At480By600)
{
    using R = juce::Rectangle<int>;
    // The right column runs from x 156 to 466. Three presets of 98 with gaps of 8 fill its 310
    // pixels; the knob columns are 310 / 3 = 103 wide, and a 64-pixel knob is centred in each with
    // the half pixel dropped: 156 + 19 = 175. The value slot covers the lowest 18 pixels of its
    // knob, both ending at y 226.
    const auto l = MasterLimiterPanel::computeLayout (480, 600);
    EXPECT_EQ (l.limiter, R (156, 28, 110, 30));
    EXPECT_EQ (l.reset, R (402, 28, 64, 30));
    EXPECT_EQ (l.presets[0], R (156, 76, 98, 30));
    EXPECT_EQ (l.presets[1], R (262, 76, 98, 30));
    EXPECT_EQ (l.presets[2], R (368, 76, 98, 30));
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (l.titles[(size_t) j], R (156 + 103 * j, 132, 103, 14));
        EXPECT_EQ (l.knobs[(size_t) j], R (175 + 103 * j, 148, 64, 78));
        EXPECT_EQ (l.valueSlots[(size_t) j], R (171 + 103 * j, 208, 72, 18));
    }
    EXPECT_EQ (l.masterTitle, R (156, 301, 310, 16));
    EXPECT_EQ (l.masterKnob, R (226, 319, 169, 189));
    EXPECT_EQ (l.dividerY, 263);

    // Segments of 7 with a 1-pixel gap repeat every 8 pixels, so 63 of them take 504 and reach
    // from y 564 up to 60.
    const auto scale = MasterLimiterPanel::meterScale (600);
    EXPECT_EQ (scale.segments, 63);
    EXPECT_EQ (scale.segmentHeight, 7);
    EXPECT_EQ (scale.bottom, 564);
}

TEST_F (MasterLimiterPanelTest, EverySizeFromNothingUpLaysOutWithoutNegativeSizes)
{
    // Widths go up in sevens to 203, where room runs out and subtractions could turn negative,
    // then in hundreds.
    for (int w = 0; w <= 1200; w += (w < 200 ? 7 : 100))
        for (const auto h : { 0, 10, 60, 96, 100, 262, 400, 600, 1200 })
        {
            SCOPED_TRACE (testing::Message() << w << " x " << h);
            const auto l = MasterLimiterPanel::computeLayout (w, h);
            for (const auto r : { l.limiter, l.reset, l.presets[0], l.presets[1], l.presets[2], l.titles[0], l.knobs[2],
                                  l.valueSlots[1], l.masterTitle, l.masterKnob })
                EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << r.toString();
            panel->setSize (w, h);
            // The picture is not examined; painting only has to get through at each size, zero
            // included.
            test::paintToImage (*panel);
        }
}

TEST_F (MasterLimiterPanelTest, FullScaleLightsTheOutputMeterUpToZeroDecibels)
{
    engine->outputLevelL = 1.0f;
    panel->timerCallback();
    // Full scale sits at 56 of 63 segments, which leaves seven above 0 dB. The next value, about
    // -90 dB, is below the scale and gives exactly 0.
    EXPECT_NEAR (MasterLimiterPanel::segmentPosition (1.0f, 63), 56.0f, 1.0e-4);
    EXPECT_EQ (MasterLimiterPanel::segmentPosition (0.00003f, 63), 0.0f);
    // Segments 0 to 55 are lit by the level and 56 by the peak, so 57 is the first that has to be
    // dark.
    const auto image = test::paintToImage (*panel);
    // Segment i (0 at the bottom) spans y = 564 - 8 (i + 1) .. + 7; the left meter at x 19..40.
    auto lit = [&image] (int x, int i) { return image.getPixelAt (x, 564 - 8 * (i + 1) + 3).getBrightness() > 0.3f; };
    EXPECT_TRUE (lit (30, 0));
    EXPECT_TRUE (lit (30, 55));
    EXPECT_FALSE (lit (30, 57));   // the held peak marks 56
    EXPECT_FALSE (lit (83, 0));    // the right channel is silent
}

// The knobs keep their pictures between paints, but a waiting MIDI learn must
// still light them: a picture kept from before learn began would hide the glow.
TEST_F (MasterLimiterPanelTest, KeptKnobPicturesStillShowTheLearnGlow)
{
    panel->setSize (480, 600);
    const auto knobArea = panel->ceilingKnob.getBounds();
    // An empty area would give pictures with no pixels to compare, and the final check would pass
    // without showing anything.
    ASSERT_FALSE (knobArea.isEmpty());
    const auto before = panel->createComponentSnapshot (knobArea, true, 1.0f);

    // This flag is global, not part of the fixture. It is cleared before any check runs, so a
    // failure here cannot leave learn on for later tests.
    midiLearnModeOn = true;
    const auto during = panel->createComponentSnapshot (knobArea, true, 1.0f);
    midiLearnModeOn = false;
    const auto after = panel->createComponentSnapshot (knobArea, true, 1.0f);

    // Both pictures must have the same size, since only the first one's bounds are walked; here
    // they are all taken from one area at one scale.
    auto differs = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE (differs (before, during)) << "the knob glows while learn waits";
    EXPECT_FALSE (differs (before, after)) << "and looks as before once learn ends";
}
