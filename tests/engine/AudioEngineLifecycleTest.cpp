/*
 * Checks what the engine does around the audio itself: carrying out requested deck actions,
 * starting one deck over another, arming inputs, adapting the microphone high-pass to the device
 * rate and reopening a closed output device. Deck tests use the test engine and compare its
 * recorded actions; the others use a plain AudioEngine and look at its flags, its filter response
 * or its device. The device watch works through posted messages, so those tests have to run the
 * message loop before a result can appear.
 */
#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/MessageLoop.h"
#include "support/Services.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <memory>

TEST (AudioEngineLifecycle, PendingDeckActionsRunStopsThenLoadsThenRestarts)
{
    auto engine = std::make_unique<test::TestEngine>();
    // The callbacks write into the same list as the engine's actions, so the comparison below also
    // fixes that a load is announced right after it ran and before the next one.
    engine->onDeck1Loaded = [&] (const juce::File& f) { engine->actions.push_back ("loaded 1 " + f.getFileName().toStdString()); };
    engine->onDeck2Loaded = [&] (const juce::File& f) { engine->actions.push_back ("loaded 2 " + f.getFileName().toStdString()); };

    engine->queueDeck1LoadAfterStop ("/tmp/next.wav");
    EXPECT_TRUE (engine->deck1LoadOnVinylEnd.load());
    EXPECT_TRUE (engine->deck1StopOnVinylEnd.load());
    EXPECT_TRUE (engine->deck1VinylStopActive.load());
    // Deck 2 gets its path directly, without a vinyl stop: the pending flag and the path are all
    // that its load needs.
    engine->pendingDeck2LoadPath = "/tmp/other.flac";

    // Raised in the reverse of the order they must run in.
    for (auto* flag : { &engine->pendingDeck2Restart, &engine->pendingDeck1Restart, &engine->pendingDeck2Load,
                        &engine->pendingDeck1Load, &engine->pendingDeck2Stop, &engine->pendingDeck1Stop })
        flag->store (true);
    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> {
                                    "stop 1", "stop 2",
                                    "load 1 /tmp/next.wav", "loaded 1 next.wav",
                                    "load 2 /tmp/other.flac", "loaded 2 other.flac",
                                    "restart 1", "restart 2" }));

    // Each flag is taken once.
    engine->actions.clear();
    // Nothing was raised in between, so a flag that had not been cleared would show up as a
    // repeated action.
    engine->processPendingDeckActions();
    EXPECT_TRUE (engine->actions.empty());
}

TEST (AudioEngineLifecycle, StartingADeckStopsTheOtherByVinylStopOrFade)
{
    struct Case
    {
        bool vinylMode, otherPlaying;
        std::vector<std::string> actions;
        // Whether deck 1 should be in a vinyl stop with its countdown set. Such a stop is not
        // recorded as an action, so the list alone would not show it.
        bool otherStopping;
    };
    // Deck 1 is touched only when it is playing: vinyl mode then winds it down, the normal mode
    // fades it before deck 2 plays.
    const Case cases[] = {
        { true, true, { "play 2" }, true },
        { false, true, { "fade 1", "play 2" }, false },
        { true, false, { "play 2" }, false },
        { false, false, { "play 2" }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "vinyl mode " << c.vinylMode << ", other playing " << c.otherPlaying);
        auto engine = std::make_unique<test::TestEngine>();
        engine->prepareToPlay (512, 44100.0);
        engine->vinylStopMode = c.vinylMode;
        engine->playing[0] = c.otherPlaying;
        engine->deck2VinylStopActive = true;   // its own stop is cancelled by play

        EXPECT_TRUE (engine->playDeck2());
        EXPECT_EQ (engine->actions, c.actions);
        EXPECT_FALSE (engine->deck2VinylStopActive.load());
        EXPECT_EQ (engine->deck1VinylStopActive.load(), c.otherStopping);
        EXPECT_EQ (engine->deck1StopCountdown.load(), c.otherStopping ? 70560 : 0);   // 1.6 s at 44.1 kHz
    }
}

TEST (AudioEngineLifecycle, InputsStayDisarmedWithoutACaptureDevice)
{
    using Arm = void (AudioEngine::*) (bool);
    using Flag = std::atomic<bool> AudioEngine::*;
    // Pairs each setter with the flag it controls, so one loop can check the three inputs alike.
    const std::pair<Arm, Flag> inputs[] = { { &AudioEngine::setMicEnabled, &AudioEngine::micEnabled },
                                            { &AudioEngine::setLineEnabled, &AudioEngine::lineEnabled },
                                            { &AudioEngine::setLine2Enabled, &AudioEngine::line2Enabled } };
    for (const auto& [arm, flag] : inputs)
    {
        // A fresh engine for each input, so that no attempt is affected by the one before.
        AudioEngine engine;
        (engine.*arm) (true);
        EXPECT_FALSE ((engine.*flag).load());
        EXPECT_FALSE (engine.inputCaptureActive.load());
        EXPECT_FALSE (engine.ensureInputCapture());
    }
}

TEST (AudioEngineLifecycle, DisarmingTheLastInputStopsCapture)
{
    AudioEngine engine;
    // As a session load leaves them: two inputs armed, the capture device running.
    engine.micEnabled = true;
    engine.line2Enabled = true;
    engine.inputCaptureActive = true;

    engine.setMicEnabled (false);
    EXPECT_TRUE (engine.inputCaptureActive.load());
    engine.setLine2Enabled (false);
    EXPECT_FALSE (engine.inputCaptureActive.load());
    EXPECT_FALSE (engine.micEnabled.load() || engine.lineEnabled.load() || engine.line2Enabled.load());
}

