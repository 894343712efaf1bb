#include "engine/BoundedJackDevice.h"

#include "engine/JackWorker.h"

#include <map>
#include <mutex>
#include <utility>

namespace
{
// A closed framework device on its way out. Deleting it closes its libjack
// client, which waits on the server, so the worker deletes it; but never while
// the message thread delivers one of the device's own updates (it posts one
// whenever its ports connect or disconnect, the last ones during its close, and
// the update reads the device). So a device is retired through the message
// queue: its message arrives behind every update the device posted, none of
// which can then still be delivered, and from there the device goes back to the
// worker to be deleted. Whichever thread lets go of it last deletes it rightly:
// the message thread hands it to the worker (waiting for it like any close);
// the worker itself, when the message queue refused it (the program is
// ending), deletes it at once, as no update can be delivered any more.
class RetiringDevice
{
public:
    explicit RetiringDevice (std::shared_ptr<juce::AudioIODevice> closed) : device (std::move (closed)) {}
    ~RetiringDevice()
    {
        if (JackWorker::isWorkerThread())
            device.reset();
        else
            JackWorker::finishWithin ([last = std::move (device)]() mutable { last.reset(); });
    }

private:
    std::shared_ptr<juce::AudioIODevice> device;
    JUCE_DECLARE_NON_COPYABLE (RetiringDevice)
};

// On the worker, once the device is closed.
void retire (std::shared_ptr<juce::AudioIODevice> closed)
{
    auto retiring = std::make_shared<RetiringDevice> (std::move (closed));
    juce::MessageManager::callAsync ([retiring]() mutable { retiring.reset(); });
}

// Every framework device alive, and whether this program opened it and has not
// closed it since: one found closed all the same was closed by its server going
// away (the framework's shutdown callback closes it).
class LiveDevices
{
public:
    void add (const juce::AudioIODevice* device)
    {
        const std::lock_guard<std::mutex> hold (lock);
        live[device] = false;
    }
    void remove (const juce::AudioIODevice* device)
    {
        const std::lock_guard<std::mutex> hold (lock);
        live.erase (device);
    }
    void setOpenedHere (const juce::AudioIODevice* device, bool opened)
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (auto found = live.find (device); found != live.end())
            found->second = opened;
    }
    bool anyOutlivingItsServer()
    {
        const std::lock_guard<std::mutex> hold (lock);
        for (const auto& [device, openedHere] : live)
            if (openedHere && ! const_cast<juce::AudioIODevice*> (device)->isOpen())
                return true;
        return false;
    }

private:
    std::mutex lock;
    std::map<const juce::AudioIODevice*, bool> live;
};

LiveDevices& liveDevices()
{
    static LiveDevices devices;
    return devices;
}

// On the worker: closes the device, noting a close of our own (one whose
// server already closed it stays counted until it is deleted).
void closeHere (juce::AudioIODevice& device)
{
    if (device.isOpen())
        liveDevices().setOpenedHere (&device, false);
    device.close();
}
}   // namespace

bool BoundedJackDevice::anyOutlivingItsServer() { return liveDevices().anyOutlivingItsServer(); }

std::unique_ptr<BoundedJackDevice> BoundedJackDevice::create (std::shared_ptr<juce::AudioIODeviceType> type,
                                                              const juce::String& outputName,
                                                              const juce::String& inputName)
{
    // Made on the worker and kept by whoever holds it last: this caller, or the
    // late job that closes the client once the server answers (a device never
    // opened posts no updates, so the worker may delete it straight away).
    auto made = std::make_shared<std::shared_ptr<juce::AudioIODevice>>();
    const auto answered = JackWorker::runWithin ([type, made, outputName, inputName] {
        if (anyOutlivingItsServer())
            return;
        // The device calls back into its type when ports change: the type stays while it lives.
        if (auto* device = type->createDevice (outputName, inputName))
        {
            liveDevices().add (device);
            *made = std::shared_ptr<juce::AudioIODevice> (device, [type] (juce::AudioIODevice* d) {
                liveDevices().remove (d);
                delete d;
            });
        }
    });
    if (! answered || *made == nullptr)
        return nullptr;
    return std::unique_ptr<BoundedJackDevice> (new BoundedJackDevice (std::move (*made), *type, outputName, inputName));
}

std::unique_ptr<BoundedJackDevice> BoundedJackDevice::openAhead (std::shared_ptr<juce::AudioIODeviceType> type,
                                                                 const juce::String& outputName,
                                                                 const juce::String& inputName,
                                                                 const juce::BigInteger& inputChannels,
                                                                 const juce::BigInteger& outputChannels)
{
    auto device = create (std::move (type), outputName, inputName);
    // A JACK device runs at the server's rate and block size whatever it is asked for.
    if (device == nullptr || device->open (inputChannels, outputChannels, 0.0, 0).isNotEmpty())
        return nullptr;
    device->openedAhead = true;
    device->aheadInputs = inputChannels;
    device->aheadOutputs = outputChannels;
    return device;
}

