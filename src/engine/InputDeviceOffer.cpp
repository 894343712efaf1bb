#include "engine/InputDeviceOffer.h"

#include "engine/AudioEngine.h"
#include "engine/BoundedJackType.h"

#include <memory>

namespace
{
// Lists the devices of `typeName` from now on when that type has any. Never
// while capture runs: changing the type closes the device.
void followDeviceType (InputCaptureManager& capture, const juce::String& typeName)
{
    capture.getAvailableDevices();   // settles the manager on its first type
    auto& devices = capture.getDeviceManager();
    if (typeName.isEmpty() || capture.isRunning() || devices.getCurrentAudioDeviceType() == typeName)
        return;
    for (auto* type : devices.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != typeName)
            continue;
        type->scanForDevices();
        if (! type->getDeviceNames (true).isEmpty())
            devices.setCurrentAudioDeviceType (typeName, true);
        return;
    }
}

// The JACK type the manager lists from, or null when it lists another.
juce::AudioIODeviceType* jackType (InputCaptureManager& capture)
{
    auto* type = capture.getDeviceManager().getCurrentDeviceTypeObject();
    return type != nullptr && type->getTypeName() == BoundedJackType::typeName ? type : nullptr;
}
}   // namespace

void inputDeviceOffer::followMainType (AudioEngine& engine)
{
    followDeviceType (engine.inputCapture, engine.deviceManager.getCurrentAudioDeviceType());
}

juce::StringArray inputDeviceOffer::offer (AudioEngine& engine)
{
    const auto mainType = engine.deviceManager.getCurrentAudioDeviceType();
    followMainType (engine);
    const auto names = engine.inputCapture.getAvailableDevices();
    auto* jack = jackType (engine.inputCapture);
    if (mainType != BoundedJackType::typeName || jack == nullptr || names.contains (engine.inputDeviceName))
        return names;
    // The server's own capture ports register first, so its default client is theirs.
    if (const auto serverPorts = names[juce::jmax (0, jack->getDefaultDeviceIndex (true))]; serverPorts.isNotEmpty())
        engine.inputDeviceName = serverPorts;
    return names;
}

int inputDeviceOffer::countInputChannels (InputCaptureManager& capture, const juce::String& name)
{
    if (name.isEmpty())
        return -1;
    auto& devices = capture.getDeviceManager();
    if (capture.isRunning() && devices.getAudioDeviceSetup().inputDeviceName == name)
        return capture.getNumInputChannels();
    capture.getAvailableDevices();
    auto* jack = jackType (capture);
    if (jack == nullptr || ! jack->getDeviceNames (true).contains (name))
        return -1;
    const std::unique_ptr<juce::AudioIODevice> probe (jack->createDevice ({}, name));
    return probe != nullptr ? juce::jmin (InputCaptureManager::numChannels, probe->getInputChannelNames().size()) : -1;
}
