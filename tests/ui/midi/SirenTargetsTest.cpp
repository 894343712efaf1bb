// The siren targets on the real main component: what each setter does to the
// voice and the siren panel, judged by the voice rendered offline and by what
// the getters read back, and the shape and slot targets played through the
// mapper as a controller plays them.

#include "controls/SirenLadders.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainFaceRig.h"

#include "ui/midi/TargetCalls.h"
#include "support/Measure.h"
#include "support/MainUnderTest.h"
#include "support/Signals.h"

namespace
{
using SirenTargets = test::MainFaceTest;

using test::get;
using test::set;
using test::target;

// The voice alone, `blocks` blocks of it, as the audio thread renders it.
juce::AudioBuffer<float> renderVoice (SirenGenerator& siren, int blocks)
{
    juce::AudioBuffer<float> out (2, test::defaultBlock * blocks);
    out.clear();
    for (int b = 0; b < blocks; ++b)
    {
        juce::dsp::AudioBlock<float> whole (out);
        siren.render (whole.getSubBlock ((size_t) (b * test::defaultBlock), (size_t) test::defaultBlock));
    }
    return out;
}

juce::AudioBuffer<float> difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> d (a);
    for (int c = 0; c < d.getNumChannels(); ++c)
        d.addFrom (c, 0, b, c, 0, d.getNumSamples(), -1.0f);
    return d;
}

bool sounding (SirenGenerator& siren) { return test::rmsDb (renderVoice (siren, 4)) > -40.0f; }

// A main component whose voice is prepared and rendered by the test alone.
struct Rig
{
    test::MainUnderTest main;
    SirenPanel& panel = *main.sirenPanel;
    SirenGenerator& siren = main.engine.siren;

    Rig()
    {
        main.stopTimer();
        panel.stopTimer();
        siren.prepare (test::defaultRate);
    }

    // A mapping of note `note` on channel 1 to `id` in `mode`.
    void map (int note, const juce::String& id, int mode, float setValue = 1.0f)
    {
        auto& m = main.midiMapper.midiMappings[midiMappingKey (note + 128, 0)];
        m = {};
        m.channel = 0;
        m.number = note + 128;
        m.param = id;
        m.mode = mode;
        m.setValue = setValue;
    }
    void press (int note) { main.midiMapper.dispatch (note + 128, 0, 100, -1); }
    void release (int note) { main.midiMapper.dispatch (note + 128, 0, 0, -1); }
};
}   // namespace

TEST_F (SirenTargets, IdsLabelsAndKindsFollowTheRegistry)
{
    test::MainUnderTest main;
    struct Row
    {
        const char* id;
        const char* label;
        bool toggle, momentary;
    };
    const Row rows[] {
        { "siren_trigger", "Siren Trigger", false, true },
        { "siren_pitch", "Siren Pitch", false, false },
        { "siren_manual", "Siren Manual Mode", true, false },
        { "siren_spin", "Siren Spin (momentary)", false, true },
        { "siren_delaysend", "Siren Delay Send", true, false },
        { "siren_dly_send", "Siren Delay Send", false, false },
        { "siren_rvb_send", "Siren Reverb Send", false, false },
        { "siren_echo_inf", "Siren Echo INF", true, false },
        { "siren_mod_amp", "Siren Mod\xe2\x86\x92"
                           "Amp",
          true, false },
        { "siren_lfo_pulse", "Siren LFO: Pulse", true, false },
        { "siren_wave_tri", "Siren Wave: Triangle", true, false },
        { "siren_slot2", "Siren Slot 2 (Srn2)", false, true },
    };
    for (const auto& row : rows)
    {
        const auto& t = target (main, row.id);
        EXPECT_EQ (t.displayName, juce::String::fromUTF8 (row.label)) << row.id;
        EXPECT_EQ (t.isToggle, row.toggle) << row.id;
        EXPECT_EQ (t.isMomentary, row.momentary) << row.id;
    }
    int sirenTargets = 0;
    for (const auto& [id, t] : main.midiMapper.targets)
        if (id.startsWith ("siren_"))
        {
            ++sirenTargets;
            EXPECT_TRUE (t.setter && t.getter) << id;
        }
    EXPECT_EQ (sirenTargets, 38);
}

