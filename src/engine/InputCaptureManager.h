#pragma once

#include "engine/DeviceBridge.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

// Brings the microphone and the two stereo line inputs in from a capture
// device. The device's callback pushes up to eight input channels into a FIFO,
// converted to the main rate when the device runs at another rate; the engine
// pops one block of it per render block and reads its channels from that block.
// Late or early blocks become counted silence or dropped frames, never a block
// read twice.
//
// Thread contract
// - Message thread: getAvailableDevices(), open(), stop(), prepare(), destruction.
// - Main device thread: popBlock(), then readStereo() / readChannel() on that block.
// - Capture device thread: the device callbacks.
// - Any thread, lock-free: isRunning(), getNumActiveInputChannels(), getFifo()'s counters.
class InputCaptureManager : public juce::AudioIODeviceCallback
{
public:
    static constexpr int numChannels = 8;
    // Frames that may wait between the capture device and the engine.
    static constexpr int fifoCapacityFrames = 32768;
    // The longest block the engine pops at once (its render pieces are never longer).
    static constexpr int maxBlockFrames = 8192;

    InputCaptureManager();
    ~InputCaptureManager() override;

    std::function<void (bool)> onStateChanged;
    std::function<void()> onAccessDenied;   // raised where a platform refuses microphone access
    juce::String deviceName;

    // Input device names of the current device type; the first use opens no channels.
    juce::StringArray getAvailableDevices();
    // Opens the named input device (eight input channels, the main rate) and
    // captures from it; false (and no callback) when it cannot be opened.
    bool open (const juce::String& name);
    void stop();

    // Records the main device's rate (requested from the capture device at its
    // next open) and block size; never touches the audio storage.
    void prepare (double mainSampleRate, int mainBlockSize) noexcept;

    bool isRunning() const noexcept { return bridge.isRunning(); }
    // Input channels of the running device that deliver audio; 0 while none
    // runs. On JACK only the program's input ports that something is connected
    // to deliver.
    int getNumActiveInputChannels() const noexcept { return activeInputChannels.load(); }
    // Input channels the running device has (at most eight), delivering or
    // not; 0 while none runs.
    int getNumInputChannels() const noexcept { return deviceInputChannels.load(); }
    // Whether input `channel` of the running device delivers audio (on JACK:
    // its port is connected). A channel that does not deliver reads silence.
    bool isInputConnected (int channel) const noexcept
    {
        return channel >= 0 && channel < numChannels && (connectedInputs.load() & (1u << channel)) != 0;
    }

    // Main device thread: takes the next numFrames of capture (at most
    // maxBlockFrames) as this block. False when it carried no audio at all.
    bool popBlock (int numFrames) noexcept;
    // Main device thread: copy this block's first n frames; frames the block did
    // not carry are silence. False (destination untouched) when the block has no
    // audio or n is not positive; readChannel zeroes dest and returns false for a
    // channel index outside 0..7.
    bool readStereo (float* left, float* right, int n) const noexcept;
    bool readChannel (int channel, float* dest, int n) const noexcept;

    const SpscAudioFifo& getFifo() const noexcept { return bridge.fifo; }
    juce::AudioDeviceManager& getDeviceManager() noexcept { return bridge.getDeviceManager(); }

    // Capture device thread.
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;

private:
    void removeCallback();
    void pushCapture (const float* const* inputs, int numFrames) noexcept;
    void pushConverted (const float* const* inputs, int numFrames, double ratio) noexcept;

    // Storage first, so the device (closed by the bridge, declared after it) stops before it goes.
    juce::AudioBuffer<float> block;         // main device thread: this render block's frames
    int blockFrames = 0;                    // main device thread
    bool blockHasAudio = false;             // main device thread
    juce::AudioBuffer<float> deviceInput;   // capture thread: device frames waiting for conversion
    juce::AudioBuffer<float> converted;     // capture thread: the same at the main rate
    int carriedFrames = 0;                  // capture thread: device frames kept for the next block

    std::atomic<int> activeInputChannels { 0 };
    std::atomic<int> deviceInputChannels { 0 };
    std::atomic<juce::uint32> connectedInputs { 0 };   // bit c: channel c delivers

    DeviceBridge bridge { *this, DeviceBridge::Direction::fromDevice, numChannels, fifoCapacityFrames, maxBlockFrames };

    JUCE_DECLARE_NON_COPYABLE (InputCaptureManager)
};
