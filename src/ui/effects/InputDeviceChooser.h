#pragma once

#include "controls/InputControls.h"
#include "engine/AudioEngine.h"
#include "engine/InputDeviceScan.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The input panel's capture device row: its label and the box of devices the
// main device's type offers (on JACK the server's clients, its capture ports
// chosen by default). The list is read once: from a scan run ahead on its own
// thread when one is given (the box fills when that scan ends), else at
// construction. A choice goes to the inputs' controls; capture opens inside
// the engine, never here.
//
// Message thread only.
class InputDeviceChooser
{
public:
    // `engine` and `controls` outlive this, `deviceScan` too when given.
    InputDeviceChooser (AudioEngine& engine, InputControls& controls, InputDeviceScan* deviceScan);
    ~InputDeviceChooser();

    // Adds the label and the box to `host`, in the order they stack.
    void addTo (juce::Component& host);
    // The channels of the chosen device while capture is closed; -1 unknown.
    int channelsOffered() const noexcept { return offeredChannels; }

    juce::Label deviceLabel;
    juce::ComboBox deviceBox;
    juce::StringArray deviceNames;

private:
    AudioEngine& engine;
    InputControls& controls;
    InputDeviceScan* const deviceScan;
    int offeredChannels = -1;

    // Fills the device box with `names` once, showing the engine's device as chosen.
    void listDevices (const juce::StringArray& names);
    void takeDeviceScan();
    void deviceChosen();

    JUCE_DECLARE_NON_COPYABLE (InputDeviceChooser)
};
