// The tape delay's and spring reverb's targets on the real main component: what
// each setter writes into the engine and the panels, what its getter reads
// back, and, rendered offline, what the echo does under them.

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/PresetMenuEntries.h"
#include "ui/main/MainFaceRig.h"

#include "TargetTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

namespace
{
using DelayReverbTargets = test::MainFaceTest;
using test::getTarget;
using test::setTarget;

TEST_F (DelayReverbTargets, EngineValuesSpreadOverTheirRangesAndReadBack)
{
    test::MainUnderTest main;
    auto& delay = main.engine.delay;
    auto& reverb = main.engine.reverb;
    // The row holds a reference to the engine's atomic, not a copy, so the load after the setter
    // sees the new value.
    struct Row
    {
        const char* id;
        float x;
        std::atomic<float>& field;
        float value;
    };
    for (const auto& row : { Row { "delay_tape_lp", 0.0f, delay.tapeLPFreq, 1000.0f },
                             Row { "delay_tape_lp", 1.0f, delay.tapeLPFreq, 20000.0f },
                             Row { "delay_sh_rate", 0.0f, delay.sandHRate, 0.1f },
                             Row { "delay_sh_rate", 1.0f, delay.sandHRate, 20.0f },
                             Row { "delay_sh_depth", 0.5f, delay.sandHDepth, 250.0f },
                             Row { "delay_wow_rate", 1.0f, delay.wowRate, 3.0f },
                             Row { "delay_wow_depth", 0.5f, delay.wowDepth, 1.0f },
                             Row { "delay_flutter_rate", 0.2f, delay.flutterRate, 3.0f },
                             Row { "delay_flutter_depth", 1.0f, delay.flutterDepth, 0.5f },
                             Row { "delay_saturation", 0.25f, delay.saturation, 1.0f },
                             Row { "delay_tone", 0.3f, delay.damp, 0.3f },
                             Row { "delay_mix", 0.4f, delay.mix, 0.4f },
                             Row { "delay_output", 0.6f, delay.output, 0.6f },
                             Row { "reverb_mix", 0.3f, reverb.wetLevel, 0.3f },
                             Row { "reverb_room", 0.5f, reverb.roomSize, 0.5f },
                             Row { "reverb_damp", 0.2f, reverb.damping, 0.2f },
                             Row { "reverb_width", 0.7f, reverb.width, 0.7f } })
    {
        setTarget (main.midiMapper, row.id, row.x);
        // The tolerance grows with the value because floats do: 20000 may be off by about 0.2,
        // while 0.1 may be off by only 0.000002. The fixed part keeps a little room for small
        // values.
        EXPECT_NEAR (row.field.load(), row.value, row.value * 1.0e-5f + 1.0e-6f) << row.id << " at " << row.x;
        EXPECT_NEAR (getTarget (main.midiMapper, row.id), row.x, 1.0e-5f) << row.id << " at " << row.x;
    }
}

// Full travel gives a feedback of 1.15, above unity, and the getter scales it back to 1.0. One
// write has to reach the engine, the delay panel and both decks before the setter returns, since
// no message loop runs between the write and the checks.
TEST_F (DelayReverbTargets, FeedbackAsksForSelfOscillationAndShowsItOnThePanelAndTheDecks)
{
    test::MainUnderTest main;
    setTarget (main.midiMapper, "delay_feedback", 1.0f);
    EXPECT_FLOAT_EQ (main.engine.delay.feedback.load(), 1.15f);
    EXPECT_FLOAT_EQ (getTarget (main.midiMapper, "delay_feedback"), 1.0f);
    EXPECT_FLOAT_EQ ((float) main.delayPanel->feedbackKnob->getSlider().getValue(), 1.15f);
    EXPECT_FLOAT_EQ ((float) main.deck1Panel->delayKnob->getSlider().getValue(), 1.15f);
    EXPECT_FLOAT_EQ ((float) main.deck2Panel->delayKnob->getSlider().getValue(), 1.15f);

    setTarget (main.midiMapper, "delay_feedback", 0.0f);
    EXPECT_EQ (main.engine.delay.feedback.load(), 0.0f);
    EXPECT_EQ (getTarget (main.midiMapper, "delay_feedback"), 0.0f);
}

// The tape character is heard at the next block and moves no control of the
// delay panel; a band shows at once on the delay panel and both decks, and the
// reverb panel stays as it was.
TEST_F (DelayReverbTargets, TapeCharacterAndBandsShowOnlyWhereTheyAreShown)
{
    test::MainUnderTest main;
    // The snapshots are taken before any target moves, so later comparisons catch a change to any
    // control they record, not just the expected ones.
    const auto delayBefore = test::controlStates (*main.delayPanel);
    const auto reverbBefore = test::controlStates (*main.reverbPanel);
    const auto deck1Before = test::controlStates (*main.deck1Panel);
    const auto deck2Before = test::controlStates (*main.deck2Panel);
    for (const auto* id : { "delay_wow_rate", "delay_wow_depth", "delay_flutter_rate", "delay_flutter_depth",
                            "delay_saturation", "delay_tape_lp", "delay_sh_rate", "delay_sh_depth" })
        setTarget (main.midiMapper, id, 0.9f);
    // Compared before the band is switched, because the band does change a button on this panel.
    EXPECT_EQ (test::controlStates (*main.delayPanel), delayBefore);

    // The band has to start off, or switching it on would change nothing and the checks below
    // would prove nothing.
    ASSERT_FALSE (main.engine.delay.bandLow.load());
    setTarget (main.midiMapper, "delay_band_low", 1.0f);
    EXPECT_TRUE (main.engine.delay.bandLow.load());
    EXPECT_TRUE (main.delayPanel->bandLowButton.getToggleState());
    EXPECT_TRUE (main.deck1Panel->bandLowButton.getToggleState() && main.deck2Panel->bandLowButton.getToggleState());
    EXPECT_EQ (test::controlStates (*main.reverbPanel), reverbBefore);
    // Both deck snapshots were taken with the band button off. Putting it back by hand, without
    // notifying listeners, removes the one expected difference, so any other control that moved
    // still fails the comparison.
    main.deck1Panel->bandLowButton.setToggleState (false, juce::dontSendNotification);
    main.deck2Panel->bandLowButton.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (test::controlStates (*main.deck1Panel), deck1Before) << "the band alone moved";
    EXPECT_EQ (test::controlStates (*main.deck2Panel), deck2Before);
}

// DUB IT engages in 50 ms and lets go over 2.2 s, and the decks' knobs sweep
// the echo time meanwhile. A controller sending its resting "off" on connect
// must not move the echo.
TEST_F (DelayReverbTargets, HoldPressAndReleaseRampAndSwitchTheDecksKnobs)
{
    test::MainUnderTest main;
    auto& delay = main.engine.delay;
    const auto timeBefore = delay.delayMs.load();
    const auto rampBefore = delay.feedbackRampSeconds.load();
    // Hold is already off, so this must count as no release at all: a real release would write the
    // 2.2 s ramp checked further down.
    setTarget (main.midiMapper, "delay_hold", 0.0f);
    EXPECT_EQ (delay.feedbackRampSeconds.load(), rampBefore);
    EXPECT_EQ (delay.delayMs.load(), timeBefore);
    EXPECT_FALSE (main.deck1Panel->delayKnobTimeMode);

    setTarget (main.midiMapper, "delay_hold", 1.0f);
    EXPECT_TRUE (delay.hold.load());
    EXPECT_FLOAT_EQ (delay.feedbackRampSeconds.load(), 0.05f);
    EXPECT_EQ (getTarget (main.midiMapper, "delay_hold"), 1.0f);
    // Only hold turns the decks' delay knobs over to echo time; without it they show feedback.
    EXPECT_TRUE (main.deck1Panel->delayKnobTimeMode && main.deck2Panel->delayKnobTimeMode);

    setTarget (main.midiMapper, "delay_hold", 0.0f);
    EXPECT_FALSE (delay.hold.load());
    EXPECT_FLOAT_EQ (delay.feedbackRampSeconds.load(), 2.2f);
    EXPECT_EQ (getTarget (main.midiMapper, "delay_hold"), 0.0f);
    EXPECT_FALSE (main.deck1Panel->delayKnobTimeMode || main.deck2Panel->delayKnobTimeMode);
    // The knobs have gone to time mode and back by now. Neither switch may write a knob's position
    // into the delay time.
    EXPECT_EQ (delay.delayMs.load(), timeBefore);
}

// A factory row of -1 means none chosen, and stepping treats it like row 0: one step on gives 1,
// one step back wraps to 11. With rows 0 to 11, twelve steps on come round to 0 and a thirteenth
// gives 1.
TEST_F (DelayReverbTargets, PresetStepsStartFromNoneAndCycle)
{
    struct Row
    {
        const char* id;
        int presses, row;
    };
    for (const auto& row : { Row { "delay_preset_next", 1, 1 }, Row { "delay_preset_prev", 1, 11 },
                             Row { "delay_preset_next", 11, 11 }, Row { "delay_preset_next", 12, 0 },
                             Row { "delay_preset_next", 13, 1 } })
    {
        // A fresh main component for each row, so every count of presses starts from no preset.
        test::MainUnderTest main;
        ASSERT_EQ (main.core.delay.factoryRow(), -1);
        setTarget (main.midiMapper, row.id, 0.5f);   // exactly half is no press
        EXPECT_EQ (main.core.delay.factoryRow(), -1);
        // Full value is sent again and again with no zero between, and each message counts as one
        // press.
        for (int i = 0; i < row.presses; ++i)
            setTarget (main.midiMapper, row.id, 1.0f);
        EXPECT_EQ (main.core.delay.factoryRow(), row.row) << row.id << " x" << row.presses;
        // A step has no lasting state, so its getter reads 0 whichever row is now chosen.
        EXPECT_EQ (getTarget (main.midiMapper, row.id), 0.0f);
    }
}

// SYNC is pressed only when its state changes: one press, one request for a
// tempo; the panel's lever, button and TIME follow.
TEST_F (DelayReverbTargets, SyncPressesOnlyWhenItsStateChanges)
{
    test::MainUnderTest main;
    int asked = 0;
    // The counter takes the place of the tempo request, so the test can tell one press of SYNC
    // from two.
    main.core.delay.requestTempo = [&asked] { ++asked; };
    auto& panel = *main.delayPanel;
    setTarget (main.midiMapper, "delay_sync", 0.0f);
    EXPECT_EQ (asked, 0);
    EXPECT_FALSE (panel.syncButton.getToggleState());
    // The second pass sends the same "on" again. A target that pressed blindly would toggle SYNC
    // back off or ask for a tempo twice.
    for (int i = 0; i < 2; ++i)
    {
        setTarget (main.midiMapper, "delay_sync", 1.0f);
        EXPECT_EQ (asked, 1);
        EXPECT_TRUE (panel.syncOn && panel.syncButton.getToggleState() && panel.timeModeSwitch.isSync);
        // With SYNC on, the TIME knob's label shows a note division instead of a time.
        EXPECT_EQ (panel.timeKnob->valueLabel.getText(), "1/8 D");
        EXPECT_EQ (getTarget (main.midiMapper, "delay_sync"), 1.0f);
    }
    setTarget (main.midiMapper, "delay_sync", 0.0f);
    EXPECT_FALSE (panel.syncOn || panel.syncButton.getToggleState());
    // Switching SYNC off needs no tempo, so the count stays at one.
    EXPECT_EQ (asked, 1);
}

// STEP changes only when a controller asks for the other state: the panel is
// told once, and its button shows it.
TEST_F (DelayReverbTargets, StepChangesOnlyWhenItsStateChanges)
{
    test::MainUnderTest main;
    struct Told final : ReverbControls::Listener
    {
        void reverbChanged (const ReverbControls&) override { ++count; }
        int count = 0;
    } told;
    main.core.reverb.addListener (&told);
    auto& button = main.reverbPanel->stepButton;
    // The starting state is read rather than assumed, so the test holds whether STEP begins on or
    // off.
    const auto shown = button.getToggleState();
    setTarget (main.midiMapper, "reverb_filt_step", shown ? 1.0f : 0.0f);
    EXPECT_EQ (told.count, 0);
    setTarget (main.midiMapper, "reverb_filt_step", shown ? 0.0f : 1.0f);
    EXPECT_EQ (told.count, 1);
    EXPECT_EQ (button.getToggleState(), ! shown);
    EXPECT_EQ (main.core.reverb.stepped(), ! shown);
    EXPECT_EQ (getTarget (main.midiMapper, "reverb_filt_step"), shown ? 0.0f : 1.0f);
    setTarget (main.midiMapper, "reverb_filt_step", shown ? 0.0f : 1.0f);
    EXPECT_EQ (told.count, 1);
    // The listener is declared after the main component and so is destroyed first. It has to be
    // removed here, or a later notification would reach a dead object.
    main.core.reverb.removeListener (&told);
}

// The TIME knob's travel is skewed (500 ms at its middle); the controller gets
// the same travel, and reads back where it put the knob.
TEST_F (DelayReverbTargets, TimeFollowsTheKnobsSkewAndReadsBackWithinOneStep)
{
    test::MainUnderTest main;
    auto& slider = main.delayPanel->timeKnob->getSlider();
    setTarget (main.midiMapper, "delay_time", 0.5f);
    EXPECT_NEAR (main.engine.delay.delayMs.load(), 500.0f, 1.0f);
    EXPECT_NEAR (slider.getValue(), 500.0, 1.0);

    for (const auto x : { 0.0f, 0.1f, 0.33f, 0.5f, 0.77f, 1.0f })
    {
        setTarget (main.midiMapper, "delay_time", x);
        const auto value = slider.getValue();
        // A slider interval of 0 means no stepping; the small floor keeps the step below from
        // collapsing to nothing.
        const auto interval = std::max (slider.getInterval(), 1.0e-6);
        // The share of the knob's travel between one interval below the value and one above. The
        // skew makes that share differ along the knob, so it is worked out at each position, and
        // the clamps keep both ends inside the slider's range.
        const auto step = std::abs (slider.valueToProportionOfLength (std::min (value + interval, slider.getMaximum()))
                                    - slider.valueToProportionOfLength (std::max (value - interval, slider.getMinimum())));
        EXPECT_NEAR (getTarget (main.midiMapper, "delay_time"), x, step + 1.0e-4) << x;
        // Outside hold the decks' knobs show feedback, so moving the time must leave them on it.
        EXPECT_NEAR (main.deck1Panel->delayKnob->getSlider().getValue(), main.engine.delay.feedback.load(), 1.0e-5);
    }
}

TEST_F (DelayReverbTargets, ReverbKnobsMoveAndTheirHandlersWriteTheEngine)
{
    test::MainUnderTest main;
    auto& panel = *main.reverbPanel;
    // The filter knob has its zero in the middle, so half travel lands on exactly 0.
    setTarget (main.midiMapper, "reverb_filt", 0.5f);
    EXPECT_EQ (panel.filterKnob->getSlider().getValue(), 0.0);
    EXPECT_FLOAT_EQ (getTarget (main.midiMapper, "reverb_filt"), 0.5f);

    setTarget (main.midiMapper, "reverb_filt_q", 1.0f);
    EXPECT_NEAR (panel.qKnob->getSlider().getValue(), 10.0, 1.0e-6);
    EXPECT_NEAR (getTarget (main.midiMapper, "reverb_filt_q"), 1.0f, 1.0e-6f);

    setTarget (main.midiMapper, "reverb_disp", 1.0f);
    EXPECT_NEAR (panel.chirpKnob->getSlider().getValue(), 0.9, 1.0e-6);
    EXPECT_NEAR (getTarget (main.midiMapper, "reverb_disp"), 1.0f, 1.0e-6f);
    // The knob and the getter are right at once, but the engine's value is polled while the
    // message loop runs, since it may arrive later.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return std::abs (main.engine.reverb.dispersion.load() - 0.9f) < 1.0e-6f; }));
}

// A controller's DECAY, DAMP, WET, WIDTH or CHIRP is a hand edit as the knob's
// is: the preset menu ticks no row once the row's sound is no longer heard.
TEST_F (DelayReverbTargets, ASoundControllerEndsTheMenusTickAsTheKnobsDo)
{
    test::MainUnderTest main;
    auto& panel = *main.reverbPanel;
    // Builds the menu anew on each call and joins the names of the ticked factory rows. An empty
    // string means no tick, and two ticks would join into a text that matches no single row.
    const auto ticked = [&panel] {
        juce::String rows;
        for (const auto& e : test::menuEntries (panel.buildPresetMenu()))
            if (e.subMenu == "Factory Presets" && e.ticked)
                rows += e.text;
        return rows;
    };
    for (const auto* id : { "reverb_room", "reverb_damp", "reverb_mix", "reverb_width", "reverb_disp" })
    {
        SCOPED_TRACE (id);
        // Stepping to the next preset brings the tick back, so each target is tried from a ticked
        // row whatever the last one did.
        panel.stepFactoryPreset (1);
        const auto row = panel.presetButton.getButtonText();
        ASSERT_EQ (ticked(), row);
        setTarget (main.midiMapper, id, 0.3f);
        // The result of the wait is not checked here: if it times out, the next line fails and
        // prints the row still ticked.
        test::runMessageLoopUntil ([&] { return ticked().isEmpty(); });
        EXPECT_EQ (ticked(), "");
        EXPECT_EQ (panel.presetButton.getButtonText(), row) << "the name stays";
    }
}

// A switch is on only above 0.5, so exactly half turns it off. The getter reads back the state as
// 1 or 0, not the position sent: 0.5001 reads as 1.
TEST_F (DelayReverbTargets, SwitchesAreOffAtHalfAndOnJustAbove)
{
    test::MainUnderTest main;
    auto& delay = main.engine.delay;
    auto& reverb = main.engine.reverb;
    struct Row
    {
        const char* id;
        std::atomic<bool>& field;
    };
    for (const auto& row : { Row { "delay_on", delay.enabled }, Row { "delay_band_low", delay.bandLow },
                             Row { "delay_band_mid", delay.bandMid }, Row { "delay_band_top", delay.bandTop },
                             Row { "delay_hold", delay.hold }, Row { "reverb_on", reverb.enabled },
                             Row { "reverb_freeze", reverb.freeze }, Row { "reverb_band_low", reverb.bandLow },
                             Row { "reverb_band_mid", reverb.bandMid }, Row { "reverb_band_top", reverb.bandTop } })
    {
        setTarget (main.midiMapper, row.id, 0.5001f);
        EXPECT_TRUE (row.field.load()) << row.id;
        EXPECT_EQ (getTarget (main.midiMapper, row.id), 1.0f) << row.id;
        setTarget (main.midiMapper, row.id, 0.5f);
        EXPECT_FALSE (row.field.load()) << row.id;
        EXPECT_EQ (getTarget (main.midiMapper, row.id), 0.0f) << row.id;
    }
    // The last value each switch received was 0.5, so both panels' ON buttons must have followed
    // their engines to off.
    EXPECT_FALSE (main.delayPanel->onButton.getToggleState());
    EXPECT_FALSE (main.reverbPanel->onButton.getToggleState());
}
}   // namespace