BoundedJackDevice::BoundedJackDevice (std::shared_ptr<juce::AudioIODevice> frameworkDevice,
                                      const juce::AudioIODeviceType& type, const juce::String& outName,
                                      const juce::String& inName)
    : juce::AudioIODevice (outName.isEmpty() ? inName : outName, "JACK"),
      inputName (inName),
      outputName (outName),
      inner (std::move (frameworkDevice)),
      framework (&type)
{
}

BoundedJackDevice::~BoundedJackDevice()
{
    if (usable())
        inner->stop();
    // Closing waits on the server: the worker closes, after whatever it still
    // does for this device, and then retires it.
    JackWorker::finishWithin ([device = std::move (inner)]() mutable {
        closeHere (*device);
        retire (std::move (device));
    });
}

//==============================================================================
juce::String BoundedJackDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                      double sampleRate, int bufferSizeSamples)
{
    if (! usable())
        return lastError = JackWorker::notAnsweringMessage;
    // Opened ahead as asked now: nothing to wait for.
    if (std::exchange (openedAhead, false) && inputChannels == aheadInputs && outputChannels == aheadOutputs && inner->isOpen())
        return lastError = {};
    auto error = std::make_shared<juce::String>();
    const auto answered = JackWorker::runWithin ([device = inner, error, inputChannels, outputChannels, sampleRate,
                                                  bufferSizeSamples] {
        *error = device->open (inputChannels, outputChannels, sampleRate, bufferSizeSamples);
        liveDevices().setOpenedHere (device.get(), device->isOpen());
    });
    givenUp = ! answered;
    return lastError = answered ? *error : juce::String (JackWorker::notAnsweringMessage);
}

void BoundedJackDevice::close()
{
    openedAhead = false;
    if (! usable())
        return;
    inner->stop();
    givenUp = ! JackWorker::runWithin ([device = inner] { closeHere (*device); });
}

void BoundedJackDevice::start (juce::AudioIODeviceCallback* callback)
{
    if (usable())
        inner->start (callback);
}

void BoundedJackDevice::stop()
{
    if (usable())
        inner->stop();
}

//==============================================================================
// Reading the state: the framework's device answers these from its own members
// and JACK's shared memory, without asking the server.
juce::StringArray BoundedJackDevice::getOutputChannelNames() { return usable() ? inner->getOutputChannelNames() : juce::StringArray(); }
juce::StringArray BoundedJackDevice::getInputChannelNames() { return usable() ? inner->getInputChannelNames() : juce::StringArray(); }
juce::Array<double> BoundedJackDevice::getAvailableSampleRates() { return usable() ? inner->getAvailableSampleRates() : juce::Array<double>(); }
juce::Array<int> BoundedJackDevice::getAvailableBufferSizes() { return usable() ? inner->getAvailableBufferSizes() : juce::Array<int>(); }
int BoundedJackDevice::getDefaultBufferSize() { return usable() ? inner->getDefaultBufferSize() : 0; }
bool BoundedJackDevice::isOpen() { return usable() && inner->isOpen(); }
bool BoundedJackDevice::isPlaying() { return usable() && inner->isPlaying(); }
juce::String BoundedJackDevice::getLastError() { return lastError; }
int BoundedJackDevice::getCurrentBufferSizeSamples() { return usable() ? inner->getCurrentBufferSizeSamples() : 0; }
double BoundedJackDevice::getCurrentSampleRate() { return usable() ? inner->getCurrentSampleRate() : 0.0; }
int BoundedJackDevice::getCurrentBitDepth() { return usable() ? inner->getCurrentBitDepth() : 0; }
juce::BigInteger BoundedJackDevice::getActiveOutputChannels() const { return usable() ? inner->getActiveOutputChannels() : juce::BigInteger(); }
juce::BigInteger BoundedJackDevice::getActiveInputChannels() const { return usable() ? inner->getActiveInputChannels() : juce::BigInteger(); }
int BoundedJackDevice::getOutputLatencyInSamples() { return usable() ? inner->getOutputLatencyInSamples() : 0; }
int BoundedJackDevice::getInputLatencyInSamples() { return usable() ? inner->getInputLatencyInSamples() : 0; }
int BoundedJackDevice::getXRunCount() const noexcept { return usable() ? inner->getXRunCount() : 0; }
