// The decks' echo and dub gestures carried out by the main component on the
// real engine blocks: the delay knob mirrored between decks, KILL, INF, the
// THROW wash and its tail restore, the DUB IT sequence on real delayed calls,
// and S1..S4 played and stored through the siren seam.

#include "ui/main/MainFaceRig.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"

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

// True once a call scheduled now for `ms` has run: every step the component
// scheduled earlier for at most that long has had its turn by then.
bool waitPast (int ms)
{
    auto done = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (ms, [done] { *done = true; });
    return test::runMessageLoopUntil ([done] { return *done; }, ms + 5000);
}

bool midAndHighKilled (AudioEngine& engine) { return engine.crossover.bandKill[2].load() && engine.crossover.bandKill[3].load(); }
bool anyBandKilled (AudioEngine& engine)
{
    for (auto& kill : engine.crossover.bandKill)
        if (kill.load())
            return true;
    return false;
}

// The siren seam as the decks see it, recording what they ask over the real
// generator.
struct RecordingSlotHost final : SirenSlotHost
{
    std::array<bool, 4> stored {};
    std::vector<juce::String> calls;

    bool isSlotStored (int slot) const override { return juce::isPositiveAndBelow (slot, 4) && stored[(size_t) slot]; }
    void recallSlot (int slot, bool force) override { calls.push_back ("recall " + juce::String (slot) + (force ? " forced" : "")); }
    void applyFactoryPreset (int row) override { calls.push_back ("factory " + juce::String (row)); }
    void storeSlot (int slot) override { calls.push_back ("store " + juce::String (slot)); }
    juce::StringArray factoryPresetNames() const override { return {}; }
};
} // namespace