namespace
{
// The microphone high-pass's response at `hz`, in dB, at the engine's rate.
float highPassGainDb (AudioEngine& engine, double hz)
{
    const auto rate = engine.sampleRate.load();
    auto tone = test::sine (hz, 0.5f, static_cast<int> (rate), rate, 1);
    for (int start = 0; start < tone.getNumSamples(); start += 512)
        engine.processMicHighPass (tone.getWritePointer (0, start), juce::jmin (512, tone.getNumSamples() - start));
    // Measures the second half only; the first half lets the filter settle after its start or
    // after the previous tone.
    const auto n = tone.getNumSamples() / 2;
    return test::toneDb (tone, hz, rate, 0, n, n) - test::gainToDb (0.5f);
}
}   // namespace

TEST (AudioEngineLifecycle, MicHighPassCornerFollowsTheDeviceRate)
{
    struct Case
    {
        const char* name;
        double firstRate;
        float cornerHz;
        double finalRate;
        float expectedCornerHz;
    };
    const Case cases[] = {
        { "set while running", 96000.0, 200.0f, 96000.0, 200.0f },
        { "set at the old rate, device restarted at a new one", 44100.0, 200.0f, 96000.0, 200.0f },
        { "above the range", 48000.0, 1000.0f, 48000.0, 400.0f },
        { "below the range", 48000.0, 10.0f, 48000.0, 40.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AudioEngine engine;
        engine.prepareToPlay (512, c.firstRate);
        engine.setMicHighPassFrequency (c.cornerHz);   // the microphone is off: nothing adopts it yet
        // NaN must be ignored: the corner set one line earlier has to survive it.
        engine.setMicHighPassFrequency (std::nanf (""));
        // The design depends on the rate. One made for 200 Hz at 44.1 kHz would sit near 435 Hz if
        // it were run unchanged at 96 kHz.
        engine.prepareToPlay (512, c.finalRate);
        engine.hpfEnabled = true;   // then the microphone comes on

        // Also shows the limits of the range: 1000 Hz is held at 400 and 10 Hz at 40.
        EXPECT_EQ (engine.getMicHighPassFrequency(), c.expectedCornerHz);
        // -3 dB within 3 % of the corner: -2.76 dB at 1.03x, -3.28 dB at 0.97x.
        EXPECT_NEAR (highPassGainDb (engine, c.expectedCornerHz), -3.01f, 0.27f);
        // Three octaves above the corner the tone must pass almost untouched, which tells a
        // high-pass from a general loss of level.
        EXPECT_GT (highPassGainDb (engine, c.expectedCornerHz * 8.0), -0.1f);
    }
}

TEST (AudioEngineLifecycle, MicHighPassKeepsItsDesignWhileTheWriterHoldsTheLock)
{
    AudioEngine engine;
    engine.prepareToPlay (512, 48000.0);
    engine.hpfEnabled = true;
    engine.setMicHighPassFrequency (100.0f);
    {
        // The filter runs on this same thread while the lock is held, so waiting for the lock
        // would hang the test. It has to go on with the design it has; a 100 Hz design would give
        // about -1.7 dB at 120 Hz.
        HandOverLock::ScopedWrite writer (engine.hpfLock);
        EXPECT_NEAR (highPassGainDb (engine, 120.0), -3.01f, 0.3f);   // still the 120 Hz start-up design
    }
    // The lock is free again, so processing picks up the waiting 100 Hz design. The old one would
    // give about -4.9 dB here.
    EXPECT_NEAR (highPassGainDb (engine, 100.0), -3.01f, 0.27f);
}

TEST (AudioEngineLifecycle, DeviceWatchCallOutlivingTheEngineDoesNothing)
{
    auto engine = std::make_unique<AudioEngine>();
    engine->changeListenerCallback (&engine->deviceManager);   // no device open: a reopen is posted
    engine.reset();
    test::runMessageLoopFor (100);   // the posted call finds the engine gone
    // Reaching this point is the result: a posted call that used the destroyed engine would fail
    // by crashing, not by a wrong value.
    SUCCEED();
}

TEST (AudioEngineLifecycle, DeviceWatchReopensTheDefaultOutputWhenTheDeviceCloses)
{
    TWH_REQUIRE_JACK();
    auto engine = std::make_unique<AudioEngine>();
    auto& devices = engine->deviceManager;
    ASSERT_EQ (test::openJackSystemOutput (devices, 48000.0, 512), "");
    // The source is set before the player joins the device, so that joining the open device
    // prepares the engine. That is why rate and block size can be checked without running the
    // message loop.
    engine->sourcePlayer.setSource (engine.get());
    devices.addAudioCallback (&engine->sourcePlayer);
    devices.addChangeListener (engine.get());   // as the audio start does

    EXPECT_EQ (engine->sampleRate.load(), 48000.0);
    EXPECT_EQ (engine->getPreparedBlockSize(), 512);

    devices.closeAudioDevice();
    ASSERT_EQ (devices.getCurrentAudioDevice(), nullptr);
    // The notice of the closed device arrives as a message, so the reopening can happen only while
    // the loop runs; 5 s is the longest wait.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return devices.getCurrentAudioDevice() != nullptr; }, 5000));
    EXPECT_EQ (devices.getCurrentAudioDevice()->getName(), "system");
    // Compared with the size the reopened device really has, since it need not be the 512 asked
    // for at first.
    EXPECT_EQ (engine->getPreparedBlockSize(), devices.getCurrentAudioDevice()->getCurrentBufferSizeSamples());
}
