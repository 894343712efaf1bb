#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>

namespace test
{
// Counts the frames a device runs: its own clock, whatever the wall clock says.
// Added to a device manager beside the callbacks under test.
struct FrameCounter final : juce::AudioIODeviceCallback
{
    std::atomic<std::uint64_t> frames { 0 };

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int n,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        frames += static_cast<std::uint64_t> (n);
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};
}   // namespace test
