/*
 * Scans for JACK devices on the worker and answers name and index queries from the copies the last
 * answered scan left here, so those queries wait on nothing. Creating a device checks the names
 * against these copies, then takes a matching device opened ahead or has a new one made on the
 * worker. Port changes the framework's type reports are passed on to this type's own listeners.
 */
#include "engine/BoundedJackType.h"

#include "engine/BoundedJackDevice.h"
#include "engine/JackWorker.h"

namespace
{
struct ScanResult
{
    juce::StringArray inputs, outputs;
};

// One slot for the whole program: a new offer deletes the device still in it, and moving the
// pointer out leaves it null.
std::unique_ptr<BoundedJackDevice>& offered()   // message thread
{
    static std::unique_ptr<BoundedJackDevice> device;
    return device;
}
}   // namespace

void BoundedJackType::offer (std::unique_ptr<BoundedJackDevice> device) { offered() = std::move (device); }

std::unique_ptr<BoundedJackDevice> BoundedJackType::withdrawOffer() { return std::move (offered()); }

std::unique_ptr<BoundedJackType> BoundedJackType::create()
{
    std::shared_ptr<juce::AudioIODeviceType> framework (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (framework == nullptr)
        return nullptr;
    return std::unique_ptr<BoundedJackType> (new BoundedJackType (std::move (framework)));
}

BoundedJackType::BoundedJackType (std::shared_ptr<juce::AudioIODeviceType> framework)
    : juce::AudioIODeviceType (typeName), inner (std::move (framework))
{
    inner->addListener (this);
}

BoundedJackType::~BoundedJackType()
{
    // Late jobs on the worker may keep the framework's type alive after this object, so it must
    // not go on holding a pointer to it.
    inner->removeListener (this);
}

void BoundedJackType::scanForDevices()
{
    inputNames.clear();
    outputNames.clear();
    lastProblem = JackWorker::notAnsweringMessage;

    // The job holds shared copies and never this object: if the wait ends first, it can still
    // finish and write its result safely after the caller has moved on.
    auto result = std::make_shared<ScanResult>();
    const auto answered = JackWorker::runWithin ([type = inner, result] {
        JackWorker::prepareLibrary();
        if (BoundedJackDevice::anyOutlivingItsServer())
            return;   // the scan's client would free theirs under them (BoundedJackDevice)
        type->scanForDevices();
        result->inputs = type->getDeviceNames (true);
        result->outputs = type->getDeviceNames (false);
    });
    if (! answered)
        return;
    // Read only after an answer, as an unanswered job may still be writing the result.
    inputNames = result->inputs;
    outputNames = result->outputs;
    lastProblem.clear();
}

juce::StringArray BoundedJackType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? inputNames : outputNames;
}

int BoundedJackType::getDefaultDeviceIndex (bool) const { return 0; }

int BoundedJackType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    if (auto* jack = dynamic_cast<BoundedJackDevice*> (device))
        return asInput ? inputNames.indexOf (jack->inputName) : outputNames.indexOf (jack->outputName);
    return -1;
}

juce::AudioIODevice* BoundedJackType::createDevice (const juce::String& outputDeviceName,
                                                    const juce::String& inputDeviceName)
{
    // One known name is enough, so a device with only an output or only an input can be made.
    if (! inputNames.contains (inputDeviceName) && ! outputNames.contains (outputDeviceName))
        return nullptr;
    // An offer that does not match stays in its slot for a later call.
    if (auto& ahead = offered(); ahead != nullptr && ahead->madeBy (*inner) && ahead->outputName == outputDeviceName
                                 && ahead->inputName == inputDeviceName)
        return ahead.release();
    auto device = BoundedJackDevice::create (inner, outputDeviceName, inputDeviceName);
    if (device == nullptr && ! JackWorker::isAnswering())
        lastProblem = JackWorker::notAnsweringMessage;
    return device.release();
}

void BoundedJackType::audioDeviceListChanged()
{
    callDeviceChangeListeners();
}