// Every continuous target moves its panel control, whose handler writes the
// voice after its ladder, range or clamp; the getter reads what was written.
TEST_F (SirenTargets, ContinuousTargetsWriteTheVoiceThroughThePanel)
{
    Rig rig;
    auto& s = rig.siren;
    const auto at440 = (440.0f - 30.0f) / 2970.0f;
    struct Row
    {
        const char* id;
        float x;
        std::function<float()> voice;
        float expected, getter;
    };
    const std::vector<Row> rows {
        // The ladders: the step nearest to the getter's scale; beyond the top step rests on it.
        { "siren_pitch", 0.0f, [&] { return s.pitch.load(); }, 82.41f, (82.41f - 30.0f) / 2970.0f },
        { "siren_pitch", at440, [&] { return s.pitch.load(); }, 440.0f, at440 },
        { "siren_pitch", 1.0f, [&] { return s.pitch.load(); }, 523.25f, (523.25f - 30.0f) / 2970.0f },
        // A knob already on the step runs no handler: the start sound's rate sits near step 0.
        { "siren_rate", 1.0f, [&] { return s.modRate.load(); }, 16.0f, (16.0f - 0.01f) / 29.99f },
        { "siren_rate", 0.0f, [&] { return s.modRate.load(); }, 0.33f, (0.33f - 0.01f) / 29.99f },
        { "siren_mod_depth", 0.75f, [&] { return s.modDepth.load(); }, 24.0f, 0.5f },
        { "siren_mod_depth", 0.25f, [&] { return s.modDepth.load(); }, 12.0f, 0.25f },
        { "siren_glide", 1.0f, [&] { return s.porta.load(); }, 0.5f, 1.0f },
        { "siren_volume", 0.3f, [&] { return s.volume.load(); }, 0.3f, 0.3f },
        { "siren_tone", 0.8f, [&] { return s.tone.load(); }, 0.8f, 0.8f },
        { "siren_decay", 1.0f, [&] { return s.decay.load(); }, 5.0f, 1.0f },
        { "siren_wobble", 0.5f, [&] { return s.lfo2Depth.load(); }, 6.0f, 0.5f },
        { "siren_wob_rate", 0.0f, [&] { return s.lfo2Rate.load(); }, 0.1f, 0.0f },
        { "siren_rvb_send", 0.4f, [&] { return rig.main.engine.sirenReverbSend.load(); }, 0.4f, 0.4f },
    };
    for (const auto& row : rows)
    {
        set (rig.main, row.id, row.x);
        EXPECT_NEAR (row.voice(), row.expected, 0.001f) << row.id << " at " << row.x;
        EXPECT_NEAR (get (rig.main, row.id), row.getter, 0.001f) << row.id << " at " << row.x;
    }
    EXPECT_NEAR (rig.panel.modDepthKnob->getSlider().getValue(), 12.0, 1.0e-9);
}

// The ladder: every x lands on a step, and the getter then reads the x of that
// step, so soft takeover and feedback see what the step wrote.
TEST_F (SirenTargets, LadderTargetsLandOnTheNearestStep)
{
    Rig rig;
    for (int step = 0; step < (int) SirenPitchLadder.size(); ++step)
    {
        const auto hz = SirenPitchLadder[(size_t) step];
        set (rig.main, "siren_pitch", (float) ((hz - 30.0) / 2970.0) + 0.001f);
        EXPECT_NEAR (rig.siren.pitch.load(), hz, 0.01) << step;
        EXPECT_NEAR (rig.panel.pitchKnob->getSlider().getValue(), step, 1.0e-9);
        EXPECT_NEAR (get (rig.main, "siren_pitch"), (hz - 30.0) / 2970.0, 1.0e-5) << step;
    }
    for (int step = (int) SirenRateLadder.size(); --step >= 0;)   // from the top: every step a move
    {
        const auto hz = SirenRateLadder[(size_t) step];
        set (rig.main, "siren_rate", (float) ((hz - 0.01) / 29.99) - 0.0001f);
        EXPECT_NEAR (rig.siren.modRate.load(), hz, 0.001) << step;
    }
}

TEST_F (SirenTargets, HoldKeepsTheGateOpenAndItsReleaseClosesIt)
{
    Rig rig;
    set (rig.main, "siren_hold", 1.0f);
    set (rig.main, "siren_trigger", 1.0f);
    set (rig.main, "siren_trigger", 0.0f);
    EXPECT_TRUE (sounding (rig.siren));
    EXPECT_EQ (get (rig.main, "siren_trigger"), 1.0f);
    EXPECT_EQ (get (rig.main, "siren_hold"), 1.0f);

    set (rig.main, "siren_trigger", 1.0f);   // held
    set (rig.main, "siren_hold", 0.0f);
    EXPECT_EQ (get (rig.main, "siren_trigger"), 0.0f);
    EXPECT_FALSE (rig.panel.holdButton.getToggleState());
    renderVoice (rig.siren, (int) (test::defaultRate * 5.2 / test::defaultBlock));   // past the longest release
    EXPECT_FALSE (sounding (rig.siren));
}

