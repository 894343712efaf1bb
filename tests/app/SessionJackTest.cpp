// A session saved and loaded while the engine plays on the JACK dummy server's
// "system" output: the device keeps calling, and what was saved comes back.

#include "app/SessionDocument.h"

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Counts the device's callbacks after the engine's own.
struct CallbackCounter final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        // Each call adds one, so a rising count is the proof that the device still runs.
        ++callbacks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    // Written on the audio thread and read by the polling in the test, so it has to be atomic.
    std::atomic<int> callbacks { 0 };
};
}   // namespace

TEST (SessionJack, SaveAndLoadWhileTheDevicePlays)
{
    TWH_REQUIRE_JACK();
    AudioEngine engine;
    const auto error = test::openJackSystemOutput (engine.deviceManager, 48000.0, 512);
    ASSERT_TRUE (error.empty()) << error;
    // The source goes in before the player joins the device, so the first callback can already
    // pull audio from the engine.
    engine.sourcePlayer.setSource (&engine);
    engine.deviceManager.addAudioCallback (&engine.sourcePlayer);
    CallbackCounter counter;
    engine.deviceManager.addAudioCallback (&counter);
    // The target is relative to the count at the time of the call, so each use proves fresh
    // activity: with 57 callbacks counted, callbacksAfter (10) waits for 67.
    const auto callbacksAfter = [&counter] (int more) {
        const auto target = counter.callbacks.load() + more;
        return test::runMessageLoopUntil ([&] { return counter.callbacks.load() >= target; }, 30000);
    };
    ASSERT_TRUE (callbacksAfter (10));

    engine.masterGain = 0.6f;
    engine.siren.pitch = 440.0f;
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("live.twh");
    ASSERT_TRUE (saveSession (engine, file));
    // Both values move away from what was saved; otherwise the checks after the load would pass
    // even if it restored nothing.
    engine.masterGain = 0.2f;
    engine.siren.pitch = 900.0f;
    ASSERT_TRUE (callbacksAfter (10));

    ASSERT_TRUE (loadSession (engine, file));
    EXPECT_FLOAT_EQ (0.6f, engine.masterGain.load());
    EXPECT_FLOAT_EQ (440.0f, engine.siren.pitch.load());
    EXPECT_TRUE (callbacksAfter (10));

    // The counter is declared after the engine and so is destroyed first; it must leave the device
    // manager before that, or the device would call into a dead object.
    engine.deviceManager.removeAudioCallback (&counter);
    engine.deviceManager.removeAudioCallback (&engine.sourcePlayer);
    engine.sourcePlayer.setSource (nullptr);
    engine.deviceManager.closeAudioDevice();
}
