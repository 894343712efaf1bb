// The master equaliser's targets on the real main component: what each band
// target writes, what the EQ panel then shows, what the getter reads, the
// labels of the indexed families, and a band frequency no setter could write.

#include "support/MainUnderTest.h"
#include "ui/midi/MixerTargetRig.h"

#include <cmath>

namespace
{
using EqualiserTargets = test::MainFaceTest;
using test::getTarget;
using test::setTarget;

TEST_F (EqualiserTargets, BandTargetsWriteTheBandAndThePanelShowsIt)
{
    test::MainUnderTest main;
    auto& eq = main.engine.masterEq;
    auto& panel = *main.eqPanel;
    struct Row
    {
        const char* id;
        float x;
        std::function<float()> engineValue;
        juce::Slider& control;
        float expected, tolerance, getter;
    };
    const std::vector<Row> rows {
        { "eq_freq_3", 0.5f, [&] { return eq.bands[3].frequencyHz; }, panel.strips[3].freqKnob,
          632.456f, 0.05f, 0.5f },
        { "eq_freq_3", 0.0f, [&] { return eq.bands[3].frequencyHz; }, panel.strips[3].freqKnob,
          20.0f, 0.001f, 0.0f },
        { "eq_freq_3", 1.0f, [&] { return eq.bands[3].frequencyHz; }, panel.strips[3].freqKnob,
          20000.0f, 0.5f, 1.0f },
        { "eq_freq_4", 0.5f, [&] { return eq.bands[4].frequencyHz; }, panel.strips[4].freqKnob,
          632.456f, 0.05f, 0.5f },
        { "eq_gain_0", 1.0f, [&] { return eq.bands[0].gainDb; }, panel.strips[0].gainKnob,
          12.0f, 0.001f, 1.0f },
        { "eq_gain_7", 0.25f, [&] { return eq.bands[7].gainDb; }, panel.strips[7].gainKnob,
          -6.0f, 0.001f, 0.25f },
        { "eq_q_5", 0.0f, [&] { return eq.bands[5].q; }, panel.strips[5].qKnob, 0.1f, 0.001f, 0.0f },
        { "eq_q_5", 1.0f, [&] { return eq.bands[5].q; }, panel.strips[5].qKnob, 10.0f, 0.001f, 1.0f },
        { "eq_geq_0", 0.75f, [&] { return eq.graphicGainsDb[0]; }, panel.graphicSliders[0],
          6.0f, 0.001f, 0.75f },
        { "eq_geq_30", 0.0f, [&] { return eq.graphicGainsDb[30]; }, panel.graphicSliders[30],
          -12.0f, 0.001f, 0.0f },
    };
    for (const auto& row : rows)
    {
        setTarget (main, row.id, row.x);
        ASSERT_TRUE (test::runPostedMessages());   // the panel re-reads once after a burst of moves
        EXPECT_NEAR (row.engineValue(), row.expected, row.tolerance) << row.id << " at " << row.x;
        // Each strip's knob spans its own band; it shows the value within that span.
        const auto shown = juce::jlimit (row.control.getMinimum(), row.control.getMaximum(), (double) row.expected);
        EXPECT_NEAR (row.control.getValue(), shown, row.tolerance) << row.id << " at " << row.x;
        EXPECT_NEAR (getTarget (main, row.id), row.getter, 1.0e-4f) << row.id << " at " << row.x;
    }
    // The bands a target moved are audible; the graphic band at -12 dB too.
    EXPECT_TRUE (eq.parametricActive[0].load());
    EXPECT_TRUE (eq.graphicActive[30].load());

    setTarget (main, "eq_on", 0.0f);
    EXPECT_FALSE (eq.enabled.load());
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (panel.powerButton.getToggleState());
    EXPECT_EQ (getTarget (main, "eq_on"), 0.0f);
}

// A sweep over every graphic band: the engine follows each move at once and
// the panel shows them all after the burst; a re-read still pending when the
// main component goes is dropped with it.
TEST_F (EqualiserTargets, ABurstOfGraphicMovesReachesThePanelOnceAfterIt)
{
    {
        test::MainUnderTest main;
        for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
        {
            setTarget (main, "eq_geq_" + juce::String (band), (float) band / 30.0f);
            EXPECT_NEAR (main.engine.masterEq.graphicGainsDb[(size_t) band], -12.0f + 24.0f * (float) band / 30.0f, 1.0e-4f);
        }
        ASSERT_TRUE (test::runPostedMessages());
        for (int band = 0; band < ParametricEqualiser::numGraphicBands; ++band)
            EXPECT_NEAR (main.eqPanel->graphicSliders[(size_t) band].getValue(), -12.0 + 24.0 * band / 30.0, 1.0e-3) << band;
        setTarget (main, "eq_geq_5", 1.0f);   // its re-read is still queued below
    }
    ASSERT_TRUE (test::runPostedMessages());
}

// Switching a band on at 0 dB leaves it silent until its gain moves.
TEST_F (EqualiserTargets, BandSwitchAtZeroDecibelsLeavesTheBandInactive)
{
    test::MainUnderTest main;
    auto& eq = main.engine.masterEq;
    setTarget (main, "eq_gain_2", 0.5f);
    setTarget (main, "eq_ben_2", 0.0f);
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (main.eqPanel->strips[2].enableButton.getToggleState());
    setTarget (main, "eq_ben_2", 1.0f);
    EXPECT_TRUE (eq.bands[2].enabled);
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_TRUE (main.eqPanel->strips[2].enableButton.getToggleState());
    EXPECT_EQ (getTarget (main, "eq_ben_2"), 1.0f);
    EXPECT_FALSE (eq.parametricActive[2].load());
    setTarget (main, "eq_gain_2", 0.6f);
    EXPECT_TRUE (eq.parametricActive[2].load());
}

TEST_F (EqualiserTargets, LabelsAndKindsOfTheIndexedFamilies)
{
    test::MainUnderTest main;
    struct Row
    {
        const char* id;
        const char* label;
        bool toggle;
    };
    for (const auto& row : { Row { "eq_on", "EQ On/Off", true }, Row { "eq_gain_0", "EQ Band 1 Gain", false },
                             Row { "eq_freq_4", "EQ Band 5 Freq", false }, Row { "eq_q_6", "EQ Band 7 Q", false },
                             Row { "eq_ben_7", "EQ Band 8 On/Off", true }, Row { "eq_geq_0", "EQ Graphic 20Hz", false },
                             Row { "eq_geq_2", "EQ Graphic 31Hz", false }, Row { "eq_geq_30", "EQ Graphic 20000Hz", false } })
    {
        const auto* target = main.midiMapper.findTarget (row.id);
        ASSERT_NE (target, nullptr) << row.id;
        EXPECT_EQ (target->displayName, row.label);
        EXPECT_EQ (target->isToggle, row.toggle) << row.id;
        EXPECT_FALSE (target->isMomentary) << row.id;
    }
    EXPECT_EQ (main.midiMapper.findTarget ("eq_gain_8"), nullptr);
    EXPECT_EQ (main.midiMapper.findTarget ("eq_geq_31"), nullptr);
}

// A hostile session leaves band 0 at -5 Hz: its frequency's logarithm is NaN,
// which feedback and soft takeover read as 0, so the controller picks the
// band up at the bottom of its travel and writes a real frequency again.
TEST_F (EqualiserTargets, ANegativeBandFrequencyReadsAsTheBottom)
{
    test::MainUnderTest main;
    auto& eq = main.engine.masterEq;
    eq.bands[0].frequencyHz = -5.0f;
    const auto* target = main.midiMapper.findTarget ("eq_freq_0");
    ASSERT_NE (target, nullptr);
    EXPECT_EQ (readTargetValue (*target), 0.0f);

    auto& mapping = test::mapTo (main, 21, "eq_freq_0", MidiMapping::direct);
    mapping.softTakeover = true;
    main.midiMapper.dispatch (21, 0, 127, -1);   // far from the bottom: not picked up
    EXPECT_EQ (eq.bands[0].frequencyHz, -5.0f);
    main.midiMapper.dispatch (21, 0, 0, -1);
    EXPECT_TRUE (mapping.pickedUp);
    EXPECT_FLOAT_EQ (eq.bands[0].frequencyHz, 20.0f);
    main.midiMapper.dispatch (21, 0, 64, -1);
    EXPECT_NEAR (getTarget (main, "eq_freq_0"), 64.0f / 127.0f, 1.0e-4f);
}
} // namespace
