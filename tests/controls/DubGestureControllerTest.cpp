// The dub gestures without a window: THROW's wash and the room's return after
// its tail, DUB IT's steps on real delayed calls, the siren's slots and the
// siren between tracks, and the cue preview, on a real engine's blocks.
#include "controls/DubGestureController.h"

#include "controls/CrossoverControls.h"
#include "controls/DelayControls.h"
#include "controls/SirenControls.h"

#include "engine/PlayerRig.h"
#include "controls/GestureRig.h"
#include "support/MessageLoop.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace
{
// What the window would be told.
struct GestureLog final : DubGestureController::Listener
{
    int reverbChanges = 0;
    std::vector<int> sendsOpened;
    void reverbChangedByGesture() override { ++reverbChanges; }
    void dubItOpenedSend (int deck) override { sendsOpened.push_back (deck); }
};

// The controls the gestures move, on an engine of their own.
struct GestureControls
{
    AudioEngine engine;
    CrossoverControls crossover { engine.crossover };
    DelayControls echo { engine.delay, engine.tapTempo };
    SirenControls siren { engine.siren, engine.sirenDelaySend, engine.sirenReverbSend, {} };
    DubGestureController::Controls controls() { return { crossover, echo, siren }; }
};

struct Gestures : GestureControls
{
    Gestures() { gestures->addListener (&log); }

    // The restorer's looks, driven by the test: `level` is what the reverb's
    // output shows at each.
    void ticksAt (float level, int ticks)
    {
        for (int i = 0; i < ticks && gestures->tailRestorer() != nullptr; ++i)
        {
            engine.reverb.outputLevel = level;
            gestures->tailRestorer()->tick();
        }
    }

    // Moves the steered clock on by `ms` and runs what is due, as the
    // controller's timer would.
    void after (double ms)
    {
        nowMs += ms;
        if (gestures != nullptr)
            gestures->runDueSteps();
    }

    GestureLog log;
    double nowMs = 1000.0;
    std::unique_ptr<DubGestureController> gestures =
        std::make_unique<DubGestureController> (engine, controls(), [this] { return nowMs; });
};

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

}   // namespace

//==============================================================================
TEST (DubGestureController, ThrowHoldsTheWashAndGivesTheRoomBackAfterFourQuietLooks)
{
    Gestures g;
    auto& reverb = g.engine.reverb;
    const ReverbFields before { 0.5f, 0.4f, 0.6f, 0.95f, 0.3f, 0.7f, false, true };
    setFields (reverb, before);

    g.gestures->throwReverb (true);
    expectFields (reverb, { 0.98f, 0.24f, 0.7f, 0.88f, 0.8f, 0.8f, true, true });
    EXPECT_TRUE (reverb.throwActive.load());
    EXPECT_EQ (g.log.reverbChanges, 1);

    g.gestures->throwReverb (false);
    EXPECT_FALSE (reverb.throwActive.load());
    // Dispersion and the sends at once (dispersion within its 0.9 limit)...
    expectFields (reverb, { 0.98f, 0.24f, 0.7f, 0.9f, 0.3f, 0.7f, false, true });
    ASSERT_NE (g.gestures->tailRestorer(), nullptr);
    EXPECT_EQ (g.log.reverbChanges, 2);

    // ...the room once the tail has been quiet for four looks in a row.
    g.ticksAt (0.01f, 2);
    g.ticksAt (0.0f, 3);
    g.ticksAt (0.01f, 1);   // one loud look starts the count again
    g.ticksAt (0.0f, 3);
    EXPECT_FLOAT_EQ (reverb.roomSize.load(), 0.98f);
    ASSERT_NE (g.gestures->tailRestorer(), nullptr);
    g.ticksAt (0.0f, 1);
    EXPECT_EQ (g.gestures->tailRestorer(), nullptr);
    expectFields (reverb, { 0.5f, 0.4f, 0.6f, 0.9f, 0.3f, 0.7f, false, true });
    EXPECT_EQ (g.log.reverbChanges, 3) << "the room that came back is told";
}

