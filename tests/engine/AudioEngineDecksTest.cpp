/*
 * Plays tone files through a real engine's two decks and its playlist player, and checks which of
 * them is heard on the master and cue outputs. A shared rig gives each player its own frequency,
 * so the level measured at one frequency tells which player is sounding. The tests cover starting
 * a deck while the other plays, deck actions raised as pending flags and carried out by
 * processPendingDeckActions, a queued load that must stay silent until it is acted on, and
 * rendering without allocations. Playback state lives in the engine, so successive renders within
 * a test continue from one another.
 */
#include "engine/AudioEngine.h"
#include "engine/PlayerRig.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr float cueVolume = 0.8f;

// The engine with a file on each of its three players, rendered as the device
// would, each block after the players' read-ahead has caught up.
struct EngineWithFiles
{
    std::unique_ptr<AudioEngine> engine = std::make_unique<AudioEngine>();
    // Members are initialised in declaration order, before the constructor body runs, so all three
    // files are on disk when it loads them.
    juce::File deck1File = test::writeWavFile ("deck1.wav", test::toneFile (500.0, 10.0));
    juce::File deck2File = test::writeWavFile ("deck2.wav", test::toneFile (2000.0, 10.0));
    juce::File previewFile = test::writeWavFile ("preview.wav", test::toneFile (3000.0, 10.0));

    EngineWithFiles()
    {
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        EXPECT_TRUE (engine->deck1Player.loadFile (deck1File));
        EXPECT_TRUE (engine->deck2Player.loadFile (deck2File));
        EXPECT_TRUE (engine->playlistPlayer.loadFile (previewFile));
    }

    void renderBlock (juce::AudioBuffer<float>& out, int start)
    {
        // An offline loop asks for blocks faster than a device would, so without this wait a
        // player could run dry and the measured levels would drop.
        for (auto* player : { &engine->deck1Player, &engine->deck2Player, &engine->playlistPlayer })
            test::waitForReadAhead (*player);
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, start, test::defaultBlock));
    }

    // Each call returns a fresh buffer, but the players carry on from where the previous call left
    // them.
    juce::AudioBuffer<float> render (int numBlocks)
    {
        juce::AudioBuffer<float> out (2, numBlocks * test::defaultBlock);
        out.clear();
        for (int b = 0; b < numBlocks; ++b)
            renderBlock (out, b * test::defaultBlock);
        return out;
    }
};

// The level of a tone in the rendered range, skipping the first blocks (fades).
float levelDb (const juce::AudioBuffer<float>& out, double freqHz, int channel)
{
    // Callers must render more than four blocks: a 48-block render leaves 44 to measure, an
    // 8-block one just 4.
    constexpr int settleFrames = 4 * test::defaultBlock;
    return test::toneDb (out, freqHz, test::defaultRate, channel, settleFrames, out.getNumSamples() - settleFrames);
}
}   // namespace

TEST (AudioEngineDecks, DecksPlayIntoTheMixAndThePreviewOnlyIntoTheCue)
{
    EngineWithFiles rig;
    auto& engine = *rig.engine;
    engine.cueMode = 1;   // split: left the master in mono, right the cue in mono
    engine.cueDeckPL = true;
    engine.cueVolume = cueVolume;
    EXPECT_TRUE (engine.playDeck1());
    engine.playlistPlayer.play();

    auto out = rig.render (48);
    const auto full = test::gainToDb (test::minusSixDb);
    EXPECT_NEAR (levelDb (out, 500.0, 0), full, 0.2);
    EXPECT_LT (levelDb (out, 2000.0, 0), -80.0f);
    EXPECT_LT (levelDb (out, 3000.0, 0), -80.0f);
    // Channel 1 is the cue side. A cue volume of 0.8 is about -1.9 dB, so the preview should read
    // near -7.9 dB.
    EXPECT_NEAR (levelDb (out, 3000.0, 1), full + test::gainToDb (cueVolume), 0.2);
    EXPECT_NEAR (engine.deck1Meters.level.load(), test::minusSixDb, 0.01f);

    // Starting deck 2 fades deck 1 out (no vinyl-stop mode): only deck 2 is heard.
    EXPECT_TRUE (engine.playDeck2());
    out = rig.render (48);
    EXPECT_NEAR (levelDb (out, 2000.0, 0), full, 0.2);
    EXPECT_LT (levelDb (out, 500.0, 0), -80.0f);
    EXPECT_TRUE (engine.deck1Player.paused.load());
    EXPECT_TRUE (engine.deck2Player.isPlaying());
    EXPECT_EQ (engine.deck1Meters.level.load(), 0.0f);
    EXPECT_NEAR (engine.deck2Meters.level.load(), test::minusSixDb, 0.01f);
}

