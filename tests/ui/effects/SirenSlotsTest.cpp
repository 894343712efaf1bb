// The siren's quick slots and factory rows on the panel: what they play, what
// the controls then show, which slot counts as current.

#include "ui/effects/SirenPanelRig.h"

#include "controls/SirenLadders.h"

#include "engine/SirenGeneratorFixture.h"
#include "support/Measure.h"

#include <cmath>
#include <limits>

namespace
{
using test::stepOf;

// Builds a stored slot with the given pitch and rate in Hz; the other fields keep SirenSlot's own
// defaults. Setting valid matters, because recallSlot refuses a slot without it, even when forced.
SirenSlot slotWith (float pitch, float rate)
{
    SirenSlot s;
    s.valid = true;
    s.pitch = pitch;
    s.rate = rate;
    return s;
}
}   // namespace

TEST_F (SirenPanelTest, StartUpSlotsAreAllStoredAndS2IsZulu)
{
    panel->controls.resetSlotsToDefaults();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (panel->controls.isSlotStored (i)) << i;
    const auto& s2 = panel->controls.slots[1];
    // The slot keeps 277 Hz as written; the semitone it plays, about 277.18 Hz, is worked out on
    // recall.
    EXPECT_EQ (s2.pitch, 277.0f);
    EXPECT_EQ (s2.rate, 2.62f);
    EXPECT_EQ (s2.depth, 16.0f);
    EXPECT_EQ (s2.tone, 0.65f);
    EXPECT_EQ (s2.porta, 0.02f);
    EXPECT_EQ (s2.decay, 0.45f);
    EXPECT_EQ (s2.wave, 2);
    EXPECT_EQ (s2.mode, 2);
    EXPECT_EQ (s2.modFlags, 1);
    EXPECT_FALSE (s2.subOn);
    EXPECT_EQ (s2.lfoWave, 1);
    EXPECT_EQ (panel->controls.slots[2].mode, 7);
    EXPECT_EQ (panel->controls.slots[2].modFlags, 5);
    EXPECT_EQ (panel->controls.slots[3].rate, 16.0f);
    // Filling the slots plays none of them, so no slot is current and the next press will play.
    EXPECT_EQ (panel->controls.currentSlot, -1);
    EXPECT_FALSE (panel->controls.isSlotStored (4));
    EXPECT_FALSE (panel->controls.isSlotStored (-1));
}

TEST_F (SirenPanelTest, RecalledSlotsPlayOnTheSemitoneAndShowTheNearestStep)
{
    auto& s = engine->siren;
    struct Case
    {
        float pitch, rate;
        float playedHz;
        int pitchStep, rateStep;
    };
    // The voice goes to the nearest semitone while the knob shows the nearest of its own steps:
    // 150 Hz plays as 146.83 Hz but shows step 3, the 139 Hz one. The voice's limits win over the
    // semitone: 20 Hz snaps to about 20.6 Hz and is held at 30 Hz, which itself lies between two
    // semitones.
    const Case cases[] {
        { 150, 0.35f, 146.832f, 3, 0 },   // S1's start pitch
        { 139, 5, 138.591f, 3, 7 },       // 5 Hz lies between steps 7 and 8: the lower shows, 5 Hz plays
        { 20, 16, 30.0f, 0, 11 },         // below the voice's range
        { 5000, 0.001f, 3000.0f, 11, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitch);
        panel->controls.slots[0] = slotWith (c.pitch, c.rate);
        // Forced, as slot 0 is current from the second case on and an unforced recall would skip
        // it as a repeat.
        panel->controls.recallSlot (0, true);
        EXPECT_NEAR (s.pitch.load(), c.playedHz, 0.01f);
        EXPECT_EQ (stepOf (*panel->pitchKnob), c.pitchStep);
        EXPECT_EQ (stepOf (*panel->modRateKnob), c.rateStep);
        // The rate is held to 0.01..30 Hz but not moved to a step: 5 stays 5, and 0.001 becomes
        // 0.01.
        EXPECT_FLOAT_EQ (s.modRate.load(), juce::jlimit (0.01f, 30.0f, c.rate));
    }
}

