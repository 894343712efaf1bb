// The dub siren without a window: a mapped controller reaches the voice, the
// engine's sends and every view of them; the slots, the rows and the clock of
// the stored slot's confirmation work with no panel built.

#include "app/HubCore.h"
#include "controls/MappedControl.h"
#include "midi/SirenTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// What the siren panel shows: how often it was told, and the controls it reads.
struct SirenView final : SirenControls::Listener
{
    void sirenChanged (const SirenControls&) override { ++told; }
    void sirenSlotStored (int slot) override { stored.push_back (slot); }
    void sirenSpin (bool on) override { spins.push_back (on); }

    int told = 0;
    std::vector<int> stored;
    std::vector<bool> spins;
};

const char* const sirenIds[] = {
    "siren_trigger",
    "siren_pitch",
    "siren_rate",
    "siren_volume",
    "siren_mod_depth",
    "siren_tone",
    "siren_decay",
    "siren_wobble",
    "siren_manual",
    "siren_bend",
    "siren_spin",
    "siren_delaysend",
    "siren_reverbsend",
    "siren_sub",
    "siren_hold",
    "siren_retrig",
    "siren_glide",
    "siren_wob_rate",
    "siren_dly_send",
    "siren_rvb_send",
    "siren_mod_pitch",
    "siren_mod_amp",
    "siren_wave_sine",
    "siren_wave_tri",
    "siren_wave_saw",
    "siren_wave_pulse",
    "siren_lfo_sine",
    "siren_lfo_tri",
    "siren_lfo_saw",
    "siren_lfo_pulse",
};

struct SirenRig
{
    explicit SirenRig (HubCore::ClockMs clock = {}) : core ({}, std::move (clock))
    {
        for (const auto* id : sirenIds)
            registerSirenTargets (core.midiMapper, core.siren, { id });
        // What a window does when it shows the siren: the start sound.
        core.siren.writeStartSound();
        core.siren.addListener (&view);
    }
    ~SirenRig() { core.siren.removeListener (&view); }

    void send (const juce::String& id, int value, int number = 7) { test::sendMapped (core.midiMapper, id, number, value); }
    void set (const juce::String& id, float x) { core.midiMapper.findTarget (id)->setter (x); }
    float getter (const juce::String& id) { return core.midiMapper.findTarget (id)->getter(); }

    HubCore core;
    SirenGenerator& siren = core.engine.siren;
    SirenView view;
};

using Knob = SirenControls::Knob;
}   // namespace

