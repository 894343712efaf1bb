// Knobs that show an engine value show the engine's value, whoever set it: at
// start (after the device opened), after a change from the other deck, the delay
// panel or a controller, after a session load and after a reset. Each moment is
// followed by one tick of the panels' timers, as on stage (the siren's echo
// strip needs none: its controls tell it).
#include "ui/effects/DelayPanel.h"
#include "ui/effects/MiniDelayControls.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using MainEngineKnobs = test::MainDeckTest;

// Pairs one knob with the engine value it must show. Both are functions of the main component
// because the table is built before any component exists.
struct KnobRow
{
    const char* what;
    std::function<KnobComponent*(MainComponent&)> knob;
    std::function<float (MainComponent&)> engine;
    // In the knob's own units: 0.5 for the siren's time in milliseconds, 0.01 for a phaser rate,
    // 0.001 for levels and feedback.
    double tolerance;
};

// Several rows may read one engine value: three knobs share the delay's feedback and two the pads'
// volume, so a change made on one of them fails the check unless its partners follow.
const KnobRow knobRows[] = {
    { "deck 1 FEEDBACK", [] (MainComponent& m) { return m.deck1Panel->delayKnob.get(); },
      [] (MainComponent& m) { return m.engine.delay.feedback.load(); }, 0.001 },
    { "deck 2 FEEDBACK", [] (MainComponent& m) { return m.deck2Panel->delayKnob.get(); },
      [] (MainComponent& m) { return m.engine.delay.feedback.load(); }, 0.001 },
    { "delay panel FEEDBACK", [] (MainComponent& m) { return m.delayPanel->feedbackKnob.get(); },
      [] (MainComponent& m) { return m.engine.delay.feedback.load(); }, 0.001 },
    { "deck 1 phaser rate", [] (MainComponent& m) { return m.deck1Panel->phaserKnob.get(); },
      [] (MainComponent& m) { return m.engine.deck1Phaser.rate.load(); }, 0.01 },
    { "deck 2 phaser rate", [] (MainComponent& m) { return m.deck2Panel->phaserKnob.get(); },
      [] (MainComponent& m) { return m.engine.deck2Phaser.rate.load(); }, 0.01 },
    { "deck 1 pad VOLUME", [] (MainComponent& m) { return m.deck1Panel->padVolumeKnob.get(); },
      [] (MainComponent& m) { return m.engine.samplePads.masterVolume.load(); }, 0.001 },
    { "deck 2 pad VOLUME", [] (MainComponent& m) { return m.deck2Panel->padVolumeKnob.get(); },
      [] (MainComponent& m) { return m.engine.samplePads.masterVolume.load(); }, 0.001 },
    { "deck 1 DELAY send", [] (MainComponent& m) { return m.deck1Panel->delaySendKnob.get(); },
      [] (MainComponent& m) { return m.engine.delay.deck1SendLevel.load(); }, 0.001 },
    { "deck 2 REVERB send", [] (MainComponent& m) { return m.deck2Panel->reverbSendKnob.get(); },
      [] (MainComponent& m) { return m.engine.reverb.deck2SendLevel.load(); }, 0.001 },
    { "siren echo TIME", [] (MainComponent& m) { return m.sirenPanel->echoStrip->timeKnob.get(); },
      [] (MainComponent& m) { return m.engine.sirenEcho.delayMs.load(); }, 0.5 },
    { "siren echo FDBK", [] (MainComponent& m) { return m.sirenPanel->echoStrip->feedbackKnob.get(); },
      [] (MainComponent& m) { return m.engine.sirenEcho.feedback.load(); }, 0.001 },
};

// A missing knob ends the check for this moment only, since ASSERT_NE returns from this function
// and not from the test.
void expectKnobsShowTheEngine (MainComponent& m, const char* moment)
{
    SCOPED_TRACE (moment);
    // Ticking by hand refreshes the panels without running the message loop or waiting for real
    // timers.
    m.deck1Panel->tick();
    m.deck2Panel->tick();
    m.delayPanel->timerCallback();
    for (const auto& row : knobRows)
    {
        auto* knob = row.knob (m);
        ASSERT_NE (knob, nullptr) << row.what;
        const auto& slider = knob->getSlider();
        // A slider cannot leave its range but the engine value may, so the expected value is
        // clamped the same way: on a knob ending at 1.0, an engine value of 1.1 is expected to
        // show as 1.0.
        const auto engine = juce::jlimit (slider.getMinimum(), slider.getMaximum(), (double) row.engine (m));
        EXPECT_NEAR (slider.getValue(), engine, row.tolerance) << row.what;
    }
}

// The synchronous notification runs the knob's listeners before setValue returns, so the engine
// can be read straight afterwards.
void turn (KnobComponent& knob, double value) { knob.getSlider().setValue (value, juce::sendNotificationSync); }
}   // namespace

// One component goes through all the moments, each starting from the values the last one left, so
// the order of the steps matters.
TEST_F (MainEngineKnobs, EveryKnobShowsTheEnginesValueWhoeverSetIt)
{
    auto& m = *main;
    expectKnobsShowTheEngine (m, "at start");

    // The 0.8 goes into the shared feedback, so deck 1 and the delay panel must show 0.8 too.
    turn (*m.deck2Panel->delayKnob, 0.8);
    expectKnobsShowTheEngine (m, "deck 2's FEEDBACK turned");
    turn (*m.delayPanel->feedbackKnob, 0.2);
    expectKnobsShowTheEngine (m, "the delay panel's FEEDBACK turned");
    m.deck2Panel->setDubIt (true);
    // Let go before the check, which compares deck 2's delay knob with the feedback and so needs
    // it off TIME.
    m.deck2Panel->setDubIt (false);
    turn (*m.deck1Panel->padVolumeKnob, 0.3);
    expectKnobsShowTheEngine (m, "DUB IT on and off on deck 2, deck 1's pad VOLUME turned");
    // Written straight into the engine, past the deck's knob, which has to pick it up on its tick.
    m.engine.deck1Phaser.rate = 1.7f;
    // A controller reaches the siren's echo through its controls.
    m.core.sirenEcho.setFeedback (0.4);
    m.core.sirenEcho.setTime (700.0);
    m.engine.delay.setFeedback (0.66f);
    expectKnobsShowTheEngine (m, "engine values set by a controller");

    const auto session = test::homeFile ("knobs.twh");
    ASSERT_TRUE (saveSessionAndWait (session));
    // Moves values away from those held at the save, such as feedback from 0.66 to 1.1, so that
    // knobs have to move again if the load brings them back.
    m.engine.delay.setFeedback (1.1f);
    m.engine.deck2Phaser.rate = 2.9f;
    m.core.padBus.setVolume (0.9f);   // the pad bus's VOLUME target calls its controls
    m.core.sirenEcho.setFeedback (0.1);
    expectKnobsShowTheEngine (m, "more engine values set by a controller");
    ASSERT_TRUE (loadSessionAndWait (session));
    expectKnobsShowTheEngine (m, "after a session load");

    // Expected values are read from the engine, so a changed default needs no edit here.
    m.resetToDefaults();
    expectKnobsShowTheEngine (m, "after a reset");
}
