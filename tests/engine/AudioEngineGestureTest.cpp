/*
 * Drives the engine's deck gestures (vinyl stop, queued load, coupling stop, rewind) through
 * rendered audio and checks when they end and what they ask for. A test sets flags or calls a
 * play, queue or rewind method, then pulls blocks until a flag changes. A queued load, a coupling
 * stop or a rewind ends by raising a pendingDeck flag during the render; processPendingDeckActions
 * later turns that into an action, which the test engine records as text in actions. Time is
 * counted in rendered frames rather than read from a clock, so it is known to within one block.
 */
#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Both decks sound at different steady levels, so a measured peak tells which of them is heard:
// 0.75 for the two together, 0.25 for deck 2 alone. The playing flags are left alone; a test that
// needs the engine to regard a deck as playing sets playing[] itself.
std::unique_ptr<test::TestEngine> playingEngine()
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    engine->deck1 = { 0.0, 0.5f, 0.5f };
    engine->deck2 = { 0.0, 0.25f, 0.25f };
    return engine;
}

// Renders block by block until `raised` turns true; returns the frames rendered
// up to and including that block (-1 when it never did within maxSeconds).
template <typename Predicate>
int framesUntil (test::TestEngine& engine, Predicate raised, double maxSeconds = 5.0)
{
    juce::AudioBuffer<float> block (2, test::defaultBlock);
    // The predicate is asked only after a whole block, so the result is a multiple of the block
    // size and may be up to one block late. With the 5 s default at 48 kHz the limit is 240000
    // frames, rounded up to a full block.
    for (int frames = 0; frames < maxSeconds * test::defaultRate;)
    {
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, test::defaultBlock));
        frames += test::defaultBlock;
        if (raised())
            return frames;
    }
    return -1;
}
}   // namespace

TEST (AudioEngineGestures, QueuedLoadWaitsForTheVinylStopToReachStandstill)
{
    auto engine = playingEngine();
    engine->queueDeck1LoadAfterStop ("/tmp/next.wav");

    const auto frames = framesUntil (*engine, [&] { return engine->pendingDeck1Load.load(); });
    // 0.9 s is 43200 frames or 84.4 blocks of 512, so the end shows after block 85 at the
    // earliest, at about 0.907 s. The tolerance covers that rounding.
    EXPECT_NEAR (frames / test::defaultRate, 0.9, 0.05);   // the 0.9 s stop
    EXPECT_FALSE (engine->deck1VinylStopActive.load());
    EXPECT_FALSE (engine->deck1StopOnVinylEnd.load());
    EXPECT_FALSE (engine->deck1LoadOnVinylEnd.load());
    EXPECT_TRUE (engine->deck1Player.paused.load());   // silent until the load starts it again

    // Rendering only raised the request; the load itself runs here. Comparing the whole list also
    // shows that no other action came with it.
    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> { "load 1 /tmp/next.wav" }));
}

TEST (AudioEngineGestures, TransportVinylStopEndsWithoutALoad)
{
    auto engine = playingEngine();
    // What a transport stop in vinyl-stop mode sets.
    engine->deck2VinylStopActive = true;
    // With no load flag beside it, this one means that the deck is just paused at standstill.
    engine->deck2StopOnVinylEnd = true;
    engine->deck2TapeStop.startStopping();

    // This kind of stop raises no pending flag at its end, so the clearing of its own flag is what
    // gets timed.
    const auto frames = framesUntil (*engine, [&] { return ! engine->deck2StopOnVinylEnd.load(); });
    EXPECT_NEAR (frames / test::defaultRate, 0.9, 0.05);
    EXPECT_FALSE (engine->deck2VinylStopActive.load());
    EXPECT_FALSE (engine->pendingDeck2Load.load());
    EXPECT_FALSE (engine->pendingDeck2Stop.load());
    EXPECT_TRUE (engine->deck2Player.paused.load());
}

