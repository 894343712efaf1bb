// The siren's controller targets on its controls, as the siren panel shows them.

#include "ui/effects/SirenPanelRig.h"

#include <limits>

namespace
{
using test::stepOf;
}   // namespace

TEST_F (SirenPanelTest, ContinuousIdsMoveTheirKnobs)
{
    auto& s = engine->siren;
    struct Case
    {
        const char* id;
        float x;
        std::atomic<float>* field;
        float played;
    };
    // x runs from 0 to 1 over the parameter's whole range, and the knob then takes its nearest
    // step. Pitch spans 30 to 3000 Hz: 30 + 0.05 * 2970 = 178.5, nearest to the 165 Hz step. The
    // voice gets the step's own figure, 165, not the semitone at 164.81 Hz that a slot recall
    // would play.
    const Case cases[] {
        { "siren_pitch", 0.0f, &s.pitch, 82.41f },    // step 0
        { "siren_pitch", 1.0f, &s.pitch, 523.25f },   // 3000 Hz: the top step
        { "siren_pitch", 0.05f, &s.pitch, 165.0f },   // 178.5 Hz: step 4
        { "siren_rate", 0.1f, &s.modRate, 3.0f },     // 3.009 Hz: step 6
        { "siren_rate", 0.5f, &s.modRate, 16.0f },
        { "siren_mod_depth", 0.25f, &s.modDepth, 12.0f },
        { "siren_mod_depth", 0.75f, &s.modDepth, 24.0f },   // 36 would not fit the knob
        { "siren_tone", 0.3f, &s.tone, 0.3f },
        { "siren_glide", 0.5f, &s.porta, 0.25f },
        { "siren_decay", 1.0f, &s.decay, 5.0f },
        { "siren_wob_rate", 0.0f, &s.lfo2Rate, 0.1f },
        { "siren_wobble", 0.5f, &s.lfo2Depth, 6.0f },
        { "siren_volume", 0.2f, &s.volume, 0.2f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.x));
        setId (c.id, c.x);
        EXPECT_NEAR (c.field->load(), c.played, 1.0e-4f);
    }
    EXPECT_EQ (stepOf (*panel->modDepthKnob), 24);

    const auto before = s.pitch.load();
    // A value that is no number and an id that names no control must both be dropped, leaving the
    // last pitch in place.
    setId ("siren_pitch", std::numeric_limits<float>::quiet_NaN());
    setId ("siren_nothing", 0.5f);
    EXPECT_EQ (s.pitch.load(), before);
}

TEST_F (SirenPanelTest, SendIdsReportEvenWhenTheKnobStoodThere)
{
    setId ("siren_dly_send", 0.4f);
    engine->sirenDelaySend = 0.1f;   // written behind the knob
    // The knob already stands at 0.4, and a JUCE slider set to the value it holds notifies no one.
    // Relying on the knob's callback alone would leave the engine at 0.1.
    setId ("siren_dly_send", 0.4f);
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.4f) << "the engine follows the controller whatever the knob showed";
    setId ("siren_rvb_send", 0.9f);
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.9f);

    // The knob moves even while its toggle is off; the toggle stays off.
    click (panel->delaySendButton);
    setId ("siren_dly_send", 0.7f);
    EXPECT_FALSE (panel->delaySendButton.getToggleState());
    EXPECT_EQ (panel->delaySendKnob->valueLabel.getText(), "70%");
}

TEST_F (SirenPanelTest, GateIdsPlayAndHold)
{
    auto& s = engine->siren;
    s.lfoWave = 2;
    // At 0.33 Hz a cycle lasts about 3 s, so one second of sound takes the sweep well away from
    // its start. With no glide the restart shows at once: 0.01 s after the second on, the
    // frequency has dropped by more than 30 Hz.
    s.modRate = 0.33f;
    s.porta = 0.0f;
    setId ("siren_trigger", true);
    EXPECT_TRUE (s.trigger.load());
    EXPECT_TRUE (panel->triggerButton.getToggleState());
    render (1.0);
    const auto swept = s.outputFrequency.load();
    setId ("siren_trigger", true);   // on again: the voice starts over
    render (0.01);
    EXPECT_LT (s.outputFrequency.load(), swept - 30.0f);

    // HOLD goes on while the siren sounds, so the trigger's release leaves it playing; letting go
    // of HOLD then stops it, as the trigger is already off.
    setId ("siren_hold", true);
    setId ("siren_trigger", false);
    EXPECT_TRUE (s.trigger.load()) << "HOLD keeps it sounding";
    EXPECT_TRUE (panel->controls.holdLatched);
    setId ("siren_hold", false);
    EXPECT_FALSE (s.trigger.load());

    setId ("siren_bend", true);
    EXPECT_TRUE (s.bend.load() && panel->shapes.bendButton.getToggleState());
    setId ("siren_bend", false);
    EXPECT_FALSE (s.bend.load());

    // The echo starts switched off, so spin has to switch it on itself. Feedback above 1 makes
    // repeats grow instead of dying away, and letting go sets a 1.6 s ramp.
    engine->sirenEcho.enabled = false;
    setId ("siren_spin", true);
    EXPECT_TRUE (engine->sirenEcho.enabled.load());
    EXPECT_FLOAT_EQ (engine->sirenEcho.feedback.load(), 1.1f);
    EXPECT_TRUE (panel->controls.spinOn && panel->spinButton.getToggleState());
    setId ("siren_spin", false);
    EXPECT_FLOAT_EQ (engine->sirenEcho.feedbackRampSeconds.load(), 1.6f);
    EXPECT_FALSE (panel->controls.spinOn);

    setId ("siren_delaysend", false);
    // The send is read after the waiting messages have run, so a change that travels through them
    // has arrived.
    settleMessages();
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.0f);
    setId ("siren_delaysend", true);
    settleMessages();
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.5f);
}

