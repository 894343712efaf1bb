// The main echo without a window: a mapped controller, SYNC and the tempo's
// answer, DUB IT, the preset arrows, the reset and a preset file reach the
// engine and every view of them.

#include "controls/DelayFactoryPresets.h"
#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/DelayTargets.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// What the delay panel and the decks show: how often they were told, and of what.
struct EchoView final : DelayControls::Listener
{
    void delayChanged (const DelayControls& controls) override
    {
        ++told;
        sync = controls.syncOn();
        division = controls.division();
        row = controls.factoryRow();
        name = controls.presetName();
        feedback = controls.feedback();
        dubHeld = controls.sweeping (0) && controls.sweeping (1);
    }
    void delayTempoAsked() override { ++asked; }
    void delayTempoShown() override { ++tempoShown; }

    int told = 0, asked = 0, tempoShown = 0, division = -1, row = -2;
    bool sync = false, dubHeld = false;
    juce::String name;
    float feedback = -1.0f;
};

const char* const allIds[] = {
    "delay_feedback",
    "delay_time",
    "delay_sync",
    "delay_tone",
    "delay_wow_rate",
    "delay_wow_depth",
    "delay_flutter_rate",
    "delay_flutter_depth",
    "delay_saturation",
    "delay_tape_lp",
    "delay_sh_rate",
    "delay_sh_depth",
    "delay_band_low",
    "delay_band_mid",
    "delay_band_top",
    "delay_mix",
    "delay_output",
    "delay_on",
    "delay_hold",
    "delay_preset_prev",
    "delay_preset_next",
    "delay_tap",
};

struct EchoRig
{
    EchoRig()
    {
        for (const auto* id : allIds)
            registerDelayTargets (core.midiMapper, core.delay, { id });
        core.delay.addListener (&view);
    }
    ~EchoRig() { core.delay.removeListener (&view); }

    void send (const juce::String& id, int value, int number = 7) { test::sendMapped (core.midiMapper, id, number, value); }
    float getter (const char* id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    TapeDelay& echo = core.engine.delay;
    EchoView view;
};
}   // namespace

// Each mapped control reaches the echo and is told once to every view, with or
// without a window; its getter reads back where it put the control.
TEST (DelayControls, MappedControllersReachTheEchoAndEveryView)
{
    struct Case
    {
        const char* id;
        int value;
        float (*echoValue) (const TapeDelay&);
        float expected, getter;
    };
    const Case cases[] = {
        { "delay_feedback", 127, [] (const TapeDelay& e) { return e.feedback.load(); }, 1.15f, 1.0f },
        { "delay_feedback", 0, [] (const TapeDelay& e) { return e.feedback.load(); }, 0.0f, 0.0f },
        { "delay_time", 127, [] (const TapeDelay& e) { return e.delayMs.load(); }, 1000.0f, 1.0f },
        { "delay_time", 0, [] (const TapeDelay& e) { return e.delayMs.load(); }, 1.0f, 0.0f },
        { "delay_tone", 127, [] (const TapeDelay& e) { return e.damp.load(); }, 1.0f, 1.0f },
        { "delay_mix", 0, [] (const TapeDelay& e) { return e.mix.load(); }, 0.0f, 0.0f },
        { "delay_output", 0, [] (const TapeDelay& e) { return e.output.load(); }, 0.0f, 0.0f },
        { "delay_wow_rate", 127, [] (const TapeDelay& e) { return e.wowRate.load(); }, 3.0f, 1.0f },
        { "delay_wow_depth", 127, [] (const TapeDelay& e) { return e.wowDepth.load(); }, 2.0f, 1.0f },
        { "delay_flutter_rate", 127, [] (const TapeDelay& e) { return e.flutterRate.load(); }, 15.0f, 1.0f },
        { "delay_flutter_depth", 127, [] (const TapeDelay& e) { return e.flutterDepth.load(); }, 0.5f, 1.0f },
        { "delay_saturation", 0, [] (const TapeDelay& e) { return e.saturation.load(); }, 0.0f, 0.0f },
        { "delay_tape_lp", 0, [] (const TapeDelay& e) { return e.tapeLPFreq.load(); }, 1000.0f, 0.0f },
        { "delay_sh_rate", 127, [] (const TapeDelay& e) { return e.sandHRate.load(); }, 20.0f, 1.0f },
        { "delay_sh_depth", 127, [] (const TapeDelay& e) { return e.sandHDepth.load(); }, 500.0f, 1.0f },
        // Switches: a press toggles them (LOW starts out, MID, HIGH and DELAY in).
        { "delay_band_low", 127, [] (const TapeDelay& e) { return e.bandLow.load() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "delay_band_mid", 127, [] (const TapeDelay& e) { return e.bandMid.load() ? 1.0f : 0.0f; }, 0.0f, 0.0f },
        { "delay_band_top", 127, [] (const TapeDelay& e) { return e.bandTop.load() ? 1.0f : 0.0f; }, 0.0f, 0.0f },
        { "delay_on", 127, [] (const TapeDelay& e) { return e.enabled.load() ? 1.0f : 0.0f; }, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        EchoRig rig;
        rig.send (c.id, c.value);
        EXPECT_NEAR (c.echoValue (rig.echo), c.expected, c.expected * 1.0e-5f + 1.0e-5f);
        EXPECT_EQ (rig.view.told, 1);
        EXPECT_NEAR (rig.getter (c.id), c.getter, 1.0e-4f);
    }
}

// TIME's travel is the knob's: 500 ms at its middle; with SYNC on, the nearest
// of the nineteen divisions.
TEST (DelayControls, TimeTravelsOnTheKnobsSkewAndOverTheDivisions)
{
    EchoRig rig;
    rig.core.delay.setTimeTravel (0.5f);
    EXPECT_NEAR (rig.echo.delayMs.load(), 500.0f, 1.0e-3f);
    EXPECT_NEAR (rig.core.delay.timeTravel(), 0.5f, 1.0e-5f);

    rig.core.engine.tapTempo.bpm = 120.0;
    rig.core.delay.setSync (true);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 375.0f);   // "1/8 D" at 120 BPM
    for (const auto& [x, division] : { std::pair { 0.0f, 1 }, { 0.5f, 10 }, { 0.52f, 10 }, { 0.53f, 11 }, { 1.0f, 19 } })
    {
        SCOPED_TRACE (x);
        rig.core.delay.setTimeTravel (x);
        EXPECT_EQ (rig.view.division, division);
        EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), (float) DelayControls::syncedTimeMs (120.0, division, false));
        EXPECT_NEAR (rig.core.delay.timeTravel(), (division - 1) / 18.0f, 1.0e-6f);
    }
}

