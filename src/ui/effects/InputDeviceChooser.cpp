/*
 * Fills the capture device box and hands the user's choice to the inputs' controls. The names come
 * straight from inputDeviceOffer, or from a scan that calls takeDeviceScan() when it ends; both
 * ways finish in listDevices(). Item ids are list positions plus one, which deviceChosen() turns
 * back into a name. The offered channel count is renewed along with the list and with each valid
 * choice.
 */
#include "ui/effects/InputDeviceChooser.h"

#include "engine/BoundedJackType.h"
#include "engine/InputDeviceOffer.h"
#include "ui/effects/ExtInputPanelStyle.h"

using namespace extinput;

InputDeviceChooser::InputDeviceChooser (AudioEngine& e, InputControls& inputControls, InputDeviceScan* scan)
    : engine (e),
      controls (inputControls),
      deviceScan (scan)
{
    styleLabel (deviceLabel, "INPUT DEVICE", 10.5f, true, palette (Palette::textdim));
    deviceBox.setTextWhenNothingSelected ("NO INPUT DEVICE");
    deviceBox.setTextWhenNoChoicesAvailable ("NO INPUT DEVICE");
    deviceBox.clear (juce::dontSendNotification);
    if (deviceScan == nullptr)
    {
        listDevices (inputDeviceOffer::offer (engine));
        offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, engine.inputDeviceName);
    }
    else
    {
        // Until the scan ends the box reads "NO INPUT DEVICE".
        deviceScan->onEnded = [this] { takeDeviceScan(); };
        deviceScan->start (engine.deviceManager.getCurrentAudioDeviceType(), engine.inputDeviceName);
        // A scan that is already over once start() returns is taken here rather than waited for.
        // If onEnded fires as well, the second call finds the box filled and returns.
        if (! deviceScan->isRunning() && deviceScan->hasEnded())
            takeDeviceScan();
    }
    deviceBox.setComponentID ("preset_screen");
    deviceBox.setColour (juce::ComboBox::textColourId, palette (Palette::green));
    deviceBox.setColour (juce::ComboBox::arrowColourId, palette (Palette::green));
    deviceBox.onChange = [this] { deviceChosen(); };
    deviceBox.setTooltip ("Audio input device - the interface / soundcard that supplies the mic and line inputs.");
}

InputDeviceChooser::~InputDeviceChooser()
{
    // The scan outlives this object and its callback captures `this`, so it has to be cleared
    // here.
    if (deviceScan != nullptr)
        deviceScan->onEnded = nullptr;
}

void InputDeviceChooser::addTo (juce::Component& host)
{
    host.addAndMakeVisible (deviceLabel);
    host.addAndMakeVisible (deviceBox);
}

// An engine device missing from the list gives indexOf() -1 and so id 0, which leaves nothing
// selected; the second name in the list gives id 2.
void InputDeviceChooser::listDevices (const juce::StringArray& names)
{
    deviceNames = names;
    for (int i = 0; i < deviceNames.size(); ++i)
        deviceBox.addItem (deviceNames[i], i + 1);
    // The device the engine captures from, when there is one (on JACK the
    // server's capture ports by default), shows as chosen.
    deviceBox.setSelectedId (deviceNames.indexOf (engine.inputDeviceName) + 1, juce::dontSendNotification);
}

void InputDeviceChooser::takeDeviceScan()
{
    // A filled box means the list was already taken. listDevices() only appends, so a second pass
    // would add the names again.
    if (deviceScan == nullptr || deviceBox.getNumItems() > 0)
        return;
    const auto& found = deviceScan->found();
    if (found.names.isEmpty())
    {
        // The main device's type lists none: the capture devices' own list, as without a scan.
        listDevices (inputDeviceOffer::offer (engine));
        offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, engine.inputDeviceName);
        return;
    }
    // On JACK the server's capture ports are taken unless another of its clients was chosen.
    if (found.typeName == BoundedJackType::typeName && ! found.names.contains (engine.inputDeviceName))
        engine.inputDeviceName = found.names[juce::jmax (0, found.defaultIndex)];
    // Comes after the JACK default is stored, because listDevices() selects whatever name the
    // engine holds at that moment.
    listDevices (found.names);
    // The scan counted the channels of one device only; for another the count stays unknown at -1.
    offeredChannels = found.countedName == engine.inputDeviceName ? found.channels : -1;
}

void InputDeviceChooser::deviceChosen()
{
    const auto id = deviceBox.getSelectedId();
    if (id < 1 || id > deviceNames.size())
        return;
    const auto name = deviceNames[id - 1];
    // Counted before the choice is passed on, so anything chooseDevice() sets off already reads
    // the new device's count.
    offeredChannels = inputDeviceOffer::countInputChannels (engine.inputCapture, name);
    controls.chooseDevice (name);
}
