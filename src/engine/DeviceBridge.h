#pragma once

#include "engine/BoundedDeviceManager.h"
#include "engine/DeviceRateConverter.h"
#include "engine/DeviceWatch.h"
#include "engine/SpscAudioFifo.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <limits>

// A second audio device beside the main one, and the FIFO that carries audio
// between the render and it: the cue output plays the render's frames on it,
// the input capture brings its frames to the render. Neither device is locked
// to the main one: the FIFO absorbs their drift, and `converter` turns one
// rate into the other when the device runs at another rate than the main.
//
// The owner is the device's callback; it holds the bridge after the storage
// its callback uses, so the device closes (here) before that storage goes.
// A device that goes away by itself (its JACK server stopped) is opened again
// once it is back, with the callback as it was (DeviceWatch).
//
// Thread contract
// - Message thread: deviceNames(), open(), detach(), prepare(), destruction.
// - The device's thread: deviceStarting(), and `converter` inside its callback.
// - FIFO ends: the render and the device's callback, each on its own side.
// - Any thread, lock-free: isRunning(), ratio(), fifo's counters.
class DeviceBridge
{
public:
    // Which way the audio goes: to the device (the render writes the FIFO) or
    // from it (the device's callback writes it).
    enum class Direction
    {
        toDevice,
        fromDevice
    };

    // The channel counts the device manager opens the default device with on
    // its first use (the framework opens one as it starts).
    struct FirstOpen
    {
        int inputs, outputs;
    };

    DeviceBridge (juce::AudioIODeviceCallback& callback, Direction direction, int numChannels, int fifoCapacityFrames,
                  int longestMainBlock = std::numeric_limits<int>::max());
    ~DeviceBridge();

    // The current device type's names of devices of this direction's kind.
    juce::StringArray deviceNames (FirstOpen firstOpen);
    // Opens the named device (this direction's channels 0 .. numChannels - 1
    // or its default outputs, the main rate, 512-frame blocks) and installs
    // the callback; false (and no callback) when it is not listed or cannot
    // be opened. The caller detaches a running callback first.
    bool open (const juce::String& name, FirstOpen firstOpen);
    // Takes the callback off the device; it stays open.
    void detach();

    // Records the main device's rate and block size (at most the longest main block).
    void prepare (double mainSampleRate, int mainBlockSize) noexcept;
    // The device's thread, before its first callback: its rate and block size;
    // the converter starts again and the FIFO empties.
    void deviceStarting (juce::AudioIODevice& device) noexcept;

    bool isRunning() const noexcept { return running.load(); }
    // Frames read per frame written across the bridge (main per device frame
    // to the device, device per main frame from it); 1 while a rate is unknown,
    // 0 when the two are too far apart to convert.
    double ratio() const noexcept;

    juce::AudioDeviceManager& getDeviceManager() noexcept { return deviceManager; }
    // The device went away by itself and is not back yet (message thread).
    bool isLost() const noexcept { return watch.isLost(); }

    // Storage first, so the device (declared after it) is closed before it goes.
    SpscAudioFifo fifo;
    DeviceRateConverter converter;   // the device's thread

private:
    void initialise (FirstOpen firstOpen);
    void updateBlockSizes() noexcept;

    juce::AudioIODeviceCallback& callback;
    const Direction direction;
    const int numChannels, longestMainBlock;
    std::atomic<double> mainRate { 0.0 }, deviceRate { 0.0 };
    std::atomic<int> mainBlock { 512 }, deviceBlock { 512 };
    std::atomic<bool> running { false };
    bool deviceManagerInitialised = false;   // message thread

    BoundedDeviceManager deviceManager;
    DeviceWatch watch { deviceManager };

    JUCE_DECLARE_NON_COPYABLE (DeviceBridge)
};