// A deck shows the time only on TIME and the feedback only on FEEDBACK; the deck
// that moved is never set back.
TEST_F (MainGestures, DelayKnobMovesReachTheOtherDeckOnlyInTheSameMode)
{
    auto& deck1 = *main->deck1Panel;
    auto& deck2 = *main->deck2Panel;
    deck2.setDelayKnobMode (true);
    deck1.delayKnob->getSlider().setValue (0.7, juce::sendNotificationSync);
    EXPECT_NEAR (main->engine.delay.feedback.load(), 0.7f, 0.001f);
    EXPECT_EQ (deck2.delayKnob->valueLabel.getText(), "375 ms") << "a TIME knob ignores feedback";

    deck1.setDelayKnobMode (true);
    deck1.delayKnob->getSlider().setValue (600.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (main->engine.delay.delayMs.load(), 600.0f);
    EXPECT_EQ (deck2.delayKnob->valueLabel.getText(), "600 ms");

    deck1.setDelayKnobMode (false);
    deck2.setDelayKnobMode (false);
    deck2.delayKnob->getSlider().setValue (0.2, juce::sendNotificationSync);
    EXPECT_EQ (deck1.delayKnob->valueLabel.getText(), "20%");
    EXPECT_NEAR (deck2.delayKnob->getSlider().getValue(), 0.2, 1.0e-9);
}

TEST_F (MainGestures, KillTakesOutMidAndHighAndInfFreezesTheLoop)
{
    auto& deck = *main->deck2Panel;
    auto& delay = main->engine.delay;
    clickFromCode (deck.killButton);
    EXPECT_TRUE (midAndHighKilled (main->engine));
    EXPECT_FALSE (main->engine.crossover.bandKill[0].load() || main->engine.crossover.bandKill[1].load());
    clickFromCode (deck.killButton);
    EXPECT_FALSE (anyBandKilled (main->engine));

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
namespace
{
struct ReverbFields
{
    float room, damp, wet, dispersion, level1, level2;
    bool send1, send2;
};

ReverbFields fieldsOf (const SpringReverb& r)
{
    return { r.roomSize.load(), r.damping.load(), r.wetLevel.load(), r.dispersion.load(),
             r.deck1SendLevel.load(), r.deck2SendLevel.load(), r.send1.load(), r.send2.load() };
}

void setFields (SpringReverb& r, const ReverbFields& f)
{
    r.setRoomSize (f.room);
    r.setDamping (f.damp);
    r.setWetLevel (f.wet);
    r.dispersion = f.dispersion;
    r.deck1SendLevel = f.level1;
    r.deck2SendLevel = f.level2;
    r.send1 = f.send1;
    r.send2 = f.send2;
}

void expectFields (const SpringReverb& r, const ReverbFields& f)
{
    const auto now = fieldsOf (r);
    EXPECT_FLOAT_EQ (now.room, f.room);
    EXPECT_FLOAT_EQ (now.damp, f.damp);
    EXPECT_FLOAT_EQ (now.wet, f.wet);
    EXPECT_FLOAT_EQ (now.dispersion, f.dispersion);
    EXPECT_FLOAT_EQ (now.level1, f.level1);
    EXPECT_FLOAT_EQ (now.level2, f.level2);
    EXPECT_EQ (now.send1, f.send1);
    EXPECT_EQ (now.send2, f.send2);
}

// The restorer's looks, driven by the test: `level` is what the reverb's
// output shows at each.
void ticksAt (MainComponent& main, float level, int ticks)
{
    for (int i = 0; i < ticks && main.reverbTailRestorer != nullptr; ++i)
    {
        main.engine.reverb.outputLevel = level;
        main.reverbTailRestorer->tick();
    }
}
} // namespace

TEST_F (MainGestures, ThrowHoldsTheWashAndGivesTheRoomBackAfterFourQuietLooks)
{
    auto& reverb = main->engine.reverb;
    const ReverbFields before { 0.5f, 0.4f, 0.6f, 0.95f, 0.3f, 0.7f, false, true };
    setFields (reverb, before);

    main->deck1Panel->setThrow (true);
    expectFields (reverb, { 0.98f, 0.24f, 0.7f, 0.88f, 0.8f, 0.8f, true, true });
    EXPECT_TRUE (reverb.throwActive.load());

    main->deck1Panel->setThrow (false);
    EXPECT_FALSE (reverb.throwActive.load());
    // Dispersion and the sends at once (dispersion within its 0.9 limit)...
    expectFields (reverb, { 0.98f, 0.24f, 0.7f, 0.9f, 0.3f, 0.7f, false, true });
    ASSERT_NE (main->reverbTailRestorer, nullptr);

    // ...the room once the tail has been quiet for four looks in a row.
    ticksAt (*main, 0.01f, 2);
    ticksAt (*main, 0.0f, 3);
    ticksAt (*main, 0.01f, 1);   // one loud look starts the count again
    ticksAt (*main, 0.0f, 3);
    EXPECT_FLOAT_EQ (reverb.roomSize.load(), 0.98f);
    ASSERT_NE (main->reverbTailRestorer, nullptr);
    ticksAt (*main, 0.0f, 1);
    EXPECT_EQ (main->reverbTailRestorer, nullptr);
    expectFields (reverb, { 0.5f, 0.4f, 0.6f, 0.9f, 0.3f, 0.7f, false, true });
}

// Pressing again while the wash holds or its tail is awaited must not take the
// wash for the reverb to return to.
TEST_F (MainGestures, RepeatedThrowsReturnToTheReverbFromBeforeTheFirst)
{
    auto& reverb = main->engine.reverb;
    const ReverbFields before { 0.6f, 0.35f, 0.5f, 0.7f, 0.9f, 0.4f, true, false };
    setFields (reverb, before);

    main->deck1Panel->setThrow (true);
    main->deck1Panel->setThrow (false);
    ticksAt (*main, 0.0f, 2);
    main->deck2Panel->setThrow (true);     // within the tail
    main->deck1Panel->setThrow (true);     // and again while the wash holds
    EXPECT_EQ (main->reverbTailRestorer, nullptr) << "a press cancels the pending restore";
    main->deck2Panel->setThrow (false);
    main->deck1Panel->setThrow (false);    // no wash holds any more: nothing to undo
    ticksAt (*main, 0.0f, 4);
    expectFields (reverb, before);
    EXPECT_FALSE (reverb.throwActive.load());
}

TEST_F (MainGestures, ThrowOnASilentReverbIsHeardWithinATenthOfASecond)
{
    auto& reverb = main->engine.reverb;
    reverb.prepare (test::spec());
    constexpr int blocksIn100Ms = 9;   // 9 x 512 frames at 48 kHz
    const auto peakOverBlocks = [&reverb] {
        float peak = 0.0f;
        for (int b = 0; b < blocksIn100Ms; ++b)
        {
            auto tone = test::sine (220.0, 0.5f, test::defaultBlock);
            reverb.process (juce::dsp::AudioBlock<float> (tone));
            peak = juce::jmax (peak, reverb.outputLevel.load());
        }
        return peak;
    };
    EXPECT_LT (peakOverBlocks(), 1.0e-6f) << "no deck is sent in yet";
    main->deck2Panel->setThrow (true);
    EXPECT_GT (peakOverBlocks(), 0.01f);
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
    EXPECT_FALSE (anyBandKilled (engine));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return midAndHighKilled (engine); }));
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
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! anyBandKilled (engine); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - off, 55u);
    EXPECT_DOUBLE_EQ (deck.delaySendKnob->getSlider().getValue(), 1.0) << "the send level stays open";
}

