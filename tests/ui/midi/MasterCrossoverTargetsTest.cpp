// The master gain and crossover targets on the real main component: what each
// setter writes into the engine and the panels, what its getter reads back,
// and the main echo's band corners following the crossover's splits.

#include "ui/effects/EQPanel.h"
#include "ui/main/MainFaceRig.h"

#include "ui/midi/TargetCalls.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

namespace
{
using MasterCrossoverTargets = test::MainFaceTest;

using test::get;
using test::set;
using test::target;
} // namespace

TEST_F (MasterCrossoverTargets, IdsLabelsAndKindsFollowTheRegistry)
{
    test::MainUnderTest main;
    struct Row
    {
        const char* id;
        const char* label;
        bool toggle;
    };
    const Row rows[] {
        { "master_gain", "Master Gain", false },        { "xover_trim_0", "EQ XOver Sub Trim", false },
        { "xover_trim_3", "EQ XOver High Trim", false }, { "xover_kill_2", "Kill Mids", true },
        { "xover_solo_3", "Solo Tops", true },           { "xover_freq_0", "Sub/Bass Freq", false },
        { "xover_freq_1", "Bass/Mid Freq", false },      { "xover_freq_2", "Mid/Tops Freq", false },
        { "xover_gain_1", "Crossover Bass Gain", false }, { "xover_gain_3", "Crossover Tops Gain", false },
    };
    for (const auto& row : rows)
    {
        const auto& t = target (main, row.id);
        EXPECT_EQ (t.displayName, row.label);
        EXPECT_EQ (t.isToggle, row.toggle) << row.id;
        EXPECT_FALSE (t.isMomentary) << row.id;
    }
    EXPECT_EQ (main.midiMapper.findTarget ("xover_freq_3"), nullptr);

    // Registered in the registry's order: master first, then the crossover rows in one run.
    juce::StringArray ids;
    for (const auto& [id, t] : main.midiMapper.targets)
        if (id.startsWith ("xover_"))
            ids.add (id);
    EXPECT_EQ (ids.size(), 19);
}

// Before the master drawer was ever opened only the engine changes; the MASTER
// knob built later opens at the new gain, and from then on follows quietly.
TEST_F (MasterCrossoverTargets, MasterGainReachesTheEngineBeforeTheDrawerExists)
{
    test::MainUnderTest main;
    main.stopTimer();
    ASSERT_EQ (main.drawers.masterTargetPanel, nullptr);
    set (main, "master_gain", 0.4f);
    EXPECT_EQ (main.engine.masterGain.load(), 0.4f);
    EXPECT_EQ (main.drawers.masterLimiterPanel, nullptr);

    main.toggleMasterDrawer();
    ASSERT_NE (main.drawers.masterTargetPanel, nullptr);
    EXPECT_NEAR (main.drawers.masterTargetPanel->masterKnob.getValue(), 0.4, 1.0e-6);

    struct Row
    {
        float x, engine, getter;
    };
    for (const auto& row : { Row { 1.0f, 1.0f, 1.0f }, Row { 0.0f, 0.0f, 0.0f }, Row { 0.25f, 0.25f, 0.25f } })
    {
        set (main, "master_gain", row.x);
        EXPECT_EQ (main.engine.masterGain.load(), row.engine) << row.x;   // exactly unity at 1
        EXPECT_NEAR (main.drawers.masterTargetPanel->masterKnob.getValue(), row.engine, 0.001) << row.x;
        EXPECT_EQ (get (main, "master_gain"), row.getter) << row.x;
    }
    main.engine.masterGain = 1.7f;   // a hostile session
    EXPECT_EQ (get (main, "master_gain"), 1.0f);
}

TEST_F (MasterCrossoverTargets, BandGainMovesTheFaderAndTheEngineAtOnce)
{
    test::MainUnderTest main;
    auto& fader = main.crossoverPanel->bands[2].fader;
    struct Row
    {
        float x;
        double dB;
        float getter;
    };
    for (const auto& row : { Row { 0.0f, -24.0, 0.0f }, Row { 1.0f, 0.0, 1.0f }, Row { 0.5f, -12.0, 0.5f } })
    {
        set (main, "xover_gain_2", row.x);
        EXPECT_NEAR (fader.getValue(), row.dB, 1.0e-4) << row.x;
        EXPECT_NEAR (main.engine.crossover.bandGainDb[2].load(), row.dB, 1.0e-4) << row.x;
        EXPECT_NEAR (get (main, "xover_gain_2"), row.getter, 1.0e-4) << row.x;
    }
    // The fader's gain label follows too.
    EXPECT_TRUE (main.crossoverPanel->bands[2].gainLabel.getText().contains ("12"));
}

