/*
 * Asks the devices on a launched thread, first for the names and then for one channel count, and
 * posts the answer to the message thread, where it replaces the last result. The job shares
 * ownership of the devices, so it can outlast the scan object. The alive flag, held weakly by the
 * job, tells the posted answer whether that object is still there to receive it.
 */
#include "engine/InputDeviceScan.h"

#include "engine/BoundedJackType.h"
#include "engine/InputCaptureManager.h"

#include <mutex>

namespace
{
std::unique_ptr<juce::AudioIODeviceType> typeNamed (const juce::String& typeName)
{
    if (typeName == BoundedJackType::typeName)
        return BoundedJackType::create();
#if JUCE_ALSA
    if (typeName == "ALSA")
        return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
#endif
    return nullptr;
}

// The device types themselves, kept between the list and the count.
class FrameworkDevices final : public InputDeviceScan::Devices
{
public:
    juce::StringArray inputNames (const juce::String& typeName, int& defaultIndex) override
    {
        // Kept for inputChannels(), which answers from this type's list: the names have to be
        // asked for first.
        type = typeNamed (typeName);
        if (type == nullptr)
            return {};
        type->scanForDevices();
        defaultIndex = type->getDefaultDeviceIndex (true);
        return type->getDeviceNames (true);
    }

    // Only a JACK client tells its ports without being opened for capture;
    // opening a sound card to ask could take it from whoever holds it.
    int inputChannels (const juce::String& typeName, const juce::String& name) override
    {
        if (type == nullptr || typeName != BoundedJackType::typeName || ! type->getDeviceNames (true).contains (name))
            return -1;
        const std::unique_ptr<juce::AudioIODevice> probe (type->createDevice ({}, name));
        return probe != nullptr ? juce::jmin (InputCaptureManager::numChannels, probe->getInputChannelNames().size()) : -1;
    }

private:
    std::unique_ptr<juce::AudioIODeviceType> type;
};
}   // namespace

// Lives as long as the longer of the owner and a scan running on its thread.
struct InputDeviceScan::Shared
{
    std::mutex scanning;   // one scan at a time asks the devices
    std::unique_ptr<Devices> devices;
};

InputDeviceScan::InputDeviceScan (std::unique_ptr<Devices> devices) : shared (std::make_shared<Shared>())
{
    shared->devices = devices != nullptr ? std::move (devices) : std::make_unique<FrameworkDevices>();
}

InputDeviceScan::~InputDeviceScan() { *alive = false; }

void InputDeviceScan::start (const juce::String& typeName, const juce::String& preferredName)
{
    // A type that has ended is not scanned again, even for another preferred name; a different
    // type is.
    if (running || (ended && result.typeName == typeName))
        return;
    running = true;
    const std::weak_ptr<bool> owner = alive;
    auto scan = [this, owner, job = shared, typeName, preferredName] {
        Found found;
        {
            const std::lock_guard<std::mutex> hold (job->scanning);
            found.typeName = typeName;
            found.names = job->devices->inputNames (typeName, found.defaultIndex);
            // With names A and B, default 1 and an unlisted preference, B is counted. A default of
            // -1 counts A, and an empty list gives an empty name, which skips the count.
            found.countedName = found.names.contains (preferredName) ? preferredName
                                                                     : found.names[juce::jmax (0, found.defaultIndex)];
            if (found.countedName.isNotEmpty())
                found.channels = job->devices->inputChannels (typeName, found.countedName);
        }
        juce::MessageManager::callAsync ([this, owner, found = std::move (found)]() mutable {
            // The object may be gone by now, so the flag is checked before any member is touched.
            const auto stillHere = owner.lock();
            if (stillHere == nullptr || ! *stillHere)
                return;
            // The state is settled before onEnded, so its handler reads the new result and can
            // start another type.
            result = std::move (found);
            running = false;
            ended = true;
            if (onEnded)
                onEnded();
        });
    };
    // Without a thread no answer will come, so running is cleared to let a later start() try
    // again.
    if (! juce::Thread::launch (std::move (scan)))
        running = false;
}
