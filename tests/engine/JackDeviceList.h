#pragma once

#include "support/Services.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace test
{
// Lists the devices of a cue or capture manager (which initialises it) and keeps
// it on JACK, whatever else this machine offers; true once the server's
// "system" device is listed.
template <typename Manager>
bool listJackDevices (Manager& manager)
{
    return untilJackAccepts ([&] {
        manager.getAvailableDevices();
        auto& devices = manager.getDeviceManager();
        devices.setCurrentAudioDeviceType ("JACK", true);
        auto* type = devices.getCurrentDeviceTypeObject();
        if (type == nullptr || type->getTypeName() != "JACK")
            return false;
        type->scanForDevices();
        return manager.getAvailableDevices().contains ("system");
    });
}
}   // namespace test