TEST_F (SirenPanelTest, ModeIdsSetModesAndTargetsWithoutSideEffects)
{
    auto& s = engine->siren;
    s.mode = 4;
    setId ("siren_manual", true);
    // A second on must not save the mode again: it would save 1, manual itself, and the off would
    // have no sweep to return to.
    setId ("siren_manual", true);
    EXPECT_EQ (s.mode.load(), 1);
    setId ("siren_manual", false);
    EXPECT_EQ (s.mode.load(), 4) << "back to the sweep before the first on";

    s.modRate = 0.02f;
    s.mode = 1;
    setId ("siren_mod_amp", true);
    // Amplitude replaces pitch here and does not join it: the flags are 4, not 5. Switching it off
    // leaves 0, with neither target lit.
    EXPECT_EQ (s.modDestFlags.load(), 4);
    EXPECT_FALSE (panel->shapes.modPitchButton.getToggleState());
    EXPECT_EQ (s.mode.load(), 1) << "an id does not leave manual mode";
    EXPECT_EQ (s.modRate.load(), 0.02f);
    setId ("siren_mod_amp", false);
    EXPECT_EQ (s.modDestFlags.load(), 0);
    EXPECT_FALSE (panel->shapes.modPitchButton.getToggleState() || panel->shapes.modAmpButton.getToggleState());

    setId ("siren_retrig", false);
    EXPECT_FALSE (s.lfoRetrig.load() || panel->shapes.retriggerButton.getToggleState());
}

TEST_F (SirenPanelTest, ShapeIdsWriteTheVoiceAndShowIt)
{
    auto& s = engine->siren;
    EXPECT_EQ (idValue ("siren_wave_pulse"), 1.0f) << "lit from the start";
    // Clicking SUB takes the light from the wave buttons, so all four wave ids report 0. The saw
    // id further down, by contrast, lights its wave beside SUB.
    panel->shapes.subButton->onClick();
    for (const auto* id : { "siren_wave_sine", "siren_wave_tri", "siren_wave_saw", "siren_wave_pulse" })
        EXPECT_EQ (idValue (id), 0.0f) << id;

    setId ("siren_wave_saw", true);
    EXPECT_EQ (s.waveform.load(), 2);
    EXPECT_TRUE (s.subOn.load()) << "the sub-octave stays";
    EXPECT_TRUE (panel->shapes.waveButtons[2]->selected && panel->shapes.subButton->selected);
    EXPECT_EQ (idValue ("siren_wave_saw"), 1.0f);

    setId ("siren_lfo_pulse", true);
    EXPECT_EQ (s.lfoWave.load(), 3);
    EXPECT_EQ (idValue ("siren_lfo_pulse"), 1.0f);
    EXPECT_EQ (idValue ("siren_lfo_sine"), 0.0f);
    EXPECT_EQ (idValue ("siren_trigger"), 0.0f);

    // A shape id ends the current factory row: the next arrow plays row 0.
    panel->controls.currentFactoryPreset = 7;
    setId ("siren_sub", false);
    EXPECT_FALSE (s.subOn.load());
    EXPECT_EQ (panel->controls.currentFactoryPreset, -1);
    // Had row 7 stayed current, this arrow would move to row 8; from -1 it moves to row 0.
    click (panel->presets.nextPresetArrow);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 0);
}

TEST_F (SirenPanelTest, RefreshShowsWhatTheVoiceHolds)
{
    auto& s = engine->siren;
    // These values go into the voice behind the controls, which catch up when engineChanged runs.
    s.modDestFlags = 5;
    s.modDepth = 36.0f;
    s.mode = 1;
    s.lfoRetrig = false;
    engine->sirenReverbSend = 0.3f;
    panel->controls.engineChanged();
    EXPECT_TRUE (panel->shapes.modAmpButton.getToggleState());
    EXPECT_FALSE (panel->shapes.modPitchButton.getToggleState()) << "both bits: only AMP lit";
    EXPECT_EQ (panel->modDepthKnob->valueLabel.getText(), "24 st");
    // 36 semitones do not fit the knob, which stops at 24. If the refresh sent the knob's value
    // back, merely showing the sound would change it.
    EXPECT_EQ (s.modDepth.load(), 36.0f) << "the voice keeps its depth";
    EXPECT_TRUE (panel->shapes.manualButton.getToggleState());
    EXPECT_FALSE (panel->shapes.retriggerButton.getToggleState());
    EXPECT_EQ (panel->reverbSendKnob->valueLabel.getText(), "30%");
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.3f) << "a refresh reports nothing";
    for (const auto& quick : panel->presets.quickPresetButtons)
        EXPECT_FALSE (quick.getToggleState());
}
