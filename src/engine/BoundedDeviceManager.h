#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The framework's device manager with its JACK type replaced by BoundedJackType,
// so no scan or open through it waits on a JACK server longer than the answer
// limit (see JackWorker). Every device manager of the program is one of these.
//
// Thread contract: as juce::AudioDeviceManager (message thread).
class BoundedDeviceManager : public juce::AudioDeviceManager
{
public:
    // Empty while the JACK server answered the last scan; otherwise why JACK
    // lists no devices (JackWorker::notAnsweringMessage).
    juce::String getJackProblem();

    // A device type of this name as every manager here makes it (JACK bounded),
    // not scanned yet, for scans of its own away from any manager; null when
    // this build has no type of that name.
    static std::unique_ptr<juce::AudioIODeviceType> createDeviceType (const juce::String& typeName);

protected:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};
