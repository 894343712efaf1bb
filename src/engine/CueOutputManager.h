#pragma once

#include "engine/DeviceBridge.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>

// Plays the cue bus on a second output device (the performer's headphones).
// The engine pushes its cue bus into a FIFO once per block; the cue device's
// own callback pulls from it, converting from the main rate when the device
// runs at another rate. Late or early blocks become counted silence or dropped
// frames, never a repeated block.
//
// Thread contract
// - Message thread: getAvailableDevices(), openDevice(), prepare(), destruction.
// - Main device thread: pushCue(), pushSilence(), isRunning().
// - Cue device thread: the device callbacks.
// - Any thread, lock-free: gain, isRunning(), getFifo()'s counters.
class CueOutputManager : public juce::AudioIODeviceCallback
{
public:
    // Frames that may wait between the engine and the cue device.
    static constexpr int fifoCapacityFrames = 32768;
    static constexpr int numChannels = 2;

    CueOutputManager();
    ~CueOutputManager() override;

    // Output device names of the current device type (initialises on first use).
    juce::StringArray getAvailableDevices();
    // Opens the named output device at the main rate and plays the cue on it;
    // false (and no callback) when it cannot be opened.
    bool openDevice (const juce::String& name);

    // Records the main device's rate and block size; never touches the audio
    // storage, so it is safe while either device runs.
    void prepare (double mainSampleRate, int mainBlockSize) noexcept;

    bool isRunning() const noexcept { return bridge.isRunning(); }

    // Main device thread, once per block while the cue device runs.
    void pushCue (const juce::AudioBuffer<float>& cueBus, int numFrames) noexcept;
    void pushSilence (int numFrames) noexcept;

    const SpscAudioFifo& getFifo() const noexcept { return bridge.fifo; }
    juce::AudioDeviceManager& getDeviceManager() noexcept { return bridge.getDeviceManager(); }

    // Level on the cue device, on top of the engine's cue volume; 0..1.
    std::atomic<float> gain { 0.8f };

    // Cue device thread.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    void renderCue (float* const* output, int numFrames) noexcept;
    void applyGain (float* const* output, int numFrames) noexcept;

    // Storage first, so the device (closed by the bridge, declared after it) stops before it goes.
    juce::AudioBuffer<float> staging;                         // main-rate frames on their way to the converter
    juce::LinearSmoothedValue<float> gainSmoother { 0.8f };   // cue device thread

    DeviceBridge bridge { *this, DeviceBridge::Direction::toDevice, numChannels, fifoCapacityFrames };

    JUCE_DECLARE_NON_COPYABLE (CueOutputManager)
};