TEST_F (SirenPanelTest, StoredSlotComesBackOnTheSameSteps)
{
    // The synchronous notification runs the knob's callback before setValue returns, so the change
    // has taken effect by the time storeSlot runs.
    panel->pitchKnob->getSlider().setValue (3, juce::sendNotificationSync);
    panel->modRateKnob->getSlider().setValue (9, juce::sendNotificationSync);
    panel->shapes.subButton->onClick();
    panel->controls.storeSlot (3);
    panel->pitchKnob->getSlider().setValue (10, juce::sendNotificationSync);
    panel->shapes.waveButtons[1]->onClick();
    // Unforced, yet it plays: storing a slot does not make it current, or this call would count as
    // a repeat and leave the pitch at step 10.
    panel->controls.recallSlot (3, false);
    EXPECT_EQ (stepOf (*panel->pitchKnob), 3);
    EXPECT_EQ (stepOf (*panel->modRateKnob), 9);
    EXPECT_NEAR (engine->siren.pitch.load(), 138.59f, 0.01f) << "139 Hz plays as the nearest semitone";
    EXPECT_FLOAT_EQ (engine->siren.modRate.load(), 8.0f);
    EXPECT_TRUE (engine->siren.subOn.load());
    EXPECT_TRUE (panel->shapes.subButton->selected);
}

TEST_F (SirenPanelTest, RecallSendsTheSlotsLevels)
{
    panel->controls.slots[2] = slotWith (280, 1);
    // The two levels differ so that swapped sends would show.
    panel->controls.slots[2].delaySend = 0.25f;
    panel->controls.slots[2].reverbSend = 0.75f;
    panel->controls.recallSlot (2, false);
    EXPECT_EQ (engine->sirenDelaySend.load(), 0.25f);
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.75f);
    EXPECT_EQ (panel->delaySendKnob->valueLabel.getText(), "25%");
    EXPECT_EQ (panel->reverbSendKnob->valueLabel.getText(), "75%");
    EXPECT_FALSE (engine->siren.trigger.load()) << "recalling does not start the siren";
}

// A slot pressed again and again keeps live tweaks; after a factory row or a
// reset, its next press plays it again.
TEST_F (SirenPanelTest, CurrentSlotSkipsRepeatsUntilSomethingElsePlays)
{
    auto& s = engine->siren;
    panel->controls.resetSlotsToDefaults();
    panel->controls.recallSlot (0, false);
    EXPECT_EQ (panel->controls.currentSlot, 0);
    // Step 9 is 392 Hz. Turning a knob leaves the slot current, so the next press counts as a
    // repeat and the tweak survives.
    panel->pitchKnob->getSlider().setValue (9, juce::sendNotificationSync);
    panel->controls.recallSlot (0, false);
    EXPECT_FLOAT_EQ (s.pitch.load(), 392.0f) << "a repeat keeps the knob's pitch";
    panel->controls.recallSlot (0, true);
    EXPECT_NEAR (s.pitch.load(), 146.83f, 0.01f) << "forced, it plays the slot again";

    // Both steps must set currentSlot back to -1; otherwise the unforced recall at the end of the
    // round would be taken for a repeat and skipped.
    for (const auto& [what, step] : std::vector<std::pair<const char*, std::function<void()>>> {
             { "factory row", [this] { panel->controls.applyFactoryPreset (2); } },
             { "reset", [this] { panel->controls.resetSlotsToDefaults(); } } })
    {
        SCOPED_TRACE (what);
        // Forced, so that slot 0 is current before the step, whatever the round before left.
        panel->controls.recallSlot (0, true);
        step();
        EXPECT_EQ (panel->controls.currentSlot, -1);
        panel->controls.recallSlot (0, false);
        EXPECT_NEAR (s.pitch.load(), 146.83f, 0.01f);
        EXPECT_EQ (panel->controls.currentSlot, 0);
    }
}

TEST_F (SirenPanelTest, SlotNonsenseRecallsAsTheSlotDefaults)
{
    auto& s = engine->siren;
    // NaN compares false with everything, so a plain limit such as juce::jlimit hands it through
    // unchanged. Recall has to catch it separately and put the field's default in its place.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    auto& slot = panel->controls.slots[1];
    slot = {};
    slot.valid = true;
    for (auto* field : { &slot.pitch, &slot.rate, &slot.depth, &slot.tone, &slot.porta, &slot.decay, &slot.volume, &slot.tremRate,
                         &slot.tremDepth, &slot.lfo2Rate, &slot.lfo2Depth, &slot.lfoStartPh })
        *field = nan;
    // Out-of-range numbers go to the nearest limit instead of the default: a send of 5 becomes 1,
    // wave 7 becomes 3 and LFO wave -2 becomes 0.
    slot.delaySend = 5.0f;
    slot.reverbSend = -std::numeric_limits<float>::infinity();
    slot.wave = 7;
    slot.lfoWave = -2;
    panel->controls.recallSlot (1, true);

    // A fresh SirenSlot supplies the expected values, so the test follows a change of the
    // defaults. Its pitch passes through snapToSemitone because recall plays semitones.
    const SirenSlot defaults;
    EXPECT_NEAR (s.pitch.load(), snapToSemitone (defaults.pitch), 0.01);
    EXPECT_EQ (s.modRate.load(), defaults.rate);
    EXPECT_EQ (s.porta.load(), defaults.porta);
    EXPECT_EQ (s.waveform.load(), 3);
    EXPECT_EQ (s.lfoWave.load(), 0);
    EXPECT_EQ (engine->sirenDelaySend.load(), 1.0f);
    EXPECT_EQ (engine->sirenReverbSend.load(), 0.0f);
    EXPECT_EQ (panel->delaySendKnob->valueLabel.getText(), "100%");
    for (auto* knob : { panel->glideKnob.get(), panel->decayKnob.get(), panel->toneKnob.get(), panel->outputKnob.get() })
        EXPECT_TRUE (std::isfinite (knob->getSlider().getValue())) << knob->getComponentID();
}