TEST_F (MainGestures, ALaterDubItCancelsTheStepsOfAnEarlierOne)
{
    auto& engine = main->engine;
    // On then off within the echo time: the kill and the hold never come.
    engine.delay.setDelayMs (300.0f);
    main->deck1Panel->setDubIt (true);
    main->deck1Panel->setDubIt (false);
    ASSERT_TRUE (waitPast (400));
    EXPECT_FALSE (anyBandKilled (engine));
    EXPECT_FALSE (engine.delay.hold.load());
    EXPECT_FALSE (engine.delay.send1.load());

    // Deck 1 then deck 2 before the kill: deck 1's steps are gone.
    engine.delay.setDelayMs (400.0f);
    main->deck1Panel->setDubIt (true);
    engine.delay.setDelayMs (100.0f);
    main->deck2Panel->setDubIt (true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.delay.hold.load(); }));
    EXPECT_TRUE (midAndHighKilled (engine));
    main->deck2Panel->killButton.setToggleState (true, juce::dontSendNotification);
    clickFromCode (main->deck2Panel->killButton);   // the performer lets the bands back in
    engine.delay.setHold (false);
    ASSERT_TRUE (waitPast (500));
    EXPECT_FALSE (anyBandKilled (engine)) << "deck 1's kill never came";
    EXPECT_FALSE (engine.delay.hold.load());
}

//==============================================================================
TEST_F (MainGestures, SlotPressPlaysTheStoredSlotOrItsFactorySoundAndReleaseCloses)
{
    RecordingSlotHost host;
    host.stored[3] = true;
    main->sirenSlotHost = &host;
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

    main->sirenSlotHost = nullptr;
    main->deck1Panel->setSirenSlotHeld (0, true);
    EXPECT_FALSE (siren.trigger.load()) << "no siren, no sound";
}

// A second press while the first still sounds starts the sound from its
// beginning again: the first block after each press is the same.
TEST_F (MainGestures, EveryPressStartsTheSirenFromItsBeginning)
{
    RecordingSlotHost host;
    main->sirenSlotHost = &host;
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
    main->sirenPanel->storeSlot (1);
    EXPECT_EQ (main->deck1Panel->flashSlot, 1);
    EXPECT_EQ (main->deck2Panel->flashSlot, 1);
    main->deck1Panel->onSirenSlotStore (3);   // "SET S4" chosen on deck 1
    EXPECT_EQ (main->deck2Panel->flashSlot, 3);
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
        ASSERT_TRUE (waitPast (3000));
    }
}

// The echo row follows what the decks do to the echo and the reverb, and the
// decks follow the delay panel: one picture of the echo everywhere.
TEST_F (MainGestures, EchoRowAndDecksShowEachOthersEchoAndReverbChanges)
{
    auto& deck1 = *main->deck1Panel;
    auto& deck2 = *main->deck2Panel;
    auto& delay = *main->delayPanel;

    deck1.delayKnob->getSlider().setValue (0.64, juce::sendNotificationSync);
    EXPECT_NEAR (delay.feedbackKnob->getSlider().getValue(), 0.64, 1.0e-6);
    deck1.setDelayKnobMode (true);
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

    main->throwReverb (true);
    EXPECT_NEAR (main->reverbPanel->decayKnob->getSlider().getValue(), main->engine.reverb.roomSize.load(), 1.0e-6);
    EXPECT_GT (main->reverbPanel->decayKnob->getSlider().getValue(), 0.9) << "the wash shows while THROW holds";
}