TEST (AudioEngineGestures, StartingADeckInVinylModeSlowsTheOtherToSilenceThenStopsIt)
{
    auto engine = playingEngine();
    engine->playing[0] = true;
    engine->vinylStopMode = true;
    engine->stopDelayOn = false;   // the decks alone: the stop's echo is tested with the echoes
    engine->playDeck2();

    // Deck 1 (0.5) winds down within 0.9 s; deck 2 (0.25) plays on.
    const auto out = test::renderSource (*engine, 140);   // about 1.5 s
    // Only the sum of both decks, 0.5 + 0.25 = 0.75, can exceed 0.7, so deck 1 must still be
    // sounding in the first 0.1 s.
    EXPECT_GT (test::peakDb (out, 0, 0, 4800), test::gainToDb (0.7f));
    // The window covers frames 48000 to 67999, from 1.0 s to about 1.42 s. It starts after the 0.9
    // s wind-down and ends inside the 71680 frames rendered.
    EXPECT_NEAR (test::peakDb (out, 0, 48000, 20000), test::gainToDb (0.25f), 0.01f);
    // Deck 1 is already silent here, but its stop request is held back until a 1.6 s countdown has
    // run out.
    EXPECT_FALSE (engine->pendingDeck1Stop.load());

    const auto frames = framesUntil (*engine, [&] { return engine->pendingDeck1Stop.load(); });
    // The helper counts from zero again, so the 140 blocks already rendered are added. 1.6 s is
    // 76800 frames or 150 blocks, which leaves about 10 blocks for the helper.
    EXPECT_NEAR ((frames + 140 * test::defaultBlock) / test::defaultRate, 1.6, 512 / test::defaultRate);
    EXPECT_TRUE (engine->deck1Player.stopped.load());   // silent until the message thread stops it
    EXPECT_FALSE (engine->deck1VinylStopActive.load());
}

TEST (AudioEngineGestures, PlayingADeckCancelsItsOwnVinylStopAtOnce)
{
    auto engine = playingEngine();
    // Deck 2 is silenced so that the levels measured below belong to deck 1 alone.
    engine->deck2 = {};
    engine->deck1VinylStopActive = true;
    engine->deck1StopOnVinylEnd = true;
    engine->deck1TapeStop.startStopping();
    const auto slowing = test::renderSource (*engine, 40);   // about 0.43 s into the stop
    // Looks at the last of the 40 blocks only; the earlier ones still hold the full 0.5 from the
    // start of the stop.
    EXPECT_LT (slowing.getMagnitude (0, slowing.getNumSamples() - 512, 512), 0.45f);

    engine->playDeck1();
    const auto after = test::renderSource (*engine, 2);
    EXPECT_FALSE (engine->deck1VinylStopActive.load());
    // The peak bounds the return from above as well as below: full level must be back within two
    // blocks without overshooting. The last sample then shows that it has settled there.
    EXPECT_NEAR (test::peakDb (after, 0, 0, 1024), test::gainToDb (0.5f), 0.01f);
    EXPECT_NEAR (after.getSample (0, 1023), 0.5f, 1e-4f);
}

TEST (AudioEngineGestures, FinishedRewindAsksForARestart)
{
    auto engine = playingEngine();
    test::renderSource (*engine, 100);   // some history to spin back through
    // The rewind is started here from its two parts, the engine's flag and the block's trigger,
    // instead of through startDeckRewind.
    engine->deck2RewindActive = true;
    engine->deck2Rewind.trigger();

    const auto frames = framesUntil (*engine, [&] { return engine->pendingDeck2Restart.load(); });
    EXPECT_GT (frames, 0);
    EXPECT_FALSE (engine->deck2RewindActive.load());
    EXPECT_FALSE (engine->pendingDeck1Restart.load());

    // The finished rewind has only asked for a restart, so the action appears in the list after
    // this call and not during the render.
    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> { "restart 2" }));
}

