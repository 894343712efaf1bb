// The services ./test.sh starts must be usable the way device tests use them.

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Outputs silence and counts the blocks it was asked for. The device calls it on its audio thread
// while the test polls the count from its own, hence the atomic.
struct CountingCallback final : juce::AudioIODeviceCallback
{
    std::atomic<int> blocks { 0 };

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        // The buffers may hold old data on entry, so they are cleared here, and a channel pointer
        // can be null.
        for (int ch = 0; ch < numOutputs; ++ch)
            if (outputs[ch] != nullptr)
                juce::FloatVectorOperations::clear (outputs[ch], numSamples);
        ++blocks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};
}   // namespace

// The setup names no rate or block size, so the 48000 and 512 expected below are what the server
// itself runs at.
TEST (TestServices, JackDummyServerRunsCallbacksAt48kHz)
{
    TWH_REQUIRE_JACK();

    juce::AudioDeviceManager devices;
    devices.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "system";
    setup.outputChannels.setRange (0, 2, true);
    ASSERT_EQ (devices.initialise (0, 2, nullptr, false, "system", &setup), juce::String());
    auto* device = devices.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 512);

    CountingCallback callback;
    devices.addAudioCallback (&callback);
    // Ten blocks of 512 frames at 48 kHz last about 107 ms; the 5000 ms is only a ceiling for a
    // busy machine.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return callback.blocks.load() >= 10; }, 5000));
    // `callback` is destroyed before `devices`, so it must be unregistered first or the audio
    // thread could call a dead object.
    devices.removeAudioCallback (&callback);
    devices.closeAudioDevice();
}