// A controller engages SYNC with no window: a press asks the core's tempo once
// (no deck plays, so the answer is only told), and the tempo's news retune the
// echo. A repeated press asks nothing; leaving keeps the last synced time.
TEST (DelayControls, SyncAsksTheCoresTempoAndFollowsItsNews)
{
    EchoRig rig;
    rig.send ("delay_sync", 127);
    EXPECT_TRUE (rig.view.sync);
    EXPECT_EQ (rig.view.asked, 1);
    EXPECT_EQ (rig.getter ("delay_sync"), 1.0f);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 375.0f) << "no tempo yet: the echo keeps its time";

    rig.core.tempo.setTempo (100.0);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), (float) DelayControls::syncedTimeMs (100.0, 12, false));
    EXPECT_GE (rig.view.tempoShown, 1);

    rig.core.delay.setDotted (true);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), (float) DelayControls::syncedTimeMs (100.0, 12, true));

    rig.core.delay.pressSync (true);   // what a second "on" of a switch target does not do
    EXPECT_EQ (rig.view.asked, 2);
    const auto synced = rig.echo.delayMs.load();
    rig.send ("delay_sync", 127);
    EXPECT_FALSE (rig.view.sync);
    EXPECT_EQ (rig.echo.delayMs.load(), synced);
    rig.core.tempo.setTempo (140.0);
    EXPECT_EQ (rig.echo.delayMs.load(), synced) << "out of SYNC the tempo leaves the echo alone";
}

// DUB IT held from a controller holds the loop and tells the views to sweep
// the time; the arrows step the rows from none, SYNC off; TAP reaches the tempo.
TEST (DelayControls, DubItArrowsAndTapWorkWithoutAWindow)
{
    EchoRig rig;
    rig.core.delay.setHold (false);
    rig.send ("delay_hold", 127, 200);
    EXPECT_TRUE (rig.echo.hold.load());
    EXPECT_TRUE (rig.view.dubHeld);
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 0.05f);
    rig.core.delay.setDubHold (false);
    EXPECT_FALSE (rig.view.dubHeld);
    EXPECT_FLOAT_EQ (rig.echo.feedbackRampSeconds.load(), 2.2f);

    rig.core.delay.setSync (true);
    rig.send ("delay_preset_next", 127, 128 + 40);
    EXPECT_EQ (rig.view.row, 1);
    EXPECT_EQ (rig.view.name, "1/8 DUB");
    EXPECT_FALSE (rig.view.sync);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), DelayFactoryPresets::rows[1].delayMs);
    EXPECT_FLOAT_EQ (rig.view.feedback, DelayFactoryPresets::rows[1].feedback);
    rig.send ("delay_preset_prev", 127, 128 + 41);
    rig.send ("delay_preset_prev", 127, 128 + 41);
    EXPECT_EQ (rig.view.row, DelayFactoryPresets::numRows - 1);

    rig.core.sessions.resetToDefaults();
    EXPECT_EQ (rig.core.delay.factoryRow(), -1);
    EXPECT_TRUE (rig.core.delay.presetName().isEmpty());
    EXPECT_EQ (rig.core.delay.division(), DelayControls::defaultDivisionId);

    const auto shownBefore = rig.view.tempoShown;
    rig.send ("delay_tap", 127, 128 + 42);
    EXPECT_EQ (rig.view.tempoShown, shownBefore + 1);
    EXPECT_EQ (rig.core.engine.tapTempo.bpm, 0.0) << "one tap keeps the tempo";
}