// A trigger on an open gate restarts the voice from zero; the LFO's start
// phase counts only when the gate opens from closed with retrigger on.
TEST_F (SirenTargets, TriggerRestartsThePhasesAndTheStartPhaseOnlyFromAClosedGate)
{
    struct Row
    {
        float startPhase;
        bool sameStart;
    };
    for (const auto& row : { Row { 0.0f, true }, Row { 1.0f, false } })
    {
        Rig rig;
        set (rig.main, "siren_retrig", 1.0f);
        set (rig.main, "siren_rate", 0.5f);
        rig.siren.lfoStartPh = row.startPhase;
        set (rig.main, "siren_trigger", 1.0f);
        const auto fromClosed = renderVoice (rig.siren, 2);
        renderVoice (rig.siren, 7);
        set (rig.main, "siren_hold", 1.0f);
        set (rig.main, "siren_trigger", 1.0f);   // the gate is open
        const auto fromOpen = renderVoice (rig.siren, 2);

        // Rendered again from zero: both starts sound alike exactly when no start phase applies.
        Rig fresh;
        set (fresh.main, "siren_retrig", 1.0f);
        fresh.siren.lfoStartPh = 0.0f;
        set (fresh.main, "siren_rate", 0.5f);
        set (fresh.main, "siren_trigger", 1.0f);
        const auto fromZero = renderVoice (fresh.siren, 2);
        EXPECT_LT (test::rmsDb (difference (fromOpen, fromZero)), -80.0f) << row.startPhase;
        EXPECT_EQ (test::rmsDb (difference (fromClosed, fromZero)) < -80.0f, row.sameStart) << row.startPhase;
    }
}

TEST_F (SirenTargets, SendLevelsAndSwitchesAreIndependent)
{
    Rig rig;
    auto& panel = rig.panel;
    if (panel.delaySendButton.getToggleState())
        set (rig.main, "siren_delaysend", 0.0f);
    ASSERT_FALSE (panel.delaySendButton.getToggleState());

    set (rig.main, "siren_dly_send", 0.3f);
    EXPECT_EQ (rig.main.engine.sirenDelaySend.load(), 0.3f);
    EXPECT_EQ (get (rig.main, "siren_dly_send"), 0.3f);
    EXPECT_FALSE (panel.delaySendButton.getToggleState());
    EXPECT_EQ (get (rig.main, "siren_delaysend"), 0.0f);
}

// The siren echo's targets call its controls (a repeated value changes
// nothing there); the panel's strip shows each change without running a
// handler of its own.
TEST_F (SirenTargets, EchoTargetsShowOnTheStrip)
{
    Rig rig;
    auto& strip = *rig.panel.echoStrip;
    int infClicks = 0;
    strip.infButton.onClick = [&] { ++infClicks; };
    set (rig.main, "siren_echo_inf", 0.0f);   // already off
    EXPECT_FALSE (strip.infButton.getToggleState());
    set (rig.main, "siren_echo_inf", 1.0f);
    EXPECT_TRUE (rig.main.engine.sirenEcho.hold.load());
    EXPECT_TRUE (strip.infButton.getToggleState());
    set (rig.main, "siren_echo_inf", 1.0f);
    EXPECT_EQ (infClicks, 0);
    EXPECT_EQ (get (rig.main, "siren_echo_inf"), 1.0f);

    set (rig.main, "siren_echo_sync", 1.0f);
    EXPECT_TRUE (strip.syncButton.getToggleState());
    EXPECT_TRUE (strip.modeSwitch.isSync);
    EXPECT_EQ (strip.timeKnob->valueLabel.getText(), "1/8 D");
    set (rig.main, "siren_echo_sync", 0.0f);
    EXPECT_FALSE (strip.modeSwitch.isSync);
    EXPECT_EQ (strip.timeKnob->valueLabel.getText(), "375 ms");

    // TIME by the knob's own travel: 300 ms at mid-travel.
    set (rig.main, "siren_echo_time", 0.5f);
    EXPECT_NEAR (strip.timeKnob->getSlider().getValue(), 300.0, 0.5);
    EXPECT_NEAR (get (rig.main, "siren_echo_time"), 0.5f, 0.001f);
    set (rig.main, "siren_echo_fb", 1.0f);
    EXPECT_NEAR (strip.feedbackKnob->getSlider().getValue(), 0.95, 1.0e-6);
    EXPECT_NEAR (get (rig.main, "siren_echo_fb"), 1.0f, 1.0e-6f);
}