// Each mapped control reaches the voice (or the engine's send) after its
// ladder or range, is told once to every view, which shows it where the knob
// or button stands, and its getter reads back where it put the control.
TEST (SirenControls, MappedControllersReachTheVoiceAndEveryView)
{
    struct Case
    {
        const char* id;
        int value;
        float (*engineValue) (const AudioEngine&);
        float expected;
        float (*shown) (const SirenControls&);
        float shownExpected, getter;
    };
    const Case cases[] = {
        { "siren_pitch", 127, [] (const AudioEngine& e) { return e.siren.pitch.load(); }, 523.25f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::pitch); }, 11.0f, (523.25f - 30.0f) / 2970.0f },
        { "siren_pitch", 0, [] (const AudioEngine& e) { return e.siren.pitch.load(); }, 82.41f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::pitch); }, 0.0f, (82.41f - 30.0f) / 2970.0f },
        { "siren_rate", 127, [] (const AudioEngine& e) { return e.siren.modRate.load(); }, 16.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::rate); }, 11.0f, (16.0f - 0.01f) / 29.99f },
        { "siren_mod_depth", 32, [] (const AudioEngine& e) { return e.siren.modDepth.load(); }, 12.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::depth); }, 12.0f, 0.25f },
        { "siren_tone", 0, [] (const AudioEngine& e) { return e.siren.tone.load(); }, 0.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::tone); }, 0.0f, 0.0f },
        { "siren_glide", 127, [] (const AudioEngine& e) { return e.siren.porta.load(); }, 0.5f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::glide); }, 0.5f, 1.0f },
        { "siren_decay", 127, [] (const AudioEngine& e) { return e.siren.decay.load(); }, 5.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::decay); }, 5.0f, 1.0f },
        { "siren_wob_rate", 0, [] (const AudioEngine& e) { return e.siren.lfo2Rate.load(); }, 0.1f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::wobRate); }, 0.1f, 0.0f },
        { "siren_wobble", 127, [] (const AudioEngine& e) { return e.siren.lfo2Depth.load(); }, 12.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::wobble); }, 12.0f, 1.0f },
        { "siren_volume", 0, [] (const AudioEngine& e) { return e.siren.volume.load(); }, 0.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::output); }, 0.0f, 0.0f },
        { "siren_dly_send", 127, [] (const AudioEngine& e) { return e.sirenDelaySend.load(); }, 1.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::delaySend); }, 1.0f, 1.0f },
        { "siren_rvb_send", 127, [] (const AudioEngine& e) { return e.sirenReverbSend.load(); }, 1.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::reverbSend); }, 1.0f, 1.0f },
        { "siren_manual", 127, [] (const AudioEngine& e) { return (float) e.siren.mode.load(); }, 1.0f,
          [] (const SirenControls& c) { return c.manualLit() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "siren_retrig", 127, [] (const AudioEngine& e) { return e.siren.lfoRetrig.load() ? 1.0f : 0.0f; }, 0.0f,
          [] (const SirenControls& c) { return c.retriggerLit() ? 1.0f : 0.0f; }, 0.0f, 0.0f },
        { "siren_mod_amp", 127, [] (const AudioEngine& e) { return (float) e.siren.modDestFlags.load(); }, 4.0f,
          [] (const SirenControls& c) { return c.modAmpLit() && ! c.modPitchLit() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "siren_bend", 127, [] (const AudioEngine& e) { return e.siren.bend.load() ? 1.0f : 0.0f; }, 1.0f,
          [] (const SirenControls& c) { return c.bendLit() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "siren_trigger", 127, [] (const AudioEngine& e) { return e.siren.trigger.load() ? 1.0f : 0.0f; }, 1.0f,
          [] (const SirenControls& c) { return c.triggerShown() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "siren_hold", 127, [] (const AudioEngine& e) { return e.siren.trigger.load() ? 1.0f : 0.0f; }, 1.0f,
          [] (const SirenControls& c) { return c.holdLatched ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        // Switches flip on a press; the send toggles answer at once, not on a
        // later turn of the message loop.
        { "siren_delaysend", 127, [] (const AudioEngine& e) { return e.sirenDelaySend.load(); }, 0.0f,
          [] (const SirenControls& c) { return c.sendOn (0) ? 1.0f : 0.0f; }, 0.0f, 0.0f },
        { "siren_reverbsend", 127, [] (const AudioEngine& e) { return e.sirenReverbSend.load(); }, 0.0f,
          [] (const SirenControls& c) { return (float) c.knob (Knob::reverbSend); }, 0.0f, 0.0f },
        { "siren_wave_saw", 127, [] (const AudioEngine& e) { return (float) e.siren.waveform.load(); }, 2.0f,
          [] (const SirenControls& c) { return c.waveLit (2) ? 1.0f : 0.0f; }, 1.0f, 1.0f },
        { "siren_lfo_pulse", 127, [] (const AudioEngine& e) { return (float) e.siren.lfoWave.load(); }, 3.0f,
          [] (const SirenControls& c) { return (float) c.lfoShapeLit(); }, 3.0f, 1.0f },
        { "siren_sub", 127, [] (const AudioEngine& e) { return e.siren.subOn.load() ? 1.0f : 0.0f; }, 1.0f,
          [] (const SirenControls& c) { return c.subLit() ? 1.0f : 0.0f; }, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        SirenRig rig;
        rig.send (c.id, c.value);
        EXPECT_NEAR (c.engineValue (rig.core.engine), c.expected, 1.0e-3f);
        EXPECT_EQ (rig.view.told, 1);
        EXPECT_NEAR (c.shown (rig.core.siren), c.shownExpected, 1.0e-4f);
        EXPECT_NEAR (rig.getter (c.id), c.getter, 1.0e-4f);
    }
}

// Every siren target is there without a window, each with a setter and a getter.
TEST (SirenControls, EveryTargetWorksWithoutAWindow)
{
    SirenRig rig;
    for (const auto* id : sirenIds)
    {
        const auto* target = rig.core.midiMapper.findTarget (id);
        ASSERT_NE (target, nullptr) << id;
        EXPECT_TRUE (target->setter && target->getter) << id;
    }
    // SPIN tells the views, which throw the echo; the getter reads it.
    rig.set ("siren_spin", 1.0f);
    rig.set ("siren_spin", 0.0f);
    EXPECT_EQ (rig.view.spins, (std::vector<bool> { true, false }));
    EXPECT_EQ (rig.getter ("siren_spin"), 0.0f);
}

// HOLD closed elsewhere (a slot let go) read on until the panel's next tick,
// and for ever without a window: it now reads what plays.
TEST (SirenControls, HoldReadsOffOnceTheGateClosedElsewhere)
{
    SirenRig rig;
    rig.set ("siren_hold", 1.0f);
    EXPECT_EQ (rig.getter ("siren_hold"), 1.0f);
    rig.core.gestures.sirenSlotUp (0);
    EXPECT_FALSE (rig.siren.trigger.load());
    EXPECT_EQ (rig.getter ("siren_hold"), 0.0f);
}

// The gate has one path: every source opens and closes it through the siren's
// controls, which tell every view at once (the compact player's SIREN among
// them), and what the views are told is what the voice plays.
TEST (SirenControls, EverySourceOpensAndClosesTheGateThroughItsControls)
{
    struct Case
    {
        const char* what;
        void (*act) (HubCore& core);
        bool open, holdLatched;
    };
    const Case cases[] = {
        { "TRIGGER pressed", [] (HubCore& c) { c.siren.pressTrigger(); }, true, false },
        { "TRIGGER let go", [] (HubCore& c) { c.siren.pressTrigger(); c.siren.releaseTrigger(); }, false, false },
        { "TRIGGER let go under HOLD", [] (HubCore& c) { c.siren.setHold (true); c.siren.pressTrigger(); c.siren.releaseTrigger(); }, true, true },
        { "a controller's TRIGGER", [] (HubCore& c) { c.siren.setTrigger (true); }, true, false },
        { "HOLD", [] (HubCore& c) { c.siren.setHold (true); }, true, true },
        { "a deck's slot", [] (HubCore& c) { c.gestures.sirenSlotDown (2); }, true, false },
        { "a deck's slot let go under HOLD", [] (HubCore& c) { c.siren.setHold (true); c.gestures.sirenSlotDown (1); c.gestures.sirenSlotUp (1); }, false, false },
        { "the siren between tracks", [] (HubCore& c) { c.gestures.fireRandomSiren(); }, true, false },
        { "the siren between tracks ends", [] (HubCore& c) { c.gestures.fireRandomSiren(); c.gestures.endSiren(); }, false, false },
        { "the compact SIREN let go under HOLD", [] (HubCore& c) { c.siren.setHold (true); c.siren.pressTrigger(); c.siren.closeGate(); }, false, false },
        { "the reset", [] (HubCore& c) { c.siren.setHold (true); c.sessions.resetToDefaults(); }, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SirenRig rig;
        struct GateView final : SirenControls::Listener
        {
            void sirenChanged (const SirenControls& s) override { shown.push_back (s.gateOpen()); }
            std::vector<bool> shown;
        } gateView;
        rig.core.siren.addListener (&gateView);
        c.act (rig.core);
        rig.core.siren.removeListener (&gateView);
        EXPECT_EQ (rig.siren.trigger.load(), c.open);
        EXPECT_EQ (rig.core.siren.gateOpen(), c.open);
        EXPECT_EQ (rig.core.siren.holdLatched, c.holdLatched);
        ASSERT_FALSE (gateView.shown.empty()) << "every view is told";
        EXPECT_EQ (gateView.shown.back(), c.open);
        EXPECT_EQ (rig.getter ("siren_trigger"), c.open ? 1.0f : 0.0f);
    }
}

// The decks' slot buttons play through the core's siren: with no window a
// never-stored slot plays its factory sound ("LASER" for S2..S4), a stored one
// its own, and storing confirms on the core's clock.
TEST (SirenControls, SlotsPlayAndStoreWithoutAWindow)
{
    double nowMs = 5000.0;
    SirenRig rig ([&nowMs] { return nowMs; });
    rig.core.gestures.sirenSlotDown (2);
    EXPECT_TRUE (rig.siren.trigger.load());
    EXPECT_NEAR (rig.siren.pitch.load(), 110.0f, 0.01f);
    EXPECT_EQ (rig.core.siren.displayText(), "LASER");
    rig.core.gestures.sirenSlotUp (2);

    rig.set ("siren_pitch", (440.0f - 30.0f) / 2970.0f);
    rig.core.gestures.storeSirenSlot (1);
    EXPECT_EQ (rig.view.stored, (std::vector<int> { 1 }));
    EXPECT_EQ (rig.core.siren.flashingSlot(), 1);
    nowMs += SirenControls::flashMs - 1;
    EXPECT_EQ (rig.core.siren.flashingSlot(), 1);
    nowMs += 1;
    EXPECT_EQ (rig.core.siren.flashingSlot(), -1) << "the confirmation ends on the core's clock";

    rig.core.siren.applyFactoryPreset (0);
    rig.core.gestures.sirenSlotDown (1);
    EXPECT_FLOAT_EQ (rig.siren.pitch.load(), 440.0f);
    EXPECT_EQ (rig.core.siren.displayText(), "S2");
}

// The siren's preset menu as its PresetControls answers it, with no panel: one
// table of the 63 rows with the arrows' row ticked, a row picked, the reset.
TEST (SirenControls, PresetMenuTableAndResetWithoutAWindow)
{
    SirenRig rig;
    PresetControls& presets = rig.core.siren;
    const auto tables = presets.factoryTables();
    ASSERT_EQ (tables.size(), 1u);
    EXPECT_EQ (tables[0].title, "Factory Presets");
    ASSERT_EQ (tables[0].rows.size(), numFactorySirenPresets);
    EXPECT_EQ (tables[0].rows[62], "ZULU");
    EXPECT_EQ (tables[0].ticked, 0);

    const struct
    {
        int table, row;
        bool picked;
    } cases[] = { { 0, 2, true }, { 0, numFactorySirenPresets, false }, { 0, -1, false }, { 1, 0, false } };
    for (const auto& c : cases)
    {
        rig.core.siren.chooseFactoryPreset (1);
        const auto told = rig.view.told;
        presets.applyTableRow (c.table, c.row);
        const auto row = c.picked ? c.row : 1;
        EXPECT_EQ (rig.core.siren.currentFactoryPreset, row) << c.table << "/" << c.row;
        EXPECT_EQ (presets.factoryTables()[0].ticked, row);
        EXPECT_EQ (rig.core.siren.displayText(), factorySirenPresets[(size_t) row].name);
        EXPECT_EQ (rig.view.told > told, c.picked);
    }

    presets.resetFromMenu();
    EXPECT_EQ (rig.core.siren.displayText(), "PRESET");
    EXPECT_EQ (rig.core.siren.currentFactoryPreset, 1) << "the reset leaves the row the arrows step from";
    EXPECT_FLOAT_EQ (rig.siren.pitch.load(), (float) snapToSemitone (factorySirenPresets[0].pitch));
}

// A ".twsiren" file through PresetControls, with no panel: SAVE names nothing;
// a saved preset of the menu takes every attribute, LOAD the sound's core only;
// either names the file, shows it and makes the last slot recall again.
TEST (SirenControls, PresetFilesThroughBothReadersWithoutAWindow)
{
    SirenRig rig;
    PresetControls& presets = rig.core.siren;
    const juce::TemporaryFile temporary (".twsiren");
    rig.core.siren.voice().decay.store (2.0f);
    rig.core.siren.voice().pitch.store (440.0f);
    const auto file = presets.savePresetFile (temporary.getFile());
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (presets.presetName().isEmpty());
    EXPECT_EQ (rig.core.siren.displayText(), "PRESET");

    struct Case
    {
        void (PresetControls::*read) (const juce::File&);
        float decayAfter;
    };
    for (const auto c : { Case { &PresetControls::loadSavedPreset, 2.0f }, Case { &PresetControls::loadPresetFile, 0.7f } })
    {
        rig.core.siren.resetToInit();
        rig.core.siren.recallSlot (0, true);
        rig.core.siren.voice().decay.store (0.7f);
        rig.core.siren.voice().pitch.store (100.0f);
        (presets.*c.read) (file);
        EXPECT_FLOAT_EQ (rig.siren.pitch.load(), 440.0f);
        EXPECT_FLOAT_EQ (rig.siren.decay.load(), c.decayAfter);
        EXPECT_EQ (presets.presetName(), file.getFileNameWithoutExtension());
        EXPECT_EQ (rig.core.siren.displayText(), shortenPresetName (file.getFileNameWithoutExtension()));
        EXPECT_EQ (rig.core.siren.currentSlot, -1);
    }
    file.deleteFile();
}
