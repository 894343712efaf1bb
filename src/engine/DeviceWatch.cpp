#include "engine/DeviceWatch.h"

#include "engine/BoundedDeviceManager.h"
#include "engine/BoundedJackDevice.h"
#include "engine/BoundedJackType.h"

#include <atomic>
#include <mutex>

namespace
{
// The longest a server that is back waits to be found. A scan of a server still
// gone fails at once, so scanning costs next to nothing meanwhile.
constexpr int scanIntervalMs = 250;

// Whether `type` lists the set-up's devices now (each name it has, of its kind).
bool listsDevices (juce::AudioIODeviceType& type, const juce::String& output, const juce::String& input)
{
    type.scanForDevices();
    return (output.isNotEmpty() || input.isNotEmpty()) && (output.isEmpty() || type.getDeviceNames (false).contains (output))
           && (input.isEmpty() || type.getDeviceNames (true).contains (input));
}
}   // namespace

// One run of scans for a lost device; the watch cancels it once the loss ends.
struct DeviceWatch::Scan
{
    std::atomic<bool> cancelled { false };
    juce::WaitableEvent wake;

    // The device opened ahead once listed, for the message thread to take.
    std::unique_ptr<BoundedJackDevice> takeAhead()
    {
        const std::lock_guard<std::mutex> hold (lock);
        return std::move (ahead);
    }
    void keepAhead (std::unique_ptr<BoundedJackDevice> device)
    {
        const std::lock_guard<std::mutex> hold (lock);
        ahead = std::move (device);
    }

private:
    std::mutex lock;
    std::unique_ptr<BoundedJackDevice> ahead;
};

DeviceWatch::DeviceWatch (juce::AudioDeviceManager& manager) : devices (manager)
{
    devices.addChangeListener (this);
}

DeviceWatch::~DeviceWatch()
{
    devices.removeChangeListener (this);
    cancelScan();
}

juce::String DeviceWatch::getLostDeviceName() const
{
    if (! lost)
        return {};
    return lostSetup.outputDeviceName.isNotEmpty() ? lostSetup.outputDeviceName : lostSetup.inputDeviceName;
}

//==============================================================================
// Every start and stop of the manager's device is announced; what the device is
// by the time the announcement arrives says what happened.
void DeviceWatch::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* device = devices.getCurrentAudioDevice();
    if (device != nullptr && device->isPlaying())
    {
        runningDevice = device;
        if (lost)
            deviceBack();
        return;
    }
    // Still current yet stopped, and nobody closed it: the manager only ever
    // leaves a device current while it runs (or before a first open without
    // channels, which never ran).
    if (device != nullptr && device == runningDevice && ! lost)
        deviceGone (*device);
}

void DeviceWatch::deviceGone (juce::AudioIODevice& device)
{
    lost = true;
    lostType = device.getTypeName();
    lostSetup = devices.getAudioDeviceSetup();
    runningDevice = nullptr;
    auto* jack = dynamic_cast<BoundedJackType*> (devices.getCurrentDeviceTypeObject());
    aheadType = jack != nullptr ? jack->getFrameworkType() : nullptr;
    // Nothing of it works any more; closed, it is no longer the manager's device
    // (nor stored as the open one), and the manager keeps the set-up for the reopen.
    devices.closeAudioDevice();
    lostTypeScanner = BoundedDeviceManager::createDeviceType (lostType);
    scanUntilListed();
    if (onLost)
        onLost();
}

void DeviceWatch::deviceBack()
{
    lost = false;
    lostType.clear();
    lostSetup = {};
    cancelScan();
    lostTypeScanner.reset();
    aheadType.reset();
    if (onBack)
        onBack();
}

//==============================================================================
void DeviceWatch::scanUntilListed()
{
    if (lostTypeScanner == nullptr)
        return;   // a type this build cannot make again: only a choice in the audio settings ends the loss
    cancelScan();
    scan = std::make_shared<Scan>();
    scanThread.post ([run = scan, type = lostTypeScanner, ahead = aheadType, setup = lostSetup, watch = self] {
        while (! run->cancelled.load())
        {
            if (listsDevices (*type, setup.outputDeviceName, setup.inputDeviceName))
            {
                // The channels it had: those the manager asks for when it opens it again.
                if (ahead != nullptr)
                {
                    auto device = BoundedJackDevice::openAhead (ahead, setup.outputDeviceName, setup.inputDeviceName,
                                                                setup.inputChannels, setup.outputChannels);
                    if (run->cancelled.load())
                        return;   // closed here, not on the message thread
                    run->keepAhead (std::move (device));
                }
                juce::MessageManager::callAsync ([watch, run] {
                    if (watch != nullptr && ! run->cancelled.load())
                        watch->reopen (*run);
                });
                return;
            }
            run->wake.wait (scanIntervalMs);
        }
    });
}

void DeviceWatch::cancelScan()
{
    if (scan == nullptr)
        return;
    scan->cancelled = true;
    scan->wake.signal();
    scan.reset();
}

// The scan found the device listed again: it opens with the set-up it had. A
// server that has only just come back may still refuse it; the scans go on.
void DeviceWatch::reopen (Scan& run)
{
    if (! lost)
        return;
    if (devices.getCurrentAudioDevice() == nullptr)
    {
        BoundedJackType::offer (run.takeAhead());
        const auto setup = lostSetup;   // the manager must not be handed its own set-up
        devices.setAudioDeviceSetup (setup, true);
        BoundedJackType::withdrawOffer();   // not taken (it opened another way): closed
    }
    auto* device = devices.getCurrentAudioDevice();
    if (device != nullptr && device->isPlaying())
    {
        runningDevice = device;
        deviceBack();
        return;
    }
    scanUntilListed();
}
