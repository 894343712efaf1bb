// The engine's main-device start: which device type, and the stored device where
// it is usable. What is stored comes from the application, which keeps the
// settings file, so the engine never reads or writes settings.

#include "engine/AudioEngine.h"

namespace
{
constexpr const char* jackTypeName = "JACK";

// The framework's default output device at its own rate and block size, two
// outputs, no input.
juce::AudioDeviceManager::AudioDeviceSetup defaultSetup()
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = {};
    setup.inputDeviceName = {};
    setup.sampleRate = 0.0;
    setup.bufferSize = 0;
    setup.outputChannels.clear();
    setup.outputChannels.setRange (0, 2, true);
    setup.useDefaultOutputChannels = true;
    setup.inputChannels.clear();
    setup.useDefaultInputChannels = false;
    return setup;
}

// Applies the stored values that are usable.
void applyStoredDevice (juce::AudioDeviceManager::AudioDeviceSetup& setup, const StoredAudioDevice& stored)
{
    if (stored.outputName.isNotEmpty())
        setup.outputDeviceName = stored.outputName;
    if (stored.sampleRate > 0.0)
        setup.sampleRate = stored.sampleRate;
    if (stored.bufferSize > 0)
        setup.bufferSize = stored.bufferSize;
}

bool hasDevices (juce::AudioIODeviceType& type)
{
    return ! type.getDeviceNames (false).isEmpty() || ! type.getDeviceNames (true).isEmpty();
}

// The stored type when this system has it; otherwise JACK while a server runs,
// so a performer on JACK or PipeWire stays there; otherwise the framework's choice
// (empty). A JACK server that did not answer its scan in time is passed over,
// stored or not: the performer gets ALSA rather than a window that waits.
juce::String chooseDeviceType (BoundedDeviceManager& devices, const juce::String& storedType)
{
    const auto& types = devices.getAvailableDeviceTypes();   // scans every type once
    const auto jackAnswered = devices.getJackProblem().isEmpty();
    juce::AudioIODeviceType* jack = nullptr;
    for (auto* type : types)
    {
        const auto isJack = type->getTypeName() == jackTypeName;
        if (isJack && ! jackAnswered)
            continue;
        if (storedType.isNotEmpty() && type->getTypeName() == storedType)
            return storedType;
        if (isJack)
            jack = type;
    }
    return jack != nullptr && hasDevices (*jack) ? jackTypeName : juce::String();
}

// What a performer is told when the JACK server did not answer (empty when it did).
void reportJackProblem (BoundedDeviceManager& devices)
{
    const auto problem = devices.getJackProblem();
    if (problem.isNotEmpty())
        juce::Logger::writeToLog (problem + "; using ALSA");
}

void selectDeviceType (juce::AudioDeviceManager& devices, const juce::String& typeName)
{
    if (typeName.isEmpty() || devices.getCurrentAudioDeviceType() == typeName)
        return;
    // With no channels needed, neither step opens a device: the type is only chosen.
    devices.initialise (0, 0, nullptr, false, {}, nullptr);
    devices.setCurrentAudioDeviceType (typeName, false);
}
}   // namespace

void AudioEngine::startAudio (const StoredAudioDevice& stored)
{
    auto setup = defaultSetup();
    applyStoredDevice (setup, stored);
    const auto& storedType = stored.type;
    const auto chosenType = chooseDeviceType (deviceManager, storedType);
    reportJackProblem (deviceManager);
    if (storedType == jackTypeName && chosenType != storedType)
        setup.outputDeviceName = {};   // a JACK port's name means nothing to ALSA
    selectDeviceType (deviceManager, chosenType);

    // A type without devices falls back to the first one that has some. The error
    // text is of no use to a performer: no device simply means no sound.
    deviceManager.initialise (0, 2, nullptr, false, {}, &setup);

    sourcePlayer.setSource (this);
    deviceManager.addAudioCallback (&sourcePlayer);

    // The watch listens only from here on, and whatever the start announced is
    // delivered first: a stored device that failed stays closed instead of being
    // swapped for the default behind the performer's back.
    deviceManager.dispatchPendingMessages();
    deviceManager.addChangeListener (this);
}

std::optional<StoredAudioDevice> AudioEngine::openAudioDevice() const
{
    auto* device = deviceManager.getCurrentAudioDevice();
    if (device == nullptr)
        return std::nullopt;
    return StoredAudioDevice { device->getTypeName(), device->getName(), device->getCurrentSampleRate(),
                               device->getCurrentBufferSizeSamples() };
}
