// The JACK server going away while both decks play, and coming back: the engine
// must know, bring the decks to rest where they stood, let its meters fall, and
// open the main, cue and capture devices again once the server answers, with
// nothing playing until the performer starts it. The test runs a dummy server of
// its own, which it stops and starts; it waits for facts (what the engine told,
// frames the devices ran), each with a generous limit.

#include "engine/AudioEngine.h"
#include "engine/JackDeviceList.h"
#include "engine/PlayerRig.h"
#include "support/FrameCounter.h"
#include "support/MessageLoop.h"
#include "support/PrivateJackServer.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
constexpr double lossRate = 48000.0;
// A stopped server is noticed within a few of its blocks and a started one found
// within a scan or two; a busy machine stretches both.
constexpr int lossLimitMs = 20000;

bool runs (juce::AudioDeviceManager& devices)
{
    auto* device = devices.getCurrentAudioDevice();
    return device != nullptr && device->isPlaying();
}

// Whether one of the program's output ports feeds the server's playback, as
// `jack_lsp -c` lists it: each port, then what it is connected to, indented.
bool programPlaysIntoTheServer()
{
    juce::ChildProcess listing;
    if (! listing.start ("jack_lsp -c", juce::ChildProcess::wantStdOut) || ! listing.waitForProcessToFinish (10000))
        return false;
    const auto lines = juce::StringArray::fromLines (listing.readAllProcessOutput());
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (test::isProgramOutputPort (lines[i]) && lines[i + 1].startsWithChar (' ')
            && lines[i + 1].contains ("system:playback_"))
            return true;
    return false;
}

struct Told
{
    int lost = 0, back = 0;
    AudioEngine::DeviceLoss loss;
};
}   // namespace

TEST (DeviceLossJack, ServerGoneAndBackLeavesTheDecksAtRestAndOpensEveryDeviceAgain)
{
    TWH_REQUIRE_JACK();
    test::PrivateJackServer server;
    TWH_START_PRIVATE_JACK (server);

    AudioEngine engine;
    Told told;
    engine.onDeviceLost = [&] (const AudioEngine::DeviceLoss& loss) {
        ++told.lost;
        told.loss = loss;
    };
    engine.onDeviceBack = [&] { ++told.back; };
    ASSERT_TRUE (test::untilJackAccepts ([&] {
        engine.startAudio ({ "JACK", "system", lossRate, 512 });
        return runs (engine.deviceManager);
    }));
    test::FrameCounter mainFrames;
    engine.deviceManager.addAudioCallback (&mainFrames);
    ASSERT_TRUE (test::listJackDevices (engine.cueOutput));
    ASSERT_TRUE (engine.cueOutput.openDevice ("system"));
    ASSERT_TRUE (test::listJackDevices (engine.inputCapture));
    engine.inputDeviceName = "system";
    engine.setMicEnabled (true);
    ASSERT_TRUE (engine.inputCapture.isRunning());
    auto& cueDevices = engine.cueOutput.getDeviceManager();
    auto& captureDevices = engine.inputCapture.getDeviceManager();

    const auto track = test::writeWavFile ("device-loss.wav", test::toneFile (220.0, 30.0));
    auto& deck1 = engine.deck1Player;
    auto& deck2 = engine.deck2Player;
    for (auto* deck : { &deck1, &deck2 })
    {
        ASSERT_TRUE (deck->loadFile (track));
        deck->play();
    }
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        return deck1.getPositionSeconds() > 1.0 && deck2.getPositionSeconds() > 1.0 && engine.deck1Meters.level.load() > 0.1f;
    },
                                            lossLimitMs));

    server.stop();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return told.lost == 1; }, lossLimitMs));
    EXPECT_EQ (told.loss.typeName, "JACK");
    EXPECT_EQ (told.loss.deviceName, "system");
    EXPECT_TRUE (told.loss.deckWasPlaying[0]);
    EXPECT_TRUE (told.loss.deckWasPlaying[1]);
    EXPECT_TRUE (engine.isDeviceLost());
    EXPECT_FALSE (engine.openAudioDevice().has_value());   // nothing that cannot play is kept as the open device
    // PLAY goes out with the sound: the stop completes without a render.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! deck1.isPlaying() && ! deck2.isPlaying(); }, lossLimitMs));
    const auto rested1 = deck1.getPositionSeconds(), rested2 = deck2.getPositionSeconds();
    EXPECT_EQ (rested1, told.loss.deckPositionSeconds[0]);
    EXPECT_EQ (rested2, told.loss.deckPositionSeconds[1]);
    EXPECT_GT (rested1, 1.0);
    EXPECT_GT (rested2, 1.0);
    for (const auto* meter : { &engine.deck1Meters.level, &engine.deck2Meters.level, &engine.outputLevelL, &engine.outputLevelR })
        EXPECT_EQ (meter->load(), 0.0f);
    // The cue output and the capture went with the server.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! runs (cueDevices) && ! runs (captureDevices); }, lossLimitMs));

    TWH_START_PRIVATE_JACK (server);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        return told.back == 1 && runs (engine.deviceManager) && runs (cueDevices) && runs (captureDevices);
    },
                                            lossLimitMs));
    EXPECT_EQ (told.lost, 1);
    EXPECT_FALSE (engine.isDeviceLost());
    ASSERT_TRUE (engine.openAudioDevice().has_value());
    EXPECT_EQ (engine.openAudioDevice()->outputName, "system");

    // Every device runs again: the main one renders, the cue device takes the
    // engine's blocks, the capture hands its own over.
    const auto framesBack = mainFrames.frames.load();
    const auto cuePopped = engine.cueOutput.getFifo().getPoppedFrames();
    const auto capturePushed = engine.inputCapture.getFifo().getPushedFrames();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] {
        return mainFrames.frames.load() >= framesBack + 8192 && engine.cueOutput.getFifo().getPoppedFrames() >= cuePopped + 8192
               && engine.inputCapture.getFifo().getPushedFrames() >= capturePushed + 8192;
    },
                                            lossLimitMs));
    EXPECT_TRUE (test::runMessageLoopUntil ([] { return programPlaysIntoTheServer(); }, lossLimitMs));

    // Nothing started by itself: the decks wait, loaded, where they rested.
    EXPECT_FALSE (deck1.isPlaying());
    EXPECT_FALSE (deck2.isPlaying());
    EXPECT_TRUE (deck1.loaded.load() && deck2.loaded.load());
    EXPECT_EQ (deck1.getPositionSeconds(), rested1);
    EXPECT_EQ (deck2.getPositionSeconds(), rested2);
    EXPECT_EQ (engine.deck1Meters.level.load(), 0.0f);

    // PLAY brings the sound back from there.
    engine.playDeck1();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] {
        return deck1.getPositionSeconds() > rested1 + 0.5 && engine.deck1Meters.level.load() > 0.1f;
    },
                                            lossLimitMs));
    engine.deviceManager.removeAudioCallback (&mainFrames);
}
