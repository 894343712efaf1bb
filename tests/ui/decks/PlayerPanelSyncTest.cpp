/*
 * Checks that syncFromEngine brings a deck panel into line with engine values that were set behind
 * its back, and that resetDeck restores one deck's sound without touching its neighbour. The tests
 * build the blocks, make a panel from them, then write straight to the blocks or the pad bank and
 * call the panel, reading the result from its controls. The panel is made first because building
 * one resets the filter, which would wipe values set earlier. Data also flows the other way where
 * a control is moved with a synchronous notification, which writes to the engine before the next
 * line runs.
 */
#include "ui/decks/DeckPanelRig.h"

#include "controls/PadController.h"

#include <limits>

namespace
{
using DeckSync = test::DeckPanelTest;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Counts every value change the panel's controls announce: a mirror must announce none.
struct ChangeCounter
{
    // Assigning onValueChange replaces any handler held there, so from now on a change to one of
    // these sliders is counted instead. The handlers point at this counter, so it must outlive
    // every slider change in the test.
    explicit ChangeCounter (PlayerPanel& panel)
    {
        for (auto* slider : { &panel.pitchSlider, &panel.volumeSlider, &panel.trimKnob->getSlider(),
                              &panel.qKnob->getSlider(), &panel.delaySendKnob->getSlider(),
                              &panel.reverbSendKnob->getSlider(), &panel.filterKnob->getSlider() })
            slider->onValueChange = [this] { ++changes; };
    }
    int changes = 0;
};
}   // namespace

// Volume and trim by their readouts' rules; the pitch as the fader's own readout
// shows it, so a loaded pitch reads as it did when it was set.
TEST_F (DeckSync, ShowsTheEngineWithTheReadoutsOwnRules)
{
    struct Case
    {
        float volume, trimGain, pitch;
        const char* volumeText;
        double trimDb;
        const char* trimText;
        double fader;
        const char* pitchText;
    };
    // The fader holds minus the pitch, so -2.6 % sits at 2.6. Trim is 20·log10 of the gain: 4.0
    // gives about 12.04 dB and stops at 12, while 0.00005 gives about -86 dB and stops at -12. A
    // volume of 0.5 is about -6.02 dB, shown as -6.0. Infinity takes the defaults just as NaN
    // does, whereas a large finite value such as 100.0 goes to the end of the range.
    const Case cases[] = {
        { 1.0f, 1.0f, -2.6f, " 0.0 dB", 0.0, "0.0 dB", 2.6, "-2.6%" },
        { 0.0005f, 0.00005f, 0.4f, "-inf dB", -12.0, "-12.0 dB", -0.4, "+0.4%" },
        { 0.5f, 4.0f, 12.0f, "-6.0 dB", 12.0, "+12.0 dB", -12.0, "+12%" },
        // Out of range: clamped.
        { 3.0f, 100.0f, 40.0f, " 0.0 dB", 12.0, "+12.0 dB", -18.0, "+18%" },
        { -1.0f, -1.0f, -40.0f, "-inf dB", -12.0, "-12.0 dB", 18.0, "-18%" },
        // Not a number: the control's default, never "nan".
        { notANumber, notANumber, notANumber, " 0.0 dB", 0.0, "0.0 dB", 0.0, "0%" },
        { inf, inf, -inf, " 0.0 dB", 0.0, "0.0 dB", 0.0, "0%" },
    };
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    ChangeCounter counter (*panel);
    // One panel serves all the rows, so each sync must also overwrite what the previous row left,
    // including the return from a limit to a default.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.volume) + " " + juce::String (c.trimGain) + " " + juce::String (c.pitch));
        blocks.player.volume = c.volume;
        blocks.player.trimGain = c.trimGain;
        blocks.player.pitchPercent = c.pitch;
        panel->syncFromEngine();
        EXPECT_EQ (panel->volumeValueLabel.getText(), c.volumeText);
        EXPECT_NEAR (panel->trimKnob->getSlider().getValue(), c.trimDb, 0.01);
        EXPECT_EQ (panel->trimValueLabel.getText(), c.trimText);
        // The pitch is stored as a float, and -2.6f is about 1e-7 away from 2.6 as a double, so an
        // exact comparison would fail.
        EXPECT_NEAR (panel->pitchSlider.getValue(), c.fader, 1.0e-6);
        EXPECT_EQ (panel->pitchValueLabel.getText(), c.pitchText);
    }
    // Checked once after the loop, so a single announced change in any row fails the test.
    EXPECT_EQ (counter.changes, 0);

    blocks.filter.resonance = notANumber;
    panel->syncFromEngine();
    // The knob falls back to 0.707 and the readout rounds that to two decimals.
    EXPECT_NEAR (panel->qKnob->getSlider().getValue(), 0.707, 1.0e-6);
    EXPECT_EQ (panel->qValueLabel.getText(), "0.71");
}

