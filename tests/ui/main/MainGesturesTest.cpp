// The decks' echo and dub gestures as the main component wires them to the
// core's gestures on the real engine blocks: the delay knob mirrored between
// decks, KILL, INF, THROW shown on the reverb panel, the DUB IT sequence with
// the deck's send knob, and S1..S4 played and stored through the siren seam.

#include "ui/main/MainFaceRig.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

#include "controls/GestureRig.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <array>
#include <vector>

namespace
{
using MainGestures = test::ReadyMainFaceTest;

void clickFromCode (juce::Button& button) { button.setToggleState (! button.getToggleState(), juce::sendNotificationSync); }
}   // namespace

// A deck shows the time only on TIME and the feedback only on FEEDBACK; the deck
// that moved is never set back.
TEST_F (MainGestures, DelayKnobMovesReachTheOtherDeckOnlyInTheSameMode)
{
    auto& deck1 = *main->deck1Panel;
    auto& deck2 = *main->deck2Panel;
    main->core.delay.setSweep (1, true);
    deck1.delayKnob->getSlider().setValue (0.7, juce::sendNotificationSync);
    EXPECT_NEAR (main->engine.delay.feedback.load(), 0.7f, 0.001f);
    EXPECT_EQ (deck2.delayKnob->valueLabel.getText(), "375 ms") << "a TIME knob ignores feedback";

    main->core.delay.setSweep (0, true);
    deck1.delayKnob->getSlider().setValue (600.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (main->engine.delay.delayMs.load(), 600.0f);
    EXPECT_EQ (deck2.delayKnob->valueLabel.getText(), "600 ms");

    main->core.delay.setSweep (0, false);
    main->core.delay.setSweep (1, false);
    deck2.delayKnob->getSlider().setValue (0.2, juce::sendNotificationSync);
    EXPECT_EQ (deck1.delayKnob->valueLabel.getText(), "20%");
    EXPECT_NEAR (deck2.delayKnob->getSlider().getValue(), 0.2, 1.0e-9);
}

TEST_F (MainGestures, KillTakesOutMidAndHighAndInfFreezesTheLoop)
{
    auto& deck = *main->deck2Panel;
    auto& delay = main->engine.delay;
    clickFromCode (deck.killButton);
    EXPECT_TRUE (test::midAndHighKilled (main->engine));
    EXPECT_FALSE (main->engine.crossover.bandKill[0].load() || main->engine.crossover.bandKill[1].load());
    clickFromCode (deck.killButton);
    EXPECT_FALSE (test::anyBandKilled (main->engine));

    clickFromCode (deck.infButton);
    EXPECT_TRUE (delay.hold.load());
    EXPECT_FLOAT_EQ (delay.feedbackRampSeconds.load(), 0.05f);
    clickFromCode (deck.infButton);
    EXPECT_FALSE (delay.hold.load());
    EXPECT_FLOAT_EQ (delay.feedbackRampSeconds.load(), 2.2f);

    delay.feedbackRampSeconds = 0.7f;
    deck.infButton.setToggleState (true, juce::dontSendNotification);
    clickFromCode (deck.infButton);   // off, with no hold set
    EXPECT_FLOAT_EQ (delay.feedbackRampSeconds.load(), 0.7f);
}

//==============================================================================
// THROW from a deck reaches the core's wash, and the reverb panel follows it
// while it holds and after it lets go.
TEST_F (MainGestures, ThrowFromEitherDeckHoldsTheWashThatThePanelShows)
{
    auto& reverb = main->engine.reverb;
    auto& decay = main->reverbPanel->decayKnob->getSlider();
    reverb.setRoomSize (0.5f);
    main->reverbPanel->syncFromEngine();
    for (auto* deck : { main->deck1Panel.get(), main->deck2Panel.get() })
    {
        deck->setThrow (true);
        EXPECT_TRUE (reverb.throwActive.load());
        EXPECT_TRUE (main->core.gestures.throwHeld());
        EXPECT_NEAR (decay.getValue(), reverb.roomSize.load(), 1.0e-6);
        deck->setThrow (false);
        EXPECT_FALSE (reverb.throwActive.load());
        ASSERT_NE (main->core.gestures.tailRestorer(), nullptr);
    }
    for (int i = 0; i < 4 && main->core.gestures.tailRestorer() != nullptr; ++i)
    {
        reverb.outputLevel = 0.0f;
        main->core.gestures.tailRestorer()->tick();
    }
    EXPECT_FLOAT_EQ (reverb.roomSize.load(), 0.5f);
    EXPECT_NEAR (decay.getValue(), 0.5, 1.0e-6) << "the room that came back shows";
}

//==============================================================================
// DUB IT on real delayed calls: lower bounds on when a step ran are safe on a
// loaded machine, so only those are checked.
TEST_F (MainGestures, DubItOpensTheSendKillsAfterOneEchoThenFreezes)
{
    auto& engine = main->engine;
    auto& deck = *main->deck1Panel;
    engine.delay.setDelayMs (150.0f);
    deck.delaySendKnob->getSlider().setValue (0.3, juce::sendNotificationSync);
    const auto start = juce::Time::getMillisecondCounter();

    deck.setDubIt (true);
    EXPECT_TRUE (engine.delay.send1.load());
    EXPECT_FALSE (engine.delay.send2.load());
    EXPECT_FALSE (test::anyBandKilled (engine));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return test::midAndHighKilled (engine); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 140u);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.delay.hold.load(); }));
    EXPECT_FLOAT_EQ (engine.delay.feedbackRampSeconds.load(), 0.05f);
    EXPECT_FLOAT_EQ (engine.delay.deck1SendLevel.load(), 1.0f);
    EXPECT_DOUBLE_EQ (deck.delaySendKnob->getSlider().getValue(), 1.0);

    const auto off = juce::Time::getMillisecondCounter();
    deck.setDubIt (false);
    EXPECT_FALSE (engine.delay.send1.load());
    EXPECT_TRUE (engine.delay.hold.load());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! engine.delay.hold.load(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - off, 25u);
    EXPECT_FLOAT_EQ (engine.delay.feedbackRampSeconds.load(), 2.2f);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! test::anyBandKilled (engine); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - off, 55u);
    EXPECT_DOUBLE_EQ (deck.delaySendKnob->getSlider().getValue(), 1.0) << "the send level stays open";
}