// Pressing again while the wash holds or its tail is awaited must not take the
// wash for the reverb to return to; a release with no wash changes nothing.
TEST (DubGestureController, RepeatedThrowsReturnToTheReverbFromBeforeTheFirst)
{
    Gestures g;
    auto& reverb = g.engine.reverb;
    const ReverbFields before { 0.6f, 0.35f, 0.5f, 0.7f, 0.9f, 0.4f, true, false };
    setFields (reverb, before);

    g.gestures->throwReverb (false);   // a stray release first
    expectFields (reverb, before);
    EXPECT_EQ (g.gestures->tailRestorer(), nullptr);

    g.gestures->throwReverb (true);
    g.gestures->throwReverb (false);
    g.ticksAt (0.0f, 2);
    g.gestures->throwReverb (true);   // within the tail
    g.gestures->throwReverb (true);   // and again while the wash holds
    EXPECT_EQ (g.gestures->tailRestorer(), nullptr) << "a press cancels the pending restore";
    g.gestures->throwReverb (false);
    g.gestures->throwReverb (false);   // no wash holds any more: nothing to undo
    g.ticksAt (0.0f, 4);
    expectFields (reverb, before);
    EXPECT_FALSE (reverb.throwActive.load());
    EXPECT_FALSE (g.gestures->throwHeld());
}

TEST (DubGestureController, ThrowOnASilentReverbIsHeardWithinATenthOfASecond)
{
    Gestures g;
    auto& reverb = g.engine.reverb;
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
    g.gestures->throwReverb (true);
    EXPECT_GT (peakOverBlocks(), 0.01f);
}

//==============================================================================
// DUB IT's steps on the program's clock, which the test moves: each step comes
// exactly at its time, never a millisecond before.
TEST (DubGestureController, DubItOpensTheSendKillsAfterOneEchoThenFreezesAndUndoesItInReverse)
{
    Gestures g;
    auto& engine = g.engine;
    engine.delay.setDelayMs (150.0f);

    g.gestures->dubIt (1, true);
    EXPECT_TRUE (engine.delay.send2.load());
    EXPECT_FALSE (engine.delay.send1.load());
    EXPECT_EQ (g.log.sendsOpened, std::vector<int> { 1 });
    EXPECT_TRUE (g.gestures->hasDueSteps());
    g.after (149.0);
    EXPECT_FALSE (test::anyBandKilled (engine)) << "not before the first echo has left the loop";
    g.after (1.0);
    EXPECT_TRUE (test::midAndHighKilled (engine));
    EXPECT_FALSE (engine.delay.hold.load());
    g.after (3.0);
    EXPECT_TRUE (engine.delay.hold.load());
    EXPECT_FALSE (g.gestures->hasDueSteps()) << "nothing left to wait for";

    g.gestures->dubIt (1, false);
    EXPECT_FALSE (engine.delay.send2.load());
    EXPECT_TRUE (engine.delay.hold.load());
    g.after (29.0);
    EXPECT_TRUE (engine.delay.hold.load());
    g.after (1.0);
    EXPECT_FALSE (engine.delay.hold.load());
    EXPECT_TRUE (test::midAndHighKilled (engine)) << "the loop goes first, then the bands";
    g.after (29.0);
    EXPECT_TRUE (test::midAndHighKilled (engine));
    g.after (1.0);
    EXPECT_FALSE (test::anyBandKilled (engine));
    EXPECT_EQ (g.log.sendsOpened.size(), 1u) << "off opens no send";

    // An echo shorter than the shortest wait still waits 100 ms for the kill.
    engine.delay.setDelayMs (20.0f);
    g.gestures->dubIt (0, true);
    g.after (99.0);
    EXPECT_FALSE (test::anyBandKilled (engine));
    g.after (1.0);
    EXPECT_TRUE (test::midAndHighKilled (engine));
}