TEST (AudioEngineGestures, CouplingStopEndsAtStandstillUnlessTheDeckIsPlayedAgain)
{
    // Deck 2 starts while deck 1 plays in vinyl mode: deck 1 winds down and is stopped.
    struct Case
    {
        const char* name;
        // Speed lost per second as a share of full speed: 1.0 / 1.8 reaches standstill after 1.8
        // s.
        double ratePerSecond;
        // Blocks rendered before deck 1 is played again; -1 leaves it to stop.
        int playAgainAfterBlocks;
        // Expected time of the stop request; a negative value means that none may come.
        double stopSeconds;
    };
    // The default stop stands still at 0.9 s but is ended by the 1.6 s countdown. The slow one is
    // still moving at 1.6 s, so its request has to wait for 1.8 s. The two replays come at 50
    // blocks (0.53 s), while the deck is slowing, and at 130 blocks (1.39 s), between standstill
    // and the end of the countdown.
    const Case cases[] = {
        { "default stop: the countdown ends it", TapeStop::defaultRatePerSecond, -1, 1.6 },
        { "slow stop (kept across a device restart) ends at standstill", 1.0 / 1.8, -1, 1.8 },
        { "played again during the stop", TapeStop::defaultRatePerSecond, 50, -1.0 },
        { "played again after standstill, before the countdown ran out", TapeStop::defaultRatePerSecond, 130, -1.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = playingEngine();
        engine->deck1TapeStop.rate = c.ratePerSecond;
        // The engine was prepared once already, so this second call plays the device restart. If
        // it reset the rate set above, the slow case would end at 1.6 s and fail.
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->playing[0] = true;
        engine->vinylStopMode = true;
        engine->playDeck2();

        int frames = 0;
        if (c.playAgainAfterBlocks >= 0)
        {
            test::renderSource (*engine, c.playAgainAfterBlocks);
            engine->playDeck1();
            // A countdown left running would later stop the deck that has just been started again.
            EXPECT_EQ (engine->deck1StopCountdown.load(), 0);
            frames = c.playAgainAfterBlocks * test::defaultBlock;
        }
        // 3 s is longer than both expected stop times, 1.6 s and 1.8 s, so -1 means that no
        // request came and not that it was cut off.
        const auto until = framesUntil (
            *engine, [&] { return engine->pendingDeck1Stop.load(); }, 3.0);
        if (c.stopSeconds < 0.0)
        {
            EXPECT_EQ (until, -1);
            EXPECT_FALSE (engine->deck1Player.stopped.load());
            continue;
        }
        EXPECT_NEAR ((frames + until) / test::defaultRate, c.stopSeconds, test::defaultBlock / test::defaultRate);
    }
}

TEST (AudioEngineGestures, PlayingADeckDropsWhatItsCancelledStopWasToDo)
{
    // A transport stop or a queued load, cancelled by play, must not fire when a
    // later coupling stop of the same deck reaches standstill.
    for (const bool queuedLoad : { false, true })
    {
        SCOPED_TRACE (queuedLoad ? "queued load" : "transport stop");
        auto engine = playingEngine();
        engine->playing[0] = true;
        if (queuedLoad)
            engine->queueDeck1LoadAfterStop ("/tmp/next.wav");
        else
        {
            engine->deck1VinylStopActive = true;
            engine->deck1StopOnVinylEnd = true;
            engine->deck1TapeStop.startStopping();
        }
        // 20 blocks are 0.21 s, well short of the 0.9 s standstill, so the first stop is cancelled
        // while its follow-up is still waiting.
        test::renderSource (*engine, 20);
        engine->playDeck1();
        EXPECT_FALSE (engine->deck1StopOnVinylEnd.load());
        EXPECT_FALSE (engine->deck1LoadOnVinylEnd.load());

        // Vinyl mode is switched on only now, for the second stop: the one that starting deck 2
        // imposes on deck 1.
        engine->vinylStopMode = true;
        engine->playDeck2();
        EXPECT_GT (framesUntil (*engine, [&] { return engine->pendingDeck1Stop.load(); }), 0);
        EXPECT_FALSE (engine->pendingDeck1Load.load());
        // A transport stop or a queued load leaves the player paused at standstill, while a
        // coupling stop asks for pendingDeck1Stop. A paused player here would betray a leftover of
        // the cancelled stop.
        EXPECT_FALSE (engine->deck1Player.paused.load());
        // The play calls are recorded as well, so the list is emptied to keep only what the
        // pending flags cause.
        engine->actions.clear();
        engine->processPendingDeckActions();
        EXPECT_EQ (engine->actions, (std::vector<std::string> { "stop 1" }));
    }
}

TEST (AudioEngineGestures, UnreadableQueuedFileIsNeitherPlayedNorAnnounced)
{
    auto engine = playingEngine();
    engine->loadsFail = true;
    bool announced = false;
    engine->onDeck1Loaded = [&] (const juce::File&) { announced = true; };
    engine->queueDeck1LoadAfterStop ("/tmp/broken.wav");

    // The request is raised as for a good file; the failure shows only once the load is tried on
    // the next line.
    EXPECT_GT (framesUntil (*engine, [&] { return engine->pendingDeck1Load.load(); }), 0);
    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> { "load failed 1 /tmp/broken.wav" }));
    EXPECT_FALSE (announced);
    // With no new track to start, the deck stays as the vinyl stop left it.
    EXPECT_TRUE (engine->deck1Player.paused.load());
}

TEST (AudioEngineGestures, QueuedDeck2LoadWaitsForItsVinylStopLikeDeck1s)
{
    auto engine = playingEngine();
    engine->queueDeck2LoadAfterStop ("/tmp/next2.wav");
    // Queueing the load starts the stop by itself; no separate call is needed.
    EXPECT_TRUE (engine->deck2VinylStopActive.load());

    const auto frames = framesUntil (*engine, [&] { return engine->pendingDeck2Load.load(); });
    EXPECT_NEAR (frames / test::defaultRate, 0.9, 0.05);
    EXPECT_FALSE (engine->deck2LoadOnVinylEnd.load());
    EXPECT_TRUE (engine->deck2Player.paused.load());
    EXPECT_FALSE (engine->pendingDeck1Load.load());

    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> { "load 2 /tmp/next2.wav" }));
}