// Under Toggle a shape reads 1 once lit, so pressing it again sends 0 and
// leaves it lit: each group of four behaves as radio buttons.
TEST_F (SirenTargets, ShapesActAsTwoRadioGroupsUnderToggle)
{
    Rig rig;
    rig.map (60, "siren_wave_sine", MidiMapping::toggle);
    rig.map (61, "siren_wave_saw", MidiMapping::toggle);
    rig.map (62, "siren_lfo_tri", MidiMapping::autoMode);
    struct Step
    {
        int note, waveform, lfoWave;
    };
    const auto lfoAtStart = rig.siren.lfoWave.load() == 1 ? 0 : rig.siren.lfoWave.load();
    if (rig.siren.lfoWave.load() == 1)
        set (rig.main, "siren_lfo_sine", 1.0f);
    for (const auto& step : { Step { 60, 0, lfoAtStart }, Step { 60, 0, lfoAtStart }, Step { 61, 2, lfoAtStart },
                              Step { 62, 2, 1 }, Step { 62, 2, 1 }, Step { 60, 0, 1 } })
    {
        rig.press (step.note);
        rig.release (step.note);
        EXPECT_EQ (rig.siren.waveform.load(), step.waveform) << step.note;
        EXPECT_EQ (rig.siren.lfoWave.load(), step.lfoWave) << step.note;
    }
    EXPECT_EQ (get (rig.main, "siren_wave_sine"), 1.0f);
    EXPECT_EQ (get (rig.main, "siren_wave_saw"), 0.0f);
    EXPECT_EQ (get (rig.main, "siren_lfo_tri"), 1.0f);
    set (rig.main, "siren_lfo_tri", 0.0f);   // a release leaves the shape
    EXPECT_EQ (rig.siren.lfoWave.load(), 1);
}

TEST_F (SirenTargets, SlotWithoutAStoredSoundPlaysTheFactoryLaser)
{
    Rig rig;
    rig.panel.controls.slots[1].valid = false;
    ASSERT_EQ (rig.panel.controls.factoryPresetNames()[2], "LASER");
    const auto& laser = factorySirenPresets[2];
    rig.siren.waveform = laser.wave == 0 ? 1 : 0;

    set (rig.main, "siren_slot2", 1.0f);
    EXPECT_EQ (rig.siren.waveform.load(), laser.wave);
    EXPECT_NEAR (rig.siren.modRate.load(), juce::jlimit (0.01f, 30.0f, laser.rate), 1.0e-6f);
    EXPECT_EQ (get (rig.main, "siren_slot2"), 1.0f);
    for (auto* deck : { rig.main.deck1Panel.get(), rig.main.deck2Panel.get() })
        EXPECT_TRUE (deck->sirenSlotButtons[1].getToggleState());
    EXPECT_TRUE (sounding (rig.siren));

    set (rig.main, "siren_slot2", 0.0f);
    EXPECT_EQ (get (rig.main, "siren_slot2"), 0.0f);
    for (auto* deck : { rig.main.deck1Panel.get(), rig.main.deck2Panel.get() })
        EXPECT_FALSE (deck->sirenSlotButtons[1].getToggleState());
    renderVoice (rig.siren, (int) (test::defaultRate * 5.2 / test::defaultBlock));
    EXPECT_FALSE (sounding (rig.siren));
}

// Every switch target of the master, crossover and siren groups, pressed
// through the mapper's Trigger mode: exactly one half is off, just above is on.
TEST_F (SirenTargets, EverySwitchIsOffAtOneHalfAndOnJustAbove)
{
    const char* const switches[] {
        "xover_kill_0",
        "xover_kill_3",
        "xover_solo_1",
        "xover_solo_2",
        "siren_trigger",
        "siren_manual",
        "siren_bend",
        "siren_spin",
        "siren_delaysend",
        "siren_reverbsend",
        "siren_sub",
        "siren_hold",
        "siren_retrig",
        "siren_echo_inf",
        "siren_echo_sync",
        "siren_mod_pitch",
        "siren_mod_amp",
        "siren_slot1",
        "siren_slot4",
    };
    Rig rig;
    int note = 0;
    const auto send = [&] (const juce::String& id, float x) {
        rig.map (++note, id, MidiMapping::trigger, x);
        rig.press (note);
        rig.release (note);
    };
    for (const auto* id : switches)
    {
        set (rig.main, id, 0.0f);
        send (id, 0.5f);
        EXPECT_EQ (get (rig.main, id), 0.0f) << id << " at 0.5";
        send (id, 0.5001f);
        EXPECT_EQ (get (rig.main, id), 1.0f) << id << " at 0.5001";
        send (id, 0.5f);
        EXPECT_EQ (get (rig.main, id), 0.0f) << id << " back at 0.5";
        set (rig.main, "siren_hold", 0.0f);
    }

    // A shape selects only above one half.
    for (const auto* id : { "siren_wave_tri", "siren_lfo_saw" })
    {
        set (rig.main, juce::String (id).startsWith ("siren_wave") ? "siren_wave_sine" : "siren_lfo_sine", 1.0f);
        send (id, 0.5f);
        EXPECT_EQ (get (rig.main, id), 0.0f) << id;
        send (id, 0.5001f);
        EXPECT_EQ (get (rig.main, id), 1.0f) << id;
    }
}