// The steps also run by themselves on the controller's own timer, on the real
// clock: the kill and the hold come without the test calling anything.
TEST (DubGestureController, DubItStepsRunOnTheirOwnTimer)
{
    GestureControls objects;
    auto& engine = objects.engine;
    DubGestureController gestures (engine, objects.controls());
    engine.delay.setDelayMs (100.0f);
    gestures.dubIt (0, true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine.delay.hold.load(); }));
    EXPECT_TRUE (test::midAndHighKilled (engine));
    EXPECT_FALSE (gestures.hasDueSteps());
}

TEST (DubGestureController, ALaterDubItCancelsTheStepsOfAnEarlierOne)
{
    Gestures g;
    auto& engine = g.engine;
    // On then off within the echo time: the kill and the hold never come.
    engine.delay.setDelayMs (300.0f);
    g.gestures->dubIt (0, true);
    g.gestures->dubIt (0, false);
    g.after (400.0);
    EXPECT_FALSE (test::anyBandKilled (engine));
    EXPECT_FALSE (engine.delay.hold.load());
    EXPECT_FALSE (engine.delay.send1.load());

    // Deck 1 then deck 2 before the kill: deck 1's steps are gone.
    engine.delay.setDelayMs (400.0f);
    g.gestures->dubIt (0, true);
    engine.delay.setDelayMs (100.0f);
    g.gestures->dubIt (1, true);
    g.after (100.0);
    g.after (3.0);
    EXPECT_TRUE (engine.delay.hold.load());
    EXPECT_TRUE (test::midAndHighKilled (engine));
    g.gestures->killMidAndHigh (false);   // the performer lets the bands back in
    engine.delay.setHold (false);
    g.after (500.0);
    EXPECT_FALSE (test::anyBandKilled (engine)) << "deck 1's kill never came";
    EXPECT_FALSE (engine.delay.hold.load());
}

// Cancelled, or gone with its steps still due: nothing reaches the engine any
// more. Run under the address sanitiser, a step into the freed controller fails.
TEST (DubGestureController, PendingStepsDoNothingOnceCancelledOrGone)
{
    for (const auto gone : { false, true })
    {
        SCOPED_TRACE (gone);
        Gestures g;
        g.engine.delay.setDelayMs (150.0f);
        g.gestures->dubIt (0, true);
        g.gestures->throwReverb (true);
        g.gestures->throwReverb (false);
        if (gone)
            g.gestures = nullptr;
        else
            g.gestures->cancelPending();
        g.engine.reverb.outputLevel = 0.0f;
        g.after (1000.0);
        EXPECT_FALSE (test::anyBandKilled (g.engine));
        EXPECT_FALSE (g.engine.delay.hold.load());
        EXPECT_FLOAT_EQ (g.engine.reverb.roomSize.load(), 0.98f) << "the wash's room stays";
        if (! gone)
        {
            EXPECT_EQ (g.gestures->tailRestorer(), nullptr);
            EXPECT_FALSE (g.gestures->hasDueSteps());
        }
    }
}

