// A deck's sends into the echo and reverb, its shared delay knob in its two
// modes, the gesture and mirror operations, and the control lookup for learning.

#include "ui/decks/DeckPanelRig.h"

#include "support/MessageLoop.h"

#include <cmath>

namespace
{
using DeckSends = test::DeckPanelTest;

using test::ringDimmed;

using test::clickFromCode;

void turn (KnobComponent& knob, double value) { knob.getSlider().setValue (value, juce::sendNotificationSync); }

// The knob's own label. The sends also have a separate value label on the panel: at 0.25 one reads
// 25% and the other 0.25.
juce::String readout (KnobComponent& knob) { return knob.valueLabel.getText(); }
}   // namespace

// Dimmed is a look, not a lock: the knobs go on writing, so a level can be set before the echo is
// switched on.
TEST_F (DeckSends, DelayOffDimsTheEchoControlsYetBothKnobsStillWrite)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");

    clickFromCode (panel->delaySendButton);
    ASSERT_TRUE (blocks.delay.send1.load());
    EXPECT_FALSE (blocks.delay.send2.load());
    EXPECT_FALSE (ringDimmed (*panel->delayKnob));
    for (auto* band : { &panel->bandLowButton, &panel->bandMidButton, &panel->bandHighButton })
        EXPECT_FLOAT_EQ (band->getAlpha(), 1.0f);

    clickFromCode (panel->delaySendButton);
    EXPECT_FALSE (blocks.delay.send1.load());
    EXPECT_TRUE (ringDimmed (*panel->delaySendKnob));
    EXPECT_TRUE (ringDimmed (*panel->delayKnob));
    for (auto* band : { &panel->bandLowButton, &panel->bandMidButton, &panel->bandHighButton })
        EXPECT_NEAR (band->getAlpha(), 0.3f, 0.005f);

    // The level is stored apart from the on/off switch send1, so it changes while the send is off.
    turn (*panel->delaySendKnob, 0.25);
    EXPECT_FLOAT_EQ (blocks.delay.deck1SendLevel.load(), 0.25f);
    EXPECT_EQ (panel->delaySendValueLabel.getText(), "0.25");
    EXPECT_EQ (readout (*panel->delaySendKnob), "25%");
    // The shared knob starts on FEEDBACK, so 0.8 lands in the feedback and not in the time.
    turn (*panel->delayKnob, 0.8);
    EXPECT_NEAR (blocks.delay.feedback.load(), 0.8f, 0.001f);
}

// Each deck owns one slot of every per-deck pair and touches no other.
TEST_F (DeckSends, EachDeckWritesOnlyItsOwnSendSlots)
{
    for (const auto deckOne : { true, false })
    {
        SCOPED_TRACE (deckOne);
        test::DeckBlocks blocks;
        const auto panel = blocks.makePanel (deckOne ? "DECK 1" : "DECK 2");
        turn (*panel->delaySendKnob, 0.4);
        turn (*panel->reverbSendKnob, 0.6);
        clickFromCode (panel->reverbSendButton);

        EXPECT_FLOAT_EQ ((deckOne ? blocks.delay.deck1SendLevel : blocks.delay.deck2SendLevel).load(), 0.4f);
        // The other deck's level must still be the 1.0 it started with.
        EXPECT_FLOAT_EQ ((deckOne ? blocks.delay.deck2SendLevel : blocks.delay.deck1SendLevel).load(), 1.0f);
        EXPECT_FLOAT_EQ ((deckOne ? blocks.reverb.deck1SendLevel : blocks.reverb.deck2SendLevel).load(), 0.6f);
        EXPECT_FLOAT_EQ ((deckOne ? blocks.reverb.deck2SendLevel : blocks.reverb.deck1SendLevel).load(), 1.0f);
        EXPECT_EQ (blocks.reverb.send1.load(), deckOne);
        EXPECT_EQ (blocks.reverb.send2.load(), ! deckOne);
        // Turning the delay send knob must not switch the delay on; only the reverb button was
        // clicked.
        EXPECT_FALSE (blocks.delay.send1.load() || blocks.delay.send2.load());
        EXPECT_EQ (panel->reverbSendValueLabel.getText(), "0.60");
    }
}