TEST (AudioEngineGestures, VinylStopWindsTheDeckDownToSilenceAndLeavesItPaused)
{
    for (const auto deck : { 0, 1 })
    {
        SCOPED_TRACE (deck);
        auto engine = playingEngine();
        // A 440 Hz tone replaces the constant level, which a frequency of 0.0 gives.
        engine->deck1 = { 440.0, 0.5f, 0.5f };
        engine->deck2 = { 440.0, 0.5f, 0.5f };
        engine->playing[1 - deck] = true;
        // Only the stopping deck is heard.
        (deck == 0 ? engine->deck2 : engine->deck1) = {};
        test::renderSource (*engine, 20);
        engine->startVinylStop (deck);

        // Block by block until the stop reports standstill: loud at its start, faded near its end.
        auto& stopOnEnd = deck == 0 ? engine->deck1StopOnVinylEnd : engine->deck2StopOnVinylEnd;
        juce::AudioBuffer<float> block (2, test::defaultBlock);
        float firstDb = 0.0f, endDb = 0.0f;   // the quietest block end on the way
        int blocks = 0;
        // The cap of 200 blocks, about 2.1 s, ends the loop if standstill never comes; the timing
        // check below then fails instead of the test hanging.
        for (; blocks < 200 && stopOnEnd.load(); ++blocks)
        {
            engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, test::defaultBlock));
            if (blocks == 0)
                firstDb = test::peakDb (block, 0);
            // Only the last 64 frames of each block are measured, because a block's louder
            // beginning would hide how far the sound has faded by its end.
            endDb = std::min (endDb, test::peakDb (block, 0, test::defaultBlock - 64, 64));
        }
        EXPECT_NEAR (blocks * test::defaultBlock / test::defaultRate, 0.9, 0.05);
        EXPECT_GT (firstDb, test::gainToDb (0.5f) - 3.0f);
        // 18 dB is a factor of about 8, so a start near 0.5 has to fall below roughly 0.063.
        EXPECT_LT (endDb, firstDb - 18.0f);   // wound down to a crawl, far below where it started
        auto& player = deck == 0 ? engine->deck1Player : engine->deck2Player;
        EXPECT_TRUE (player.paused.load());
        EXPECT_FALSE ((deck == 0 ? engine->deck1StopOnVinylEnd : engine->deck2StopOnVinylEnd).load());
        EXPECT_FALSE ((deck == 0 ? engine->pendingDeck1Load : engine->pendingDeck2Load).load());
    }

    // A deck number out of range touches nothing.
    auto engine = playingEngine();
    engine->startVinylStop (2);
    engine->startVinylStop (-1);
    EXPECT_FALSE (engine->deck1VinylStopActive.load() || engine->deck2VinylStopActive.load());
}

TEST (AudioEngineGestures, RewindStartsAtTheNextBlockAndItsReleaseRunsItOutSooner)
{
    // Runs one rewind on a fresh engine and returns the frames from the end of its first block to
    // the restart request, so the held and the released run can be compared.
    const auto framesToRestart = [] (bool release) {
        auto engine = playingEngine();
        test::renderSource (*engine, 200);   // history to spin back through
        engine->startDeckRewind (0);
        EXPECT_TRUE (engine->deck1RewindActive.load());
        EXPECT_TRUE (engine->deck1Player.rewindHold.load());
        // Starting the rewind only sets flags; a block has to be rendered before the rewind block
        // itself reports that it is active.
        test::renderSource (*engine, 1);
        EXPECT_EQ (engine->deck1Rewind.active.load(), 1);
        if (release)
        {
            engine->releaseDeckRewind (0);
            EXPECT_TRUE (engine->deck1Rewind.fastStop.load());
        }
        const auto frames = framesUntil (*engine, [&] { return engine->pendingDeck1Restart.load(); });
        EXPECT_FALSE (engine->deck1RewindActive.load());
        EXPECT_FALSE (engine->pendingDeck2Restart.load());
        return frames;
    };
    const auto held = framesToRestart (false), released = framesToRestart (true);
    EXPECT_GT (released, 0);
    // This guards the held run too: a timeout there returns -1, which is below twice any positive
    // count and fails the comparison.
    EXPECT_LT (released * 2, held);
}