// The fader holds minus the pitch: one step from a loaded +2 % stays near +2 %.
TEST_F (DeckSync, OneFaderStepAfterASessionPitchMovesATenth)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    blocks.player.pitchPercent = 2.0f;
    panel->syncFromEngine();
    for (const auto step : { -0.1, 0.1 })
    {
        SCOPED_TRACE (step);
        // Both steps start from -2.0, not from where the last one ended: the fader goes to -2.1
        // and then -1.9, giving pitches of 2.1 and 1.9.
        panel->pitchSlider.setValue (-2.0 + step, juce::sendNotificationSync);
        EXPECT_NEAR (blocks.player.pitchPercent.load(), 2.0 - step, 1.0e-4);
    }
}

TEST_F (DeckSync, ARunningFilterComesBackLockedAnIdleOneAsMorph)
{
    struct Case
    {
        bool enabled, highPass, lp, hp, morph;
    };
    // The highPass flag counts just while the filter runs. The third case has it set on an idle
    // filter, and MORPH must light rather than HP.
    for (const auto c : { Case { true, true, false, true, false }, Case { true, false, true, false, false },
                          Case { false, true, false, false, true }, Case { false, false, false, false, true } })
    {
        SCOPED_TRACE (juce::String ((int) c.enabled) + juce::String ((int) c.highPass));
        test::DeckBlocks blocks;
        const auto panel = blocks.makePanel ("DECK 1");
        // Set after makePanel, since a new panel puts the filter into bypassed low-pass.
        blocks.filter.enabled = c.enabled;
        blocks.filter.highPass = c.highPass;
        panel->syncFromEngine();
        EXPECT_EQ (panel->lpButton.getToggleState(), c.lp);
        EXPECT_EQ (panel->hpButton.getToggleState(), c.hp);
        EXPECT_EQ (panel->morphButton.getToggleState(), c.morph);
        EXPECT_EQ (panel->controls.morphLit(), c.morph);
        // Nothing was written back.
        EXPECT_EQ (blocks.filter.enabled.load(), c.enabled);
    }
}

TEST_F (DeckSync, PadButtonsCarryTheBanksNamesAndVolumes)
{
    test::DeckBlocks blocks;
    SamplePadBank bank;
    // The panel is given a plain pointer to this controller, so it is declared first and outlives
    // the panel.
    PadController pads (bank);
    const auto panel = blocks.makePanel ("DECK 1");
    panel->refreshPadNames();   // no bank yet: nothing changes
    EXPECT_EQ (panel->padButtons[0].padName, "---");

    bank.pads[2].name = "Horn";
    bank.pads[2].loaded = true;
    bank.pads[2].volume = 0.3f;
    bank.pads[5].name = "Stale";   // a name left on an empty pad is not shown
    // An old text on the button shows that the sync resets an empty pad to "---" rather than
    // skipping it.
    panel->padButtons[5].padName = "Old";
    panel->pads = &pads;
    panel->syncFromEngine();
    EXPECT_EQ (panel->padButtons[2].padName, "Horn");
    EXPECT_FLOAT_EQ (panel->padButtons[2].padVolume, 0.3f);
    EXPECT_EQ (panel->padButtons[5].padName, "---");
    EXPECT_EQ (panel->padButtons[0].padName, "---");
}