//==============================================================================
TEST_F (MainGestures, SlotPressPlaysTheStoredSlotOrItsFactorySoundAndReleaseCloses)
{
    test::RecordingSlotHost host;
    host.stored[3] = true;
    main->core.gestures.sirenSlotHost = &host;
    auto& siren = main->engine.siren;
    auto& deck = *main->deck2Panel;

    for (int slot = 0; slot < 4; ++slot)
    {
        deck.setSirenSlotHeld (slot, true);
        EXPECT_TRUE (siren.trigger.load()) << slot;
        EXPECT_TRUE (deck.sirenSlotButtons[(size_t) slot].getToggleState());
        deck.setSirenSlotHeld (slot, false);
        EXPECT_FALSE (siren.trigger.load());
    }
    EXPECT_EQ (host.calls, (std::vector<juce::String> { "factory 1", "factory 2", "factory 2", "recall 3" }));

    for (const auto bad : { -1, 4, 99 })
    {
        deck.setSirenSlotHeld (bad, true);
        deck.handleSirenSlotMenuResult (bad, 1);
        EXPECT_FALSE (siren.trigger.load()) << bad;
    }
    deck.handleSirenSlotMenuResult (2, 0);
    deck.handleSirenSlotMenuResult (2, 1);
    EXPECT_EQ (host.calls.size(), 5u);
    EXPECT_EQ (host.calls.back(), "store 2");

    main->core.gestures.sirenSlotHost = nullptr;
    main->deck1Panel->setSirenSlotHeld (0, true);
    EXPECT_FALSE (siren.trigger.load()) << "no siren, no sound";
}

// A second press while the first still sounds starts the sound from its
// beginning again: the first block after each press is the same.
TEST_F (MainGestures, EveryPressStartsTheSirenFromItsBeginning)
{
    test::RecordingSlotHost host;
    main->core.gestures.sirenSlotHost = &host;
    auto& siren = main->engine.siren;
    siren.prepare (test::defaultRate);
    siren.lfoRetrig = true;
    const auto firstBlock = [&siren] {
        juce::AudioBuffer<float> out (2, test::defaultBlock);
        out.clear();
        siren.render (juce::dsp::AudioBlock<float> (out));
        return out;
    };

    main->deck1Panel->setSirenSlotHeld (1, true);
    const auto first = firstBlock();
    for (int b = 0; b < 40; ++b)
        firstBlock();
    main->deck2Panel->setSirenSlotHeld (1, true);
    const auto again = firstBlock();
    ASSERT_GT (first.getMagnitude (0, 0, test::defaultBlock), 0.001f);
    for (int i = 0; i < test::defaultBlock; ++i)
        ASSERT_NEAR (again.getSample (0, i), first.getSample (0, i), 1.0e-4f) << i;
}

TEST_F (MainGestures, AStoredSlotFlashesOnBothDecks)
{
    main->sirenPanel->controls.storeSlot (1);
    EXPECT_EQ (main->deck1Panel->sirenFlash.slot, 1);
    EXPECT_EQ (main->deck2Panel->sirenFlash.slot, 1);
    main->deck1Panel->onSirenSlotStore (3);   // "SET S4" chosen on deck 1
    EXPECT_EQ (main->deck2Panel->sirenFlash.slot, 3);
}

