// The main device going away by itself, as a JACK device does when its server
// stops, on a fake device whose blocks the test runs: what the engine brings to
// rest, and that nothing starts by itself once a device runs again.

#include "engine/AudioEngine.h"
#include "engine/DeviceTestSupport.h"
#include "engine/PlayerRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
// The engine on one fake output, listening to it as the audio start has it.
struct LossRig
{
    AudioEngine engine;
    int lost = 0, back = 0;

    LossRig()
    {
        EXPECT_TRUE (test::runFakeMainDevice (engine.deviceManager, test::defaultRate));
        engine.sourcePlayer.setSource (&engine);
        engine.deviceManager.addAudioCallback (&engine.sourcePlayer);
        engine.deviceManager.addChangeListener (&engine);
        engine.onDeviceLost = [this] (const AudioEngine::DeviceLoss&) { ++lost; };
        engine.onDeviceBack = [this] { ++back; };
        test::runPostedMessages();
    }
    ~LossRig() { engine.deviceManager.removeChangeListener (&engine); }

    test::FakeAudioDevice* device() { return dynamic_cast<test::FakeAudioDevice*> (engine.deviceManager.getCurrentAudioDevice()); }

    // Device blocks with the read-ahead in, the message thread's turn between
    // them and the window's pending deck actions every ten (as its 100 ms timer
    // takes them); the loudest output sample.
    float run (int blocks)
    {
        float loudest = 0.0f;
        for (int b = 0; b < blocks && device() != nullptr; ++b)
        {
            for (auto* deck : { &engine.deck1Player, &engine.deck2Player })
                if (deck->loaded.load())
                    test::waitForReadAhead (*deck);
            device()->runBlock (0.0f);
            const auto& out = device()->lastOutput();
            loudest = juce::jmax (loudest, out.getMagnitude (0, out.getNumSamples()));
            test::runPostedMessages();
            if (b % 10 == 9)
                engine.processPendingDeckActions();
        }
        return loudest;
    }

    void chooseTheDeviceAgain()
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = "fake";
        EXPECT_EQ (engine.deviceManager.setAudioDeviceSetup (setup, true), "");
        test::runPostedMessages();
    }
};
}   // namespace

TEST (DeviceLoss, EverythingUnderWayRestsAndTheReturnStartsNothing)
{
    LossRig rig;
    auto& engine = rig.engine;
    const auto track = test::writeWavFile ("loss-track.wav", test::toneFile (220.0, 20.0));
    const auto next = test::writeWavFile ("loss-next.wav", test::toneFile (330.0, 20.0));
    for (auto* deck : { &engine.deck1Player, &engine.deck2Player })
    {
        ASSERT_TRUE (deck->loadFile (track));
        deck->play();
    }
    ASSERT_TRUE (engine.samplePads.loadPad (0, test::writeWavFile ("loss-pad.wav", test::toneFile (440.0, 10.0))));
    ASSERT_GT (rig.run (40), 0.1f);

    // Caught in the middle: deck 1 spinning back (its end restarts the deck),
    // deck 2 in a vinyl stop with the next track queued behind it, a long pad.
    engine.startDeckRewind (0);
    engine.queueDeck2LoadAfterStop (next.getFullPathName());
    engine.samplePads.trigger (0);
    rig.run (4);
    rig.device()->goAway();
    test::runPostedMessages();

    EXPECT_EQ (rig.lost, 1);
    EXPECT_TRUE (engine.isDeviceLost());
    // Waited for, not swapped for the default device behind the performer's back.
    EXPECT_EQ (engine.deviceManager.getCurrentAudioDevice(), nullptr);
    for (const auto* meter : { &engine.deck1Meters.level, &engine.deck2Meters.level, &engine.outputLevelL, &engine.outputLevelR })
        EXPECT_EQ (meter->load(), 0.0f);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! engine.deck1Player.isPlaying() && ! engine.deck2Player.isPlaying(); }));

    rig.chooseTheDeviceAgain();
    EXPECT_EQ (rig.back, 1);
    EXPECT_FALSE (engine.isDeviceLost());
    // Two seconds of the device: long enough for any gesture to have ended.
    EXPECT_LT (rig.run (200), 0.001f);
    EXPECT_FALSE (engine.deck1Player.isPlaying());
    EXPECT_FALSE (engine.deck2Player.isPlaying());
    EXPECT_EQ (engine.deck2Player.getCurrentPath(), track.getFullPathName());

    // The decks play again from where they rested once the performer says so.
    engine.playDeck1();
    EXPECT_GT (rig.run (20), 0.1f);
}

TEST (DeviceLoss, ADeviceClosedOnPurposeIsNoLoss)
{
    LossRig rig;
    rig.engine.deviceManager.removeChangeListener (&rig.engine);   // only the loss watch listens
    rig.engine.deviceManager.closeAudioDevice();
    test::runPostedMessages();
    EXPECT_EQ (rig.lost, 0);
    EXPECT_FALSE (rig.engine.isDeviceLost());
    rig.chooseTheDeviceAgain();
    EXPECT_EQ (rig.back, 0);
}