TEST (AudioEngineDecks, HandedOverDeckActionsMoveThePlayers)
{
    EngineWithFiles rig;
    auto& engine = *rig.engine;
    EXPECT_TRUE (engine.playDeck1());
    // Started on the player itself, because the engine's playDeck2 would fade deck 1 out and the
    // test wants both running.
    engine.deck2Player.play();
    rig.render (96);

    // A queued load on deck 1, deck 2 stopped at the start.
    juce::File loaded;
    engine.onDeck1Loaded = [&] (const juce::File& file) { loaded = file; };
    // The path goes in before the flag that announces it, so whoever sees the flag finds the path
    // ready.
    engine.pendingDeck1LoadPath = rig.previewFile.getFullPathName();
    engine.pendingDeck1Load = true;
    engine.pendingDeck2Stop = true;
    engine.processPendingDeckActions();
    EXPECT_EQ (loaded, rig.previewFile);
    EXPECT_EQ (engine.deck1Player.getCurrentPath(), rig.previewFile.getFullPathName());
    auto out = rig.render (48);
    // No play call follows the load: a load on a running deck has to start the new file by itself.
    EXPECT_NEAR (levelDb (out, 3000.0, 0), test::gainToDb (test::minusSixDb), 0.2);
    EXPECT_LT (levelDb (out, 2000.0, 0), -80.0f);
    // The rewind to the start may complete through the message loop, so the test pumps it for a
    // limited time instead of checking once.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return engine.deck2Player.getPositionSeconds() == 0.0; }, 1000));
    EXPECT_TRUE (engine.deck2Player.stopped.load());

    // A rewind ends: deck 1 starts again from the top, fading in.
    engine.deck1Player.rewindHold = true;
    rig.render (8);
    engine.pendingDeck1Restart = true;
    engine.processPendingDeckActions();
    EXPECT_FALSE (engine.deck1Player.rewindHold.load());
    out = rig.render (8);
    // The limit is a fifth of the tone's gain of about 0.5, so 0.1 or -20 dB. These 64 samples
    // span several cycles of 3 kHz, so a start without a fade would reach full level and fail.
    EXPECT_LT (test::peakDb (out, 0, 0, 64), test::gainToDb (0.2f * test::minusSixDb));
    EXPECT_NEAR (levelDb (out, 3000.0, 0), test::gainToDb (test::minusSixDb), 0.2);
    // The position must equal just the eight blocks rendered since the restart, which shows that
    // playback began at zero.
    EXPECT_NEAR (engine.deck1Player.getPositionSeconds(), 8.0 * test::defaultBlock / test::defaultRate, 0.002);
}

TEST (AudioEngineDecks, QueuedLoadIsSilentFromStandstillAndAnUnreadableFileLeavesTheDeckPaused)
{
    EngineWithFiles rig;
    auto& engine = *rig.engine;
    engine.stopDelayOn = false;   // the stop's echo would ring on into the silence checked here
    juce::File announced;
    engine.onDeck1Loaded = [&] (const juce::File& file) { announced = file; };
    EXPECT_TRUE (engine.playDeck1());
    rig.render (16);

    // Renders block by block until the engine raises the load flag, but leaves the load itself
    // undone, so callers can examine the gap before it is processed. The 200-block cap turns a
    // flag that never comes into a failure instead of a hang.
    const auto untilLoadRaised = [&] (const juce::File& file) {
        engine.queueDeck1LoadAfterStop (file.getFullPathName());
        for (int b = 0; b < 200 && ! engine.pendingDeck1Load.load(); ++b)
            rig.render (1);
        EXPECT_TRUE (engine.pendingDeck1Load.load());
    };

    const auto broken = juce::File::createTempFile (".wav");
    ASSERT_TRUE (broken.replaceWithText ("not audio"));
    untilLoadRaised (broken);
    // The 100 ms the message thread may take to act: the old track must not come back.
    // (From the second block: the first still carries the last of the stop's fade.)
    EXPECT_LT (test::peakDb (rig.render (10), -1, test::defaultBlock, 9 * test::defaultBlock), -80.0f);
    engine.processPendingDeckActions();
    // A failed load must not call the callback, and the deck keeps its old file as the current
    // one.
    EXPECT_EQ (announced, juce::File());
    EXPECT_TRUE (engine.deck1Player.paused.load());
    EXPECT_EQ (engine.deck1Player.getCurrentPath(), rig.deck1File.getFullPathName());
    // Measured from the very first sample this time, as the stop's fade has already run out.
    EXPECT_LT (test::peakDb (rig.render (10), -1, 0, 10 * test::defaultBlock), -80.0f);

    untilLoadRaised (rig.previewFile);
    EXPECT_LT (test::peakDb (rig.render (10), -1, test::defaultBlock, 9 * test::defaultBlock), -80.0f);
    engine.processPendingDeckActions();
    EXPECT_EQ (announced, rig.previewFile);
    EXPECT_NEAR (levelDb (rig.render (48), 3000.0, 0), test::gainToDb (test::minusSixDb), 0.2);
    broken.deleteFile();
}

TEST (AudioEngineDecks, RendersThreePlayersWithoutAllocating)
{
    EngineWithFiles rig;
    auto& engine = *rig.engine;
    engine.cueMode = 1;
    engine.cueDeckPL = true;
    // All three are started directly on the players, so neither deck hands over to the other and
    // every block mixes three sources.
    engine.deck1Player.play();
    engine.deck2Player.play();
    engine.playlistPlayer.play();

    juce::AudioBuffer<float> out (2, test::defaultBlock);
    std::size_t allocations = 0;
    for (int i = 0; i < 800; ++i)   // within the ten seconds of the files
    {
        engine.deck1Player.pitchPercent = 18.0f * std::sin (i * 0.01f);
        engine.deck2Player.volume = 0.5f + 0.5f * std::cos (i * 0.02f);
        for (auto* player : { &engine.deck1Player, &engine.deck2Player, &engine.playlistPlayer })
            test::waitForReadAhead (*player);
        // Created after the read-ahead wait and anew for each block, so it counts what the render
        // allocates and not what the waiting does.
        test::AllocationGuard guard;
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, test::defaultBlock));
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    // Shows the render was not idle. The last volume set is 0.5 + 0.5 * cos (15.98), about 0.02,
    // so the check asks for no more than a level above zero.
    EXPECT_GT (engine.deck2Meters.level.load(), 0.0f);
}
