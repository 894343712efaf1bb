#pragma once

#include "engine/LatestJobThread.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

// Watches the device of one device manager for going away by itself, and opens
// it again once it is back.
//
// A JACK server that stops or is killed closes the framework's JACK device from
// its shutdown callback: the device stays the manager's current one, stopped, the
// manager announces the stop, and nothing ever opens it again (a new server gets
// no ports). The watch takes the device it last saw running, found stopped, as
// lost: it closes it, keeps its set-up and tells onLost. Then a thread of its own
// scans the lost device's type every few hundred milliseconds (a scan waits on
// the sound server, so never on the message thread) until the type lists the
// device again, and the message thread opens it with the set-up it had and tells
// onBack. A device opened meanwhile another way (a choice in the audio settings)
// ends the loss as well, and is told the same way. A JACK device is also made
// and opened ahead on that thread (BoundedJackDevice::openAhead), so the message
// thread's open only takes it as it is and waits on no server.
//
// Thread contract: message thread, construction to destruction. onLost and onBack
// are called there, from the manager's change announcements or the scan's answer,
// never from inside a call of the owner's.
class DeviceWatch final : private juce::ChangeListener
{
public:
    explicit DeviceWatch (juce::AudioDeviceManager& devices);
    // Waits for a scan under way (at most the sound server's answer limit).
    ~DeviceWatch() override;

    std::function<void()> onLost, onBack;

    bool isLost() const noexcept { return lost; }
    // The lost device's type and name ("JACK", "system"); empty while none is lost.
    juce::String getLostTypeName() const { return lostType; }
    juce::String getLostDeviceName() const;

private:
    struct Scan;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void deviceGone (juce::AudioIODevice& device);
    void deviceBack();
    void scanUntilListed();
    void cancelScan();
    void reopen (Scan& run);

    juce::AudioDeviceManager& devices;
    juce::AudioIODevice* runningDevice = nullptr;   // the current device when last seen running
    bool lost = false;
    juce::String lostType;
    juce::AudioDeviceManager::AudioDeviceSetup lostSetup;
    std::shared_ptr<juce::AudioIODeviceType> lostTypeScanner;   // a type of the lost one's, the scans' own
    std::shared_ptr<juce::AudioIODeviceType> aheadType;         // JACK: the manager's framework type, to open ahead with
    std::shared_ptr<Scan> scan;                                 // the scan under way, if any

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceWatch)
    const juce::WeakReference<DeviceWatch> self { this };
    // Last, so it stops before anything a scan reaches goes.
    LatestJobThread scanThread { "DeviceWatch" };

    JUCE_DECLARE_NON_COPYABLE (DeviceWatch)
};