//==============================================================================
// The component goes while DUB IT's steps and a THROW's tail restore are still
// due: nothing may touch it (or its engine) afterwards. Run under the address
// sanitiser, a write into the freed engine fails the run.
TEST_F (MainGestures, DelayedStepsDoNothingOnceTheComponentIsGone)
{
    for (const auto gesture : { 0, 1 })
    {
        SCOPED_TRACE (gesture);
        auto going = std::make_unique<test::MainUnderTest>();
        going->engine.delay.setDelayMs (375.0f);
        if (gesture == 0)
        {
            going->deck1Panel->setDubIt (true);
        }
        else
        {
            going->deck1Panel->setThrow (true);
            going->deck1Panel->setThrow (false);
            going->engine.reverb.outputLevel = 0.0f;
        }
        test::runMessageLoopFor (50);
        going.reset();
        ASSERT_TRUE (test::waitPast (3000));
    }
}

// The echo row follows what the decks do to the echo and the reverb, and the
// decks follow the delay panel: one picture of the echo everywhere.
// A deck's DUB IT sweep goes through the echo's controls: let go, the time it
// gives back shows on the delay panel too; under SYNC the delay panel keeps
// showing its division while a deck sweeps the time.
TEST_F (MainGestures, TheDelayPanelShowsTheTimeADeckSweptAndGaveBack)
{
    auto& deck1 = *main->deck1Panel;
    auto& delay = *main->delayPanel;
    main->engine.delay.setDelayMs (375.0f);
    clickFromCode (deck1.dubItButton);
    ASSERT_TRUE (deck1.delayKnobTimeMode);
    deck1.delayKnob->getSlider().setValue (820.0, juce::sendNotificationSync);
    EXPECT_NEAR (delay.timeKnob->getSlider().getValue(), 820.0, 1.0e-3);
    clickFromCode (deck1.dubItButton);
    EXPECT_FLOAT_EQ (main->engine.delay.delayMs.load(), 375.0f);
    EXPECT_NEAR (delay.timeKnob->getSlider().getValue(), 375.0, 1.0e-3) << "the time given back";
    EXPECT_EQ (delay.timeKnob->valueLabel.getText(), "375 ms");

    main->engine.tapTempo.bpm = 120.0;
    main->core.delay.setSync (true);
    ASSERT_EQ (delay.timeKnob->valueLabel.getText(), "1/8 D");
    main->core.delay.setSweep (0, true);
    deck1.delayKnob->getSlider().setValue (600.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (main->engine.delay.delayMs.load(), 600.0f);
    EXPECT_EQ (delay.timeKnob->getSlider().getValue(), (double) DelayControls::defaultDivisionId);
    EXPECT_EQ (delay.timeKnob->valueLabel.getText(), "1/8 D");
}

TEST_F (MainGestures, EchoRowAndDecksShowEachOthersEchoAndReverbChanges)
{
    auto& deck1 = *main->deck1Panel;
    auto& deck2 = *main->deck2Panel;
    auto& delay = *main->delayPanel;

    deck1.delayKnob->getSlider().setValue (0.64, juce::sendNotificationSync);
    EXPECT_NEAR (delay.feedbackKnob->getSlider().getValue(), 0.64, 1.0e-6);
    main->core.delay.setSweep (0, true);
    deck1.delayKnob->getSlider().setValue (820.0, juce::sendNotificationSync);
    EXPECT_NEAR (delay.timeKnob->getSlider().getValue(), 820.0, 1.0e-3);

    clickFromCode (deck2.bandLowButton);
    EXPECT_EQ (delay.bandLowButton.getToggleState(), main->engine.delay.bandLow.load());

    clickFromCode (delay.bandHighButton);
    EXPECT_EQ (deck1.bandHighButton.getToggleState(), main->engine.delay.bandTop.load());
    EXPECT_EQ (deck2.bandHighButton.getToggleState(), main->engine.delay.bandTop.load());
    delay.feedbackKnob->getSlider().setValue (0.42, juce::sendNotificationSync);
    EXPECT_NEAR (deck2.delayKnob->getSlider().getValue(), 0.42, 1.0e-6) << "deck 2 is on FEEDBACK";
    EXPECT_NEAR (deck1.delayKnob->getSlider().getValue(), 820.0, 1.0e-3) << "deck 1 is on TIME";

    main->deck2Panel->setThrow (true);
    EXPECT_NEAR (main->reverbPanel->decayKnob->getSlider().getValue(), main->engine.reverb.roomSize.load(), 1.0e-6);
    EXPECT_GT (main->reverbPanel->decayKnob->getSlider().getValue(), 0.9) << "the wash shows while THROW holds";
}