TEST_F (DeckSync, ResetDeckRestoresThisDecksSoundAndLeavesTheRest)
{
    test::DeckBlocks blocks;
    auto& delay = blocks.delay;
    auto& reverb = blocks.reverb;
    const auto panel = blocks.makePanel ("DECK 2");
    panel->filterOnButton.setToggleState (true, juce::sendNotificationSync);
    panel->hpButton.setToggleState (true, juce::sendNotificationSync);
    panel->stepButton.setToggleState (true, juce::sendNotificationSync);
    panel->filterKnob->getSlider().setValue (0.5, juce::sendNotificationSync);
    // Without a running filter here, the later check that the reset stops it would prove nothing.
    ASSERT_TRUE (blocks.filter.enabled.load());
    panel->volumeSlider.setValue (0.2, juce::sendNotificationSync);
    panel->trimKnob->getSlider().setValue (6.0, juce::sendNotificationSync);
    // Sets the button's look without running its click handling, as no track is loaded.
    panel->playButton.setToggleState (true, juce::dontSendNotification);
    panel->titleLine.loadedFileName = "Track.wav";
    panel->fileNameLabel.setText ("Track.wav", juce::dontSendNotification);
    // Four different levels, so a reset of the wrong deck or the wrong effect shows up: deck 2's
    // 0.4 and 0.6 must become 1.0 while deck 1's 0.3 and 0.5 stay.
    delay.deck1SendLevel = 0.3f;
    delay.deck2SendLevel = 0.4f;
    reverb.deck1SendLevel = 0.5f;
    reverb.deck2SendLevel = 0.6f;
    delay.send2 = true;
    // Written to the engine alone. Nothing else here calls a sync, so the "+3.0%" read at the end
    // shows that resetDeck refreshes the pitch readout while leaving the pitch as it was.
    blocks.player.pitchPercent = 3.0f;

    panel->resetDeck();
    EXPECT_FLOAT_EQ (blocks.player.volume.load(), 1.0f);
    EXPECT_FLOAT_EQ (blocks.player.trimGain.load(), 1.0f);
    EXPECT_FALSE (blocks.filter.enabled.load());
    EXPECT_FLOAT_EQ (delay.deck2SendLevel.load(), 1.0f);
    EXPECT_FLOAT_EQ (reverb.deck2SendLevel.load(), 1.0f);
    EXPECT_FLOAT_EQ (delay.deck1SendLevel.load(), 0.3f);
    EXPECT_FLOAT_EQ (reverb.deck1SendLevel.load(), 0.5f);
    // The reset puts the send level back to 1.0 but does not switch the send itself off.
    EXPECT_TRUE (delay.send2.load());
    EXPECT_FLOAT_EQ (blocks.player.pitchPercent.load(), 3.0f);

    EXPECT_FALSE (panel->playButton.getToggleState());
    EXPECT_EQ (panel->fileNameLabel.getText(), "");
    // The visible name is emptied while the remembered one survives.
    EXPECT_EQ (panel->titleLine.loadedFileName, "Track.wav");
    EXPECT_TRUE (panel->morphButton.getToggleState());
    EXPECT_FALSE (panel->hpButton.getToggleState());
    EXPECT_FALSE (panel->stepButton.getToggleState());
    EXPECT_FALSE (panel->controls.stepped());
    EXPECT_DOUBLE_EQ (panel->volumeSlider.getValue(), 1.0);
    EXPECT_EQ (panel->volumeValueLabel.getText(), " 0.0 dB");
    EXPECT_DOUBLE_EQ (panel->trimKnob->getSlider().getValue(), 0.0);
    EXPECT_EQ (panel->trimValueLabel.getText(), "0.0 dB");
    EXPECT_DOUBLE_EQ (panel->delaySendKnob->getSlider().getValue(), 1.0);
    EXPECT_EQ (panel->pitchValueLabel.getText(), "+3.0%");
}
