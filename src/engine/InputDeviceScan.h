#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

// Learns which capture devices a device type offers, and how many channels one
// of them has, on a thread of its own: listing devices opens each sound card's
// driver, and on JACK a client is made and closed for the list and again for
// the count, so asked on the message thread a drawer's first open would wait
// for them. The scan runs ahead (at start-up); whoever shows the devices takes
// what it has and hears when it ends.
//
// Message thread: everything here, onEnded included. The devices' own calls run
// on the scan's thread, one scan at a time; a scan still running when its
// owner goes finishes there and its answer is dropped.
class InputDeviceScan
{
public:
    // What the scan asks the devices. Called on the scan's thread only.
    struct Devices
    {
        virtual ~Devices() = default;
        // The capture devices of `typeName`, and which of them is its default.
        virtual juce::StringArray inputNames (const juce::String& typeName, int& defaultIndex) = 0;
        // The input channels `name` has, without capturing from it; -1 when it
        // cannot tell without opening the device.
        virtual int inputChannels (const juce::String& typeName, const juce::String& name) = 0;
    };

    struct Found
    {
        juce::String typeName;
        juce::StringArray names;
        int defaultIndex = 0;
        // The device whose channels were counted (the preferred one when
        // listed, else the default) and its count; -1: unknown.
        juce::String countedName;
        int channels = -1;
    };

    // `devices` null: the framework's device types (JACK through BoundedJackType).
    explicit InputDeviceScan (std::unique_ptr<Devices> devices = nullptr);
    ~InputDeviceScan();

    // Scans `typeName` unless a scan runs or one of that type has ended;
    // `preferredName` is the device to count when it is listed.
    void start (const juce::String& typeName, const juce::String& preferredName);
    bool isRunning() const noexcept { return running; }
    bool hasEnded() const noexcept { return ended; }
    const Found& found() const noexcept { return result; }

    // Called once each scan ends.
    std::function<void()> onEnded;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    bool running = false, ended = false;
    Found result;

    JUCE_DECLARE_NON_COPYABLE (InputDeviceScan)
};