// The echo bands are shared: one deck's L reaches the echo's controls, which
// tell both decks; setEchoBands only shows.
TEST_F (DeckSends, BandButtonsRouteTheEchoAndTheOtherDeckFollows)
{
    test::DeckBlocks blocks;
    const auto deck1 = blocks.makePanel ("DECK 1");
    const auto deck2 = blocks.makePanel ("DECK 2");

    clickFromCode (deck1->bandLowButton);
    EXPECT_TRUE (blocks.delay.bandLow.load());
    EXPECT_TRUE (deck2->bandLowButton.getToggleState()) << "the other deck is told at once";

    blocks.delay.send2 = true;   // DELAY switched on for deck 2 behind its controls
    // A write straight to the block tells no panel, so deck 2 has to catch up by itself while
    // messages run.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck2->delaySendButton.getToggleState(); }));
    EXPECT_FALSE (ringDimmed (*deck2->delaySendKnob));
    EXPECT_FLOAT_EQ (deck2->bandMidButton.getAlpha(), 1.0f);

    // Deck 2 now shows L off and H on although the echo still has L on, which proves that nothing
    // was written.
    deck2->setEchoBands (false, false, true);
    EXPECT_FALSE (deck2->bandLowButton.getToggleState());
    EXPECT_FALSE (deck2->bandMidButton.getToggleState());
    EXPECT_TRUE (deck2->bandHighButton.getToggleState());
    EXPECT_TRUE (blocks.delay.bandLow.load()) << "a mirror writes nothing";
}

TEST_F (DeckSends, DelayKnobReadsPercentOnFeedbackAndMillisecondsOrSecondsOnTime)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    // The echo's own feedback, whatever the knob's default.
    EXPECT_EQ (readout (*panel->delayKnob), juce::String (juce::roundToInt (blocks.delay.feedback.load() * 100.0f)) + "%");
    EXPECT_EQ (readout (*panel->delaySendKnob), "100%");
    EXPECT_EQ (panel->delayKnobTitle.getButtonText(), "FEEDBACK");

    struct Case
    {
        float ms;
        const char* text;
    };
    // 10 ms lies below the knob's range, so the knob shows its lower end, 20 ms, while the echo
    // must keep 10.
    for (const auto c : { Case { 440.0f, "440 ms" }, Case { 1500.0f, "1.50 s" }, Case { 10.0f, "20 ms" } })
    {
        SCOPED_TRACE (c.text);
        blocks.delay.setDelayMs (c.ms);
        panel->showDelayKnobMode (true);
        EXPECT_EQ (readout (*panel->delayKnob), c.text);
        EXPECT_EQ (panel->delayKnobTitle.getButtonText(), "TIME");
        // The property follows the mode: the same knob carries the time's name here and the
        // feedback's again after the switch back.
        EXPECT_EQ (panel->delayKnob->getProperties()["midiParam"].toString(), "delay_time");
        EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), c.ms) << "showing a time writes none";
        panel->showDelayKnobMode (false);
        // Leaving TIME writes nothing either: the 10 ms must not come back as the 20 that the knob
        // showed.
        EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), c.ms);
    }
    EXPECT_EQ (panel->delayKnob->getProperties()["midiParam"].toString(), "delay_feedback");
    // Set on the block alone; the knob shows it once refreshDelayKnob reads it.
    blocks.delay.setFeedback (0.5f);
    panel->refreshDelayKnob();
    EXPECT_EQ (readout (*panel->delayKnob), "50%");
}

// The echo's controls say when this deck sweeps the time: starting keeps the
// echo time, ending gives that back; the same state again keeps and gives
// back nothing, and the other deck's knob stays on FEEDBACK.
TEST_F (DeckSends, OnlyARealSweepChangeKeepsOrRestoresTheEchoTime)
{
    test::DeckBlocks blocks;
    const auto deck1 = blocks.makePanel ("DECK 1");
    const auto deck2 = blocks.makePanel ("DECK 2");
    blocks.delay.setDelayMs (500.0f);   // set on the delay panel or by tap tempo
    // Ending a sweep that never began must not bring back some kept time over the 500 ms.
    blocks.echo.setSweep (0, false);
    EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), 500.0f);

    blocks.delay.setDelayMs (375.0f);
    // Deck indexes count from 0, so this is deck 1. The start keeps 375 ms as the time to give
    // back.
    blocks.echo.setSweep (0, true);
    EXPECT_EQ (deck1->delayKnobTitle.getButtonText(), "TIME");
    EXPECT_EQ (deck2->delayKnobTitle.getButtonText(), "FEEDBACK");
    turn (*deck1->delayKnob, 750.0);
    EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), 750.0f);
    // A second start in mid-sweep must not keep the time again: it would store 750 over 375, and
    // the end would give back 750.
    blocks.echo.setSweep (0, true);
    EXPECT_EQ (readout (*deck1->delayKnob), "750 ms");
    blocks.echo.setSweep (0, false);
    EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), 375.0f);
    EXPECT_EQ (deck1->delayKnobTitle.getButtonText(), "FEEDBACK");
}