// A value that is not a number, a band, deck or division that does not exist
// change nothing and tell nobody; others are limited to their ranges.
// A deck's delay knob sweeps the echo's time while DUB IT holds on that deck
// (or a controller's DUB IT on both): the sweep keeps the time it started from
// and gives it back at its end, a repeated start or end keeps and gives back
// nothing, and the reset ends every sweep without writing a time back.
TEST (DelayControls, SweepsGiveTheTimeBackAndTheResetEndsThem)
{
    EchoRig rig;
    auto& delay = rig.core.delay;
    delay.setTimeMs (375.0f);
    rig.core.gestures.dubIt (1, true);
    EXPECT_TRUE (delay.sweeping (1));
    EXPECT_FALSE (delay.sweeping (0));
    EXPECT_TRUE (rig.view.told > 0);
    delay.sweepTimeMs (900.0f);
    rig.core.gestures.dubIt (1, true);   // pressed again: the swept time is not kept
    rig.core.gestures.dubIt (1, false);
    EXPECT_FALSE (delay.sweeping (1));
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 375.0f);
    delay.setTimeMs (500.0f);
    delay.setSweep (1, false);   // ended again: the time set meanwhile stays
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 500.0f);
    for (const auto deck : { -1, 2 })
    {
        delay.setSweep (deck, true);
        EXPECT_FALSE (delay.sweeping (deck));
    }

    rig.send ("delay_hold", 127, 200);
    EXPECT_TRUE (delay.sweeping (0) && delay.sweeping (1));
    delay.sweepTimeMs (80.0f);
    rig.core.sessions.resetToDefaults();
    EXPECT_FALSE (delay.sweeping (0) || delay.sweeping (1));
    EXPECT_FALSE (rig.view.dubHeld);
    TapeDelay firstLaunch;
    firstLaunch.resetToDefaults();
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), firstLaunch.delayMs.load()) << "the reset's time, not the one the sweep started from";
}

TEST (DelayControls, ValuesOutOfReachAreLimitedAndOthersIgnored)
{
    EchoRig rig;
    auto& d = rig.core.delay;
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    d.setFeedback (nan);
    d.setTimeTravel (nan);
    d.setBand (3, true);
    d.setBand (-1, true);
    d.setSend (2, true);
    d.setDivision (0);
    d.setDivision (DelayControls::numDivisions + 1);
    d.setDivision (d.division());
    d.applyFactoryRow (DelayFactoryPresets::numRows);
    d.applyFactoryRow (-1);
    EXPECT_EQ (rig.view.told, 0);
    d.setFeedback (9.0f);
    d.setMix (-1.0f);
    d.setTape (DelayControls::Tape::tapeLowPass, 1.0e9f);
    d.setTimeMs (5000.0f);
    EXPECT_FLOAT_EQ (rig.echo.feedback.load(), TapeDelay::feedbackRange.maximum);
    EXPECT_FLOAT_EQ (rig.echo.mix.load(), 0.0f);
    EXPECT_FLOAT_EQ (rig.echo.tapeLPFreq.load(), TapeDelay::tapeLowPassRange.maximum);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), TapeDelay::delayMsRange.maximum);
    EXPECT_EQ (rig.view.told, 4);
}

// A ".twdelay" file saved and loaded without a window: the division it carries
// counts, and under SYNC the echo follows it.
TEST (DelayControls, PresetFilesCarryTheDivisionAndASyncedEchoFollowsIt)
{
    EchoRig rig;
    const juce::TemporaryFile temporary (".twdelay");
    auto& d = rig.core.delay;
    d.setDivision (8);
    d.setFeedback (0.66f);
    const auto file = d.savePresetFile (temporary.getFile());
    ASSERT_TRUE (file.existsAsFile());

    d.resetToInit();
    EXPECT_EQ (d.division(), DelayControls::defaultDivisionId);
    rig.core.engine.tapTempo.bpm = 120.0;
    d.setSync (true);
    d.loadPresetFile (file);
    EXPECT_EQ (rig.view.division, 8);
    EXPECT_FLOAT_EQ (rig.view.feedback, 0.66f);
    EXPECT_FLOAT_EQ (rig.echo.delayMs.load(), 500.0f) << "1/4 at 120 BPM";
    EXPECT_EQ (rig.view.name, file.getFileNameWithoutExtension());
    file.deleteFile();
}