// Every view of DUB IT, THROW and the slots hears of each change (the full
// face's decks and the compact player alike); the reset lets everything go,
// tells every view, and no step it dropped reaches the sound later.
TEST (DubGestureController, EveryViewHearsAndTheResetLetsEverythingGo)
{
    struct View final : DubGestureController::Listener
    {
        explicit View (DubGestureController& g) : gestures (g) {}
        void dubItChanged (int deck) override { dubIt.push_back (gestures.dubItOn (deck)); }
        void throwChanged (int deck) override { throws.push_back (gestures.throwHeldOn (deck)); }
        void sirenSlotChanged() override { slots.push_back (gestures.heldSirenSlot()); }
        DubGestureController& gestures;
        std::vector<bool> dubIt, throws;
        std::vector<int> slots;
    };
    Gestures g;
    View full (*g.gestures), compact (*g.gestures);
    g.gestures->addListener (&full);
    g.gestures->addListener (&compact);
    test::RecordingSlotHost host;
    g.gestures->sirenSlotHost = &host;
    g.engine.delay.setDelayMs (150.0f);

    g.gestures->dubIt (0, true);
    g.gestures->throwFromDeck (0, true);
    g.gestures->sirenSlotDown (2);
    for (const auto* view : { &full, &compact })
    {
        EXPECT_EQ (view->dubIt, std::vector<bool> { true });
        EXPECT_EQ (view->throws, std::vector<bool> { true });
        EXPECT_EQ (view->slots, std::vector<int> { 2 });
    }
    g.gestures->sirenSlotUp (2);
    EXPECT_EQ (full.slots.back(), -1);
    EXPECT_FALSE (g.siren.gateOpen());

    g.gestures->engineReset();
    EXPECT_FALSE (g.gestures->dubItOn (0) || g.gestures->throwHeldOn (0) || g.gestures->throwHeld());
    EXPECT_FALSE (g.gestures->hasDueSteps());
    for (const auto* view : { &full, &compact })
    {
        EXPECT_FALSE (view->dubIt.back());
        EXPECT_FALSE (view->throws.back());
    }
    g.after (1000.0);
    EXPECT_FALSE (test::anyBandKilled (g.engine)) << "the kill DUB IT had due never comes";
    EXPECT_FALSE (g.engine.delay.hold.load());
    g.gestures->removeListener (&compact);
    g.gestures->removeListener (&full);
}

// KILL and DUB IT's kill and hold go through the crossover's and the echo's
// controls, so their views (the crossover's kills on both faces, INF) show them.
TEST (DubGestureController, KillsAndTheHoldAreToldToTheirViews)
{
    struct Told final : CrossoverControls::Listener, DelayControls::Listener
    {
        void crossoverChanged (const CrossoverControls&, CrossoverControls::Change) override { ++crossover; }
        void delayChanged (const DelayControls&) override { ++echo; }
        int crossover = 0, echo = 0;
    } told;
    Gestures g;
    g.crossover.addListener (&told);
    g.echo.addListener (&told);
    g.engine.delay.setDelayMs (100.0f);
    g.gestures->dubIt (0, true);
    g.after (100.0);
    EXPECT_TRUE (g.crossover.killed (2) && g.crossover.killed (3));
    EXPECT_EQ (told.crossover, 2);
    g.after (3.0);
    EXPECT_TRUE (g.echo.holdOn());
    EXPECT_GE (told.echo, 1);
    g.gestures->killMidAndHigh (false);
    EXPECT_FALSE (g.crossover.killed (2) || g.crossover.killed (3));
    EXPECT_EQ (told.crossover, 4);
    g.echo.removeListener (&told);
    g.crossover.removeListener (&told);
}

//==============================================================================
TEST (DubGestureController, SlotPressPlaysTheStoredSlotOrItsFactorySoundAndReleaseCloses)
{
    Gestures g;
    test::RecordingSlotHost host;
    host.stored[3] = true;
    auto& siren = g.engine.siren;

    g.gestures->sirenSlotDown (0);
    EXPECT_FALSE (siren.trigger.load()) << "no siren, no sound";

    g.gestures->sirenSlotHost = &host;
    for (int slot = 0; slot < 4; ++slot)
    {
        g.gestures->sirenSlotDown (slot);
        EXPECT_TRUE (siren.trigger.load()) << slot;
        g.gestures->sirenSlotUp (slot);
        EXPECT_FALSE (siren.trigger.load());
    }
    EXPECT_EQ (host.calls, (std::vector<juce::String> { "factory 1", "factory 2", "factory 2", "recall 3" }));
    for (const auto bad : { -1, 4, 99 })
    {
        g.gestures->sirenSlotDown (bad);
        EXPECT_FALSE (siren.trigger.load()) << bad;
    }
    EXPECT_EQ (host.calls.size(), 4u);
}

