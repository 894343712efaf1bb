#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

class BoundedJackDevice;

// The framework's JACK device type with every call that waits on the JACK
// server (a scan opens and closes a client; a device opens, activates,
// deactivates and closes one) run through JackWorker, so a stopped, busy or
// deadlocked server costs the caller the answer limit once instead of the
// program. A scan or open that is not answered in time reports
// JackWorker::notAnsweringMessage (getLastProblem()) and lists no devices;
// the next scan after the late call has finished lists the server again.
//
// Thread contract: message thread (as every device type), like the framework's.
class BoundedJackType final : public juce::AudioIODeviceType,
                              private juce::AudioIODeviceType::Listener
{
public:
    static constexpr const char* typeName = "JACK";

    // Null when this build has no JACK back end.
    static std::unique_ptr<BoundedJackType> create();
    ~BoundedJackType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    // Empty after a scan the server answered; otherwise why the list is empty.
    juce::String getLastProblem() const { return lastProblem; }

    // The framework's type inside, to make a device ahead with (BoundedJackDevice::openAhead).
    std::shared_ptr<juce::AudioIODeviceType> getFrameworkType() const { return inner; }

    // A device opened ahead, offered to the next createDevice() of its names on
    // the type whose framework type made it, which takes it instead of making
    // one: opening it then waits on no server. Message thread.
    static void offer (std::unique_ptr<BoundedJackDevice> device);
    // The device still offered, nobody having taken it (null when taken).
    static std::unique_ptr<BoundedJackDevice> withdrawOffer();

private:
    explicit BoundedJackType (std::shared_ptr<juce::AudioIODeviceType> framework);
    void audioDeviceListChanged() override;

    std::shared_ptr<juce::AudioIODeviceType> inner;   // shared with late jobs on the worker
    juce::StringArray inputNames, outputNames;
    juce::String lastProblem;

    JUCE_DECLARE_NON_COPYABLE (BoundedJackType)
};