// The trim reaches the engine, its knob and the crossover fader at once. The
// getter reads the trim, so a fader move on the same band does not change it.
TEST_F (MasterCrossoverTargets, TrimMovesTheKnobTheBandGainAndTheFaderAtOnce)
{
    test::MainUnderTest main;
    auto& crossover = main.engine.crossover;
    auto& knob = main.eqPanel->trimKnobs[0]->getSlider();
    knob.setValue (-6.0, juce::sendNotificationSync);
    ASSERT_EQ (crossover.bandGainDb[0].load(), -6.0f);

    set (main, "xover_trim_0", 0.5f);
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (crossover.bandGainDb[0].load(), 0.0f);
    EXPECT_NEAR (main.crossoverPanel->bands[0].fader.getValue(), 0.0, 1.0e-6);
    EXPECT_NEAR (get (main, "xover_trim_0"), 0.5f, 1.0e-6f);

    set (main, "xover_gain_0", 0.25f);   // -18 dB on the fader
    EXPECT_EQ (crossover.bandGainDb[0].load(), -18.0f);
    EXPECT_NEAR (get (main, "xover_trim_0"), 0.5f, 1.0e-6f);

    struct Row
    {
        float x;
        double knobDb;
        float getter;
    };
    for (const auto& row : { Row { 0.0f, -12.0, 0.0f }, Row { 1.0f, 12.0, 1.0f }, Row { 0.75f, 6.0, 0.75f } })
    {
        set (main, "xover_trim_3", row.x);
        EXPECT_NEAR (main.eqPanel->trimKnobs[3]->getSlider().getValue(), row.knobDb, 1.0e-4) << row.x;
        EXPECT_NEAR (get (main, "xover_trim_3"), row.getter, 1.0e-4f) << row.x;
    }
}

TEST_F (MasterCrossoverTargets, SplitFrequencyIsLogarithmicAndReadsWithinItsRange)
{
    test::MainUnderTest main;
    auto& splits = main.engine.crossover.splitFrequencies;
    struct Row
    {
        const char* id;
        int split;
        float x, hz, getter;
    };
    const Row rows[] {
        { "xover_freq_0", 0, 0.0f, 40.0f, 0.0f },    { "xover_freq_0", 0, 0.5f, 126.49f, 0.5f },
        { "xover_freq_0", 0, 1.0f, 400.0f, 1.0f },   { "xover_freq_1", 1, 0.0f, 200.0f, 0.0f },
        { "xover_freq_2", 2, 1.0f, 8000.0f, 1.0f },  { "xover_freq_2", 2, 0.5f, 2529.8f, 0.5f },
    };
    for (const auto& row : rows)
    {
        set (main, row.id, row.x);
        EXPECT_NEAR (splits[(size_t) row.split], row.hz, row.hz * 1.0e-4f) << row.id << " at " << row.x;
        EXPECT_NEAR (get (main, row.id), row.getter, 1.0e-4f) << row.id << " at " << row.x;
    }

    // Splits typed in the dialog or read from a session beyond the target's range.
    struct Stored
    {
        int split;
        float hz, getter;
    };
    for (const auto& s : { Stored { 0, 30.0f, 0.0f }, Stored { 0, 900.0f, 1.0f }, Stored { 2, 12000.0f, 1.0f },
                           Stored { 1, std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        splits[(size_t) s.split] = s.hz;
        EXPECT_EQ (get (main, "xover_freq_" + juce::String (s.split)), s.getter) << s.hz;
    }
}

// Splits 1 and 2 carry the main echo's band corners with them, as a change in
// the crossover's dialog does; split 0 has no echo band of its own.
TEST_F (MasterCrossoverTargets, SplitsOneAndTwoMoveTheEchoBandCorners)
{
    test::MainUnderTest main;
    auto& delay = main.engine.delay;
    const auto low = delay.bandCornerLow.load(), high = delay.bandCornerHigh.load();

    set (main, "xover_freq_0", 1.0f);
    EXPECT_EQ (delay.bandCornerLow.load(), low);
    EXPECT_EQ (delay.bandCornerHigh.load(), high);

    set (main, "xover_freq_1", 1.0f);
    EXPECT_NEAR (delay.bandCornerLow.load(), 2000.0f, 0.5f);
    EXPECT_EQ (delay.bandCornerHigh.load(), high);

    set (main, "xover_freq_2", 0.0f);
    EXPECT_NEAR (delay.bandCornerHigh.load(), 800.0f, 0.1f);
    EXPECT_NEAR (delay.bandCornerLow.load(), 2000.0f, 0.5f);
}

// Kill and solo write their own band's flag only, whatever the panel's own
// buttons would do (linked pairs, exclusive solo, a kill clearing a solo).
TEST_F (MasterCrossoverTargets, KillAndSoloWriteOnlyTheirOwnFlag)
{
    test::MainUnderTest main;
    auto& crossover = main.engine.crossover;
    auto& panel = *main.crossoverPanel;

    main.core.crossover.setLinkAdjacent (true);
    set (main, "xover_kill_1", 1.0f);
    EXPECT_TRUE (crossover.bandKill[1].load());
    EXPECT_FALSE (crossover.bandKill[0].load());
    EXPECT_TRUE (panel.bands[1].killButton.getToggleState());
    EXPECT_EQ (get (main, "xover_kill_1"), 1.0f);
    EXPECT_EQ (get (main, "xover_kill_0"), 0.0f);

    main.core.crossover.setLinkAdjacent (false);
    main.core.crossover.setExclusiveSolo (true);
    set (main, "xover_solo_2", 1.0f);
    set (main, "xover_solo_3", 1.0f);
    EXPECT_TRUE (crossover.bandSolo[2].load());
    EXPECT_TRUE (crossover.bandSolo[3].load());
    EXPECT_TRUE (panel.bands[3].soloButton.getToggleState());

    set (main, "xover_solo_1", 1.0f);   // on a killed band: both flags stay
    EXPECT_TRUE (crossover.bandKill[1].load());
    EXPECT_TRUE (crossover.bandSolo[1].load());
    EXPECT_EQ (get (main, "xover_solo_1"), 1.0f);

    set (main, "xover_kill_1", 0.5f);   // exactly one half is off
    EXPECT_FALSE (crossover.bandKill[1].load());
    EXPECT_FALSE (panel.bands[1].killButton.getToggleState());
}