// A slot button held to store reaches the siren only for S1..S4 and only once
// the siren is there.
TEST (DubGestureController, StoringASlotTakesOnlyTheFourSlots)
{
    Gestures g;
    test::RecordingSlotHost host;
    g.gestures->storeSirenSlot (0);
    g.gestures->sirenSlotHost = &host;
    for (const auto slot : { -1, 0, 3, 4, 99 })
        g.gestures->storeSirenSlot (slot);
    EXPECT_EQ (host.calls, (std::vector<juce::String> { "store 0", "store 3" }));
}

TEST (DubGestureController, TheSirenBetweenTracksNeverRepeatsASlot)
{
    Gestures g;
    g.gestures->fireRandomSiren();
    EXPECT_TRUE (g.engine.siren.trigger.load()) << "without slots the gate still opens";
    g.engine.siren.setTrigger (false);

    test::RecordingSlotHost host;
    g.gestures->sirenSlotHost = &host;
    g.gestures->sirenRandom.setSeed (20261216);
    std::set<int> used;
    auto last = g.gestures->lastRandomSirenSlot;
    for (int i = 0; i < 500; ++i)
    {
        g.gestures->fireRandomSiren();
        const auto slot = g.gestures->lastRandomSirenSlot;
        ASSERT_TRUE (juce::isPositiveAndBelow (slot, 4));
        ASSERT_NE (slot, last);
        ASSERT_TRUE (g.engine.siren.trigger.load());
        last = slot;
        used.insert (slot);
    }
    EXPECT_EQ (used.size(), 4u);
}

namespace
{
// Seconds of music a deck's vinyl stop plays, started now, until standstill.
double secondsToStandstill (TapeStop& stop)
{
    stop.prepare (test::spec (test::defaultRate, test::defaultBlock, 2));
    stop.startStopping();
    const auto music = test::sine (440.0, 0.5f, 5 * (int) test::defaultRate);
    int frames = 0;
    test::renderInPlace (music, test::defaultBlock, [&] (juce::dsp::AudioBlock<float>& block) {
        if (! stop.stopped.load())
            frames += (int) block.getNumSamples();
        stop.process (block);
    });
    return frames / test::defaultRate;
}
}   // namespace

// The speed chosen stops both decks in 1.8 s, 0.9 s or 0.4 s, a number out of
// range as the nearest speed; the mode and the stop and rewind delays reach the
// engine as they are set.
TEST (DubGestureController, VinylStopSettingsReachBothDecks)
{
    struct Case
    {
        int asked, kept;
        double seconds;
    };
    for (const auto c : { Case { 0, 0, 1.8 }, Case { 1, 1, 0.9 }, Case { 2, 2, 0.4 }, Case { -3, 0, 1.8 }, Case { 9, 2, 0.4 } })
    {
        SCOPED_TRACE (c.asked);
        GestureControls objects;
        auto& engine = objects.engine;
        DubGestureController gestures (engine, objects.controls());
        gestures.setVinylStopSpeed (c.asked);
        EXPECT_EQ (gestures.vinylStopSpeed, c.kept);
        for (auto* stop : { &engine.deck1TapeStop, &engine.deck2TapeStop })
            EXPECT_NEAR (secondsToStandstill (*stop), c.seconds, test::defaultBlock / test::defaultRate);
    }

    GestureControls objects;
    auto& engine = objects.engine;
    DubGestureController gestures (engine, objects.controls());
    for (const bool on : { false, true })
    {
        SCOPED_TRACE (on);
        gestures.setVinylStopMode (on);
        gestures.setVinylStopDelayOn (on);
        gestures.setVinylRewindDelayOn (! on);
        EXPECT_EQ (gestures.vinylStopMode, on);
        EXPECT_EQ (engine.vinylStopMode.load(), on);
        EXPECT_EQ (gestures.vinylStopDelayOn, on);
        EXPECT_EQ (engine.stopDelayOn.load(), on);
        EXPECT_EQ (gestures.vinylRewindDelayOn, ! on);
        EXPECT_EQ (engine.rewindDelayOn.load(), ! on);
    }
}