TEST_F (SirenPanelTest, FactoryRowsPlayAsTheirColumnsSay)
{
    auto& s = engine->siren;
    panel->controls.applyFactoryPreset (2);   // LASER: 42 semitones land on the knob's 24
    EXPECT_EQ (s.modDepth.load(), 24.0f);
    EXPECT_EQ (panel->modDepthKnob->valueLabel.getText(), "24 st");
    EXPECT_EQ (s.mode.load(), 4);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "LASER");

    panel->controls.applyFactoryPreset (42);   // SKY DOTTED BEEP
    // This pitch lies far above the knob's top step of 523.25 Hz. The knob shows that step, 11,
    // while the voice keeps the row's pitch; the depth above, by contrast, was cut to what the
    // knob can hold.
    EXPECT_NEAR (s.pitch.load(), 2217.46f, 0.01f);
    EXPECT_EQ (stepOf (*panel->pitchKnob), 11);
    EXPECT_EQ (s.modDestFlags.load(), 4);
    EXPECT_TRUE (panel->shapes.modAmpButton.getToggleState() && ! panel->shapes.modPitchButton.getToggleState());

    // A row without envelope or LFO shape keeps those; wobble returns to its default.
    s.lfoWave = 2;
    // Written straight into the voice, at values that stand out: row 0 must leave decay and sub
    // alone, yet bring the wobble from 6 back to 0.
    s.decay = 1.7f;
    s.subOn = true;
    s.lfo2Depth = 6.0f;
    panel->controls.applyFactoryPreset (0);
    EXPECT_EQ (s.lfoWave.load(), 2);
    EXPECT_EQ (s.decay.load(), 1.7f);
    EXPECT_TRUE (s.subOn.load());
    EXPECT_EQ (s.lfo2Depth.load(), 0.0f);
    EXPECT_EQ (panel->wobbleKnob->valueLabel.getText(), "0.00 st");

    panel->controls.applyFactoryPreset (12);   // AIR RAID: envelope with sub, its wave stays lit beside SUB
    EXPECT_EQ (s.decay.load(), 2.5f);
    EXPECT_TRUE (s.subOn.load());
    EXPECT_TRUE (panel->shapes.subButton->selected && panel->shapes.waveButtons[3]->selected);
    EXPECT_EQ (s.lfoWave.load(), 2) << "LFO -1 keeps the shape";
}

// Every factory sound, held for six seconds and let go until it is silent,
// adds nothing at 0 Hz: its mean over the note stays below -80 dBFS (an offset
// would cost the master headroom and thump as the note starts and stops).
TEST_F (SirenPanelTest, FactoryRowsPlayWithoutAnOffset)
{
    auto& siren = engine->siren;
    for (int row = 0; row < numFactorySirenPresets; ++row)
    {
        SCOPED_TRACE (factorySirenPresets[(size_t) row].name);
        // Stops and resets the voice, then runs it for 0.05 s, so that no tail of the row before
        // falls into this row's measurement.
        siren.setTrigger (false);
        siren.reset();
        test::play (siren, 0.05);
        panel->controls.applyFactoryPreset (row);
        siren.setTrigger (true);
        const auto held = test::play (siren, 6.0);
        siren.setTrigger (false);
        // The decay is read after the row is applied because rows bring their own, and one without
        // an envelope keeps the decay before it. The extra 0.1 s gives the envelope time to reach
        // exactly 0.
        const auto released = test::play (siren, siren.decay.load() + 0.1);
        ASSERT_EQ (siren.envelope.load(), 0.0f) << "the note has ended";

        juce::AudioBuffer<float> note (1, held.getNumSamples() + released.getNumSamples());
        note.copyFrom (0, 0, held, 0, 0, held.getNumSamples());
        note.copyFrom (0, held.getNumSamples(), released, 0, 0, released.getNumSamples());
        // Silence has no offset either, so the row must first prove audible. -80 dB is a mean of
        // 0.0001 of full scale, against an RMS of about 0.03 at -30 dB. A failed ASSERT ends the
        // whole test, leaving later rows unplayed.
        ASSERT_GT (test::rmsDb (note), -30.0f) << "the row sounds";
        EXPECT_LT (test::meanDb (note), -80.0f);
    }
}