// TIME moves the time, FEEDBACK the feedback, each clamped into its range even
// when code hands the knob a wild value.
TEST_F (DeckSends, DelayKnobWritesWhatItsModeEdits)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    turn (*panel->delayKnob, 9.0);
    EXPECT_FLOAT_EQ (blocks.delay.feedback.load(), 1.15f);
    // Index 1 is deck 2. From here the knob edits the time, between 20 and 2000 ms, and the
    // feedback must stay at 1.15.
    blocks.echo.setSweep (1, true);
    turn (*panel->delayKnob, 1.0e6);
    EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), 2000.0f);
    turn (*panel->delayKnob, -5.0);
    EXPECT_FLOAT_EQ (blocks.delay.delayMs.load(), 20.0f);
    EXPECT_FLOAT_EQ (blocks.delay.feedback.load(), 1.15f);
}

// The callbacks read the button while they run, so the word lit in the log tells whether the
// button changed before the report. Reporting first would log throw on without lit, and throw off
// with it.
TEST_F (DeckSends, GestureOperationsShowTheStateThenReport)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    std::vector<juce::String> log;
    panel->onThrow = [&] (bool held) { log.push_back (juce::String ("throw ") + (held ? "on" : "off") + (panel->throwButton.getToggleState() ? " lit" : "")); };
    panel->onDubIt = [&] (bool on) { log.push_back (juce::String ("dub ") + (on ? "on" : "off") + (panel->dubItButton.getToggleState() ? " lit" : "")); };
    panel->setThrow (true);
    panel->setThrow (false);
    panel->setDubIt (true);
    EXPECT_TRUE (panel->dubItButton.getToggleState());
    panel->setDubIt (false);
    EXPECT_EQ (log, (std::vector<juce::String> { "throw on lit", "throw off", "dub on lit", "dub off" }));
}

TEST_F (DeckSends, KillInfAndDubReportTheirNewState)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    std::vector<juce::String> log;
    panel->onKillToggled = [&] (bool on) { log.push_back (on ? "kill on" : "kill off"); };
    panel->onDubGesture = [&] (bool on) { log.push_back (on ? "dub on" : "dub off"); };
    // Kill is clicked twice, to go on and off again. INF has no entry in the log, since it goes to
    // the echo's hold, so four clicks leave three entries.
    for (auto* button : { &panel->killButton, &panel->infButton, &panel->dubGestureButton, &panel->killButton })
        clickFromCode (*button);
    EXPECT_EQ (log, (std::vector<juce::String> { "kill on", "dub on", "kill off" }));
    EXPECT_TRUE (blocks.delay.hold.load()) << "INF holds the echo through its controls";
}

// Names are matched whole and by exact case, and each leads to the control itself; for a knob that
// is the KnobComponent, not the slider inside it.
TEST_F (DeckSends, LearnLookupFindsTheThirteenControlsAndNothingElse)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    auto& p = *panel;
    const std::pair<const char*, juce::Component*> expected[] = {
        { "vol", &p.volumeSlider },
        { "trim", p.trimKnob.get() },
        { "playstop", &p.playButton },
        { "filter", p.filterKnob.get() },
        { "filter_q", p.qKnob.get() },
        { "delay_send", p.delaySendKnob.get() },
        { "reverb_send", p.reverbSendKnob.get() },
        { "rewind", &p.rewindButton },
        { "phaser", &p.phaserButton },
        { "filter_on", &p.filterOnButton },
        { "filter_step", &p.stepButton },
        { "send_delay", &p.delaySendButton },
        { "send_reverb", &p.reverbSendButton },
    };
    for (const auto& [suffix, control] : expected)
    {
        SCOPED_TRACE (suffix);
        // Without this a knob that was never made would pass, since a null control equals a lookup
        // that finds nothing.
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (p.findControlForParam (suffix), control);
    }
    EXPECT_NE (dynamic_cast<KnobComponent*> (p.findControlForParam ("delay_send")), nullptr);
    // Wrong case, empty, one letter too many, a deck prefix, and the shared delay knob's own name
    // in TIME mode: none belongs to this deck's list.
    for (const auto* none : { "Vol", "", "filter_qx", "d2_vol", "delay_time" })
        EXPECT_EQ (p.findControlForParam (none), nullptr) << none;
}