TEST_F (SirenPanelTest, QuickButtonsLightForTheirRowsOnly)
{
    // The five buttons stand for rows 0 to 4. For rows 5 and 62 the second number is -1, which
    // equals no button index, so all five must be dark.
    for (const auto& [row, lit] : { std::pair { 3, 3 }, { 5, -1 }, { 0, 0 }, { 62, -1 } })
    {
        panel->controls.applyFactoryPreset (row);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (panel->presets.quickPresetButtons[(size_t) i].getToggleState(), i == lit) << "row " << row << " button " << i;
    }
    click (panel->presets.quickPresetButtons[4]);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 4);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "UK WAIL");
}

TEST_F (SirenPanelTest, OutOfRangeRowsAndSlotsDoNothing)
{
    auto& s = engine->siren;
    panel->controls.resetSlotsToDefaults();
    const auto pitch = s.pitch.load();
    const auto slots = panel->controls.slots;
    // Rows run from 0 to 62, so 63 is the first past the end.
    for (const auto bad : { -1, 63, 1000 })
        panel->controls.applyFactoryPreset (bad);
    for (const auto bad : { -1, 4 })
    {
        panel->controls.storeSlot (bad);
        // Forced, so that the bad index itself has to stop the call, not the rule about repeats.
        panel->controls.recallSlot (bad, true);
    }
    EXPECT_EQ (s.pitch.load(), pitch);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "PRESET");
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (panel->controls.slots[i].pitch, slots[i].pitch);
    panel->controls.slots[3].valid = false;
    panel->controls.recallSlot (3, true);
    EXPECT_EQ (panel->controls.currentSlot, -1) << "an empty slot is no recall";
}

TEST_F (SirenPanelTest, ArrowsAndTheFactoryMenuWrapThroughTheRows)
{
    click (panel->presets.prevPresetArrow);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 62);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "ZULU");
    click (panel->presets.nextPresetArrow);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 0);
    // After engineChanged the arrows count from -1, no current row: back gives -1 - 1 + 63 = 61,
    // and forward gives -1 + 1 = 0.
    panel->controls.engineChanged();
    click (panel->presets.prevPresetArrow);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 61);
    panel->controls.engineChanged();
    click (panel->presets.nextPresetArrow);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 0);

    int items = 0, ticked = 0;
    const auto menu = panel->presets.buildFactoryPresetMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++items)
    {
        EXPECT_EQ (it.getItem().text, factorySirenPresets[(size_t) items].name);
        // IDs are the row plus one, because a JUCE menu returns 0 when it is closed without a
        // choice. ID 24 below therefore means row 23.
        EXPECT_EQ (it.getItem().itemID, items + 1);
        ticked += it.getItem().isTicked ? 1 : 0;
    }
    EXPECT_EQ (items, 63);
    EXPECT_EQ (ticked, 1);
    panel->presets.handleFactoryPresetMenuResult (24);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 23);
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "DEEP WAIL");
    for (const auto ignored : { 0, 64, -3 })
        panel->presets.handleFactoryPresetMenuResult (ignored);
    EXPECT_EQ (panel->controls.currentFactoryPreset, 23);

    click (panel->presets.initButton);   // row 0, the arrows' row stays
    EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "ROOTS WAIL");
    EXPECT_EQ (panel->controls.currentFactoryPreset, 23);
}

// A recalled slot is what plays, whoever pressed it: the display names the
// slot and no quick button stays lit for the row before it.
TEST_F (SirenPanelTest, ARecalledSlotIsWhatTheDisplayNames)
{
    panel->controls.resetSlotsToDefaults();
    // Rows 0 and 3 light a quick button and row 7 lights none, so the recall is tried both with a
    // lit button to clear and without one.
    for (const auto& [row, slot] : { std::pair { 0, 0 }, { 3, 1 }, { 7, 3 } })
    {
        SCOPED_TRACE (slot);
        panel->controls.applyFactoryPreset (row);
        ASSERT_NE (panel->presets.presetDisplay.getButtonText(), "S" + juce::String (slot + 1));
        // Unforced is enough, since the factory row just applied has cleared currentSlot.
        panel->controls.recallSlot (slot, false);
        EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), "S" + juce::String (slot + 1));
        for (int i = 0; i < 5; ++i)
            EXPECT_FALSE (panel->presets.quickPresetButtons[(size_t) i].getToggleState()) << i;
        // A factory row chosen afterwards takes the display back.
        panel->controls.applyFactoryPreset (row);
        EXPECT_EQ (panel->presets.presetDisplay.getButtonText(), juce::String (factorySirenPresets[(size_t) row].name));
    }
}
