// The audio settings page's lists, rebuilt from the device manager, and the
// operations that apply a choice from them. Item ids are what the page reads
// back: an output device's index + 1, an input's index + 2 ("<< none >>" is 1),
// a pair's number k (channels 2k - 1 and 2k), a rate's or buffer size's index
// in the device's own list + 1, a MIDI output's index + 2 ("<< none >>" is 1).

#include "ui/windows/AudioSettingsWindow.h"

#include <algorithm>
#include <cmath>

namespace
{
// Takes the first id in the input and MIDI output boxes, so devices there start at 2. It cannot be
// 0, which a ComboBox reports when nothing is selected.
constexpr int noneId = 1;
const char* const noneText = "<< none >>";
// Used for the latency texts when the device reports no rate, so bufferSizeText() never divides by
// zero.
constexpr double fallbackRateHz = 48000.0;

// Buffer sizes worth offering; a device offering none of them lists all of its own.
bool isPreferredBufferSize (int size) { return size == 256 || size == 512 || size == 1024; }

// One buffer lasts size * 1000 / rateHz milliseconds, shown to one decimal: 512 at 48000 Hz reads
// 10.7 ms. rateHz must be above zero.
juce::String bufferSizeText (int size, double rateHz)
{
    return juce::String (size) + " samples  (" + juce::String (size * 1000.0 / rateHz, 1) + " ms)";
}

// findNextSetBit() gives -1 for an empty mask; that becomes 0, so a setup without channels counts
// as starting at the first one.
int lowestBit (const juce::BigInteger& bits)
{
    return juce::jmax (bits.findNextSetBit (0), 0);
}
}   // namespace

juce::Array<juce::MidiDeviceInfo> CustomAudioSettings::systemMidiDevices (bool inputs)
{
    return inputs ? juce::MidiInput::getAvailableDevices() : juce::MidiOutput::getAvailableDevices();
}

// Each clear and selection in the rebuild uses dontSendNotification. With notifications the boxes'
// onChange would run the apply methods, which change the setup and bring the next rebuild.
void CustomAudioSettings::refresh()
{
    const auto setup = deviceManager.getAudioDeviceSetup();
    // The boxes show the devices that are open. With none (one that went away
    // by itself is closed), nothing is chosen, so choosing the lost device opens it.
    const auto open = deviceManager.getCurrentAudioDevice() != nullptr;
    // The default setup names no device, so the output box ends without a selection and the input
    // box stays on none.
    refreshDeviceBoxes (deviceManager.getCurrentDeviceTypeObject(), open ? setup : juce::AudioDeviceManager::AudioDeviceSetup());
    for (auto* box : { &sampleRateBox, &bufferSizeBox, &outputChannelsBox })
        box->clear (juce::dontSendNotification);
    // Rates, sizes and channel names can only be asked of a current device; without one these
    // three boxes stay empty.
    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        refreshFormatBoxes (*device);
        refreshOutputPairs (*device, setup);
    }
    refreshMidiInputs();
    refreshMidiOutputs();
    // Stored last: timerCallback() compares the device with this state and rebuilds only once they
    // differ.
    shownDeviceState = currentDeviceState();
}

void CustomAudioSettings::refreshDeviceBoxes (juce::AudioIODeviceType* type, const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    outputDeviceBox.clear (juce::dontSendNotification);
    inputDeviceBox.clear (juce::dontSendNotification);
    inputDeviceBox.addItem (noneText, noneId);
    // Holds unless the setup names a listed input further down.
    inputDeviceBox.setSelectedId (noneId, juce::dontSendNotification);
    if (type == nullptr)
        return;

    const auto outputs = type->getDeviceNames (false);
    for (int i = 0; i < outputs.size(); ++i)
        outputDeviceBox.addItem (outputs[i], i + 1);
    const auto inputs = type->getDeviceNames (true);
    // An empty name gets no item, but j still counts it, so ids keep pointing at the place in the
    // device list: for A, an empty name and B the ids are 2 and 4.
    for (int j = 0; j < inputs.size(); ++j)
        if (inputs[j].isNotEmpty())
            inputDeviceBox.addItem (inputs[j], j + 2);

    // A name no longer listed gives -1 and leaves the box without a selection, which
    // applyDeviceSelection() takes as keeping the output as it is.
    if (const auto output = outputs.indexOf (setup.outputDeviceName); output >= 0 && setup.outputDeviceName.isNotEmpty())
        outputDeviceBox.setSelectedId (output + 1, juce::dontSendNotification);
    if (const auto input = inputs.indexOf (setup.inputDeviceName); input >= 0 && setup.inputDeviceName.isNotEmpty())
        inputDeviceBox.setSelectedId (input + 2, juce::dontSendNotification);
}

void CustomAudioSettings::refreshFormatBoxes (juce::AudioIODevice& device)
{
    const auto currentRate = device.getCurrentSampleRate();
    const auto rates = device.getAvailableSampleRates();
    for (int i = 0; i < rates.size(); ++i)
    {
        sampleRateBox.addItem (juce::String (juce::roundToInt (rates[i])) + " Hz", i + 1);
        // Rates are floating point, so one within 1 Hz of the current rate counts as the same:
        // 44099.6 selects 44100.
        if (std::abs (rates[i] - currentRate) <= 1.0)
            sampleRateBox.setSelectedId (i + 1, juce::dontSendNotification);
    }

    const auto latencyRate = currentRate > 0.0 ? currentRate : fallbackRateHz;
    const auto sizes = device.getAvailableBufferSizes();
    const auto anyPreferred = std::any_of (sizes.begin(), sizes.end(), isPreferredBufferSize);
    const auto currentSize = device.getCurrentBufferSizeSamples();
    for (int j = 0; j < sizes.size(); ++j)
    {
        if (anyPreferred && ! isPreferredBufferSize (sizes[j]))
            continue;
        // The id comes from the unfiltered list, so applySampleRateAndBufferSize() can index the
        // device's sizes directly: of 64, 128, 256 and 512 only the last two are shown, with ids 3
        // and 4. A current size that is left out leaves the box without a selection.
        bufferSizeBox.addItem (bufferSizeText (sizes[j], latencyRate), j + 1);
        if (sizes[j] == currentSize)
            bufferSizeBox.setSelectedId (j + 1, juce::dontSendNotification);
    }
}

void CustomAudioSettings::refreshOutputPairs (juce::AudioIODevice& device, const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    const auto names = device.getOutputChannelNames();
    // Kept for applyOutputChannelPair(), which checks the chosen pair against it.
    numOutputChannels = names.size();
    // Bits count from 0 and two make a pair: lowest bit 4 gives 4 / 2 = 2, selected below as id 3.
    // An odd lowest bit selects the pair it belongs to.
    const auto selected = lowestBit (setup.outputChannels) / 2;
    // A last channel without a partner is not offered: five channels give two pairs, and k = 2
    // joins names[2] and names[3].
    for (int k = 1; 2 * k <= names.size(); ++k)
        outputChannelsBox.addItem (names[2 * k - 2] + " + " + names[2 * k - 1], k);
    outputChannelsBox.setSelectedId (selected + 1, juce::dontSendNotification);
    // The setup's pair may lie beyond the last one listed; the first is then shown, but not
    // applied.
    if (outputChannelsBox.getSelectedId() == 0 && outputChannelsBox.getNumItems() > 0)
        outputChannelsBox.setSelectedItemIndex (0, juce::dontSendNotification);
}

void CustomAudioSettings::refreshMidiInputs()
{
    midiRows.clear();
    for (const auto& input : listMidiDevices (true))
    {
        auto* row = midiRows.add (new MidiToggleRow (input.name));
        row->setToggleState (deviceManager.isMidiInputDeviceEnabled (input.identifier), juce::dontSendNotification);
        // The row holds this function itself, so the captured pointer is valid whenever it runs.
        // The identifier is copied, as the list it came from lives only for this loop.
        row->onClick = [this, row, id = input.identifier] { deviceManager.setMidiInputDeviceEnabled (id, row->getToggleState()); };
        midiRowsHolder.addAndMakeVisible (row);
    }
    if (midiRows.isEmpty())
    {
        // Being disabled, this row takes no clicks and needs no onClick.
        auto* placeholder = midiRows.add (new MidiToggleRow ("(no MIDI inputs found)"));
        placeholder->setEnabled (false);
        midiRowsHolder.addAndMakeVisible (placeholder);
    }
    layoutMidiRows();
}

void CustomAudioSettings::refreshMidiOutputs()
{
    midiOutputBox.clear (juce::dontSendNotification);
    midiOutputBox.addItem (noneText, noneId);
    // The first entry stands for none, which makes an item's id - 1 its position here: the first
    // device has id 2 and position 1.
    midiOutputIdentifiers = juce::StringArray (juce::String());
    const auto current = deviceManager.getDefaultMidiOutputIdentifier();
    const auto outputs = listMidiDevices (false);
    for (int i = 0; i < outputs.size(); ++i)
    {
        midiOutputBox.addItem (outputs[i].name, i + 2);
        midiOutputIdentifiers.add (outputs[i].identifier);
        if (current.isNotEmpty() && outputs[i].identifier == current)
            midiOutputBox.setSelectedId (i + 2, juce::dontSendNotification);
    }
    // Reached when there is no default output and also when the default is no longer listed. Only
    // the box shows none; the manager's default is left alone.
    if (midiOutputBox.getSelectedId() == 0)
        midiOutputBox.setSelectedId (noneId, juce::dontSendNotification);
}

void CustomAudioSettings::applySetup (const juce::AudioDeviceManager::AudioDeviceSetup& setup)
{
    // A refused setup leaves what the manager ends up with; the rebuild shows it.
    deviceManager.setAudioDeviceSetup (setup, true);
}

void CustomAudioSettings::applyDeviceSelection()
{
    // A box showing no listed item keeps that side of the setup as it is.
    const auto outputId = outputDeviceBox.getSelectedId(), inputId = inputDeviceBox.getSelectedId();
    if (outputId <= 0 && inputId <= 0)
        return;
    // Starting from the manager's setup keeps what is not chosen here, such as the rate and the
    // buffer size.
    auto setup = deviceManager.getAudioDeviceSetup();
    if (outputId > 0)
        setup.outputDeviceName = outputDeviceBox.getText();
    if (inputId > 0)
        setup.inputDeviceName = inputId == noneId ? juce::String() : inputDeviceBox.getText();
    // Channel masks belong to the device they were chosen on, so a device choice goes back to the
    // default channels and an earlier pair choice is dropped.
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
    applySetup (setup);
    // The manager's change message only arrives on a later turn; this shows the outcome at once.
    refresh();
}

void CustomAudioSettings::applySampleRateAndBufferSize()
{
    auto* device = deviceManager.getCurrentAudioDevice();
    if (device == nullptr)
        return;
    const auto rates = device->getAvailableSampleRates();
    const auto sizes = device->getAvailableBufferSizes();
    // A box without a selection gives -1, which fails the range check and keeps that value of the
    // setup. The check also covers a device list that has become shorter since the boxes were
    // filled.
    const auto rateIndex = sampleRateBox.getSelectedId() - 1, sizeIndex = bufferSizeBox.getSelectedId() - 1;
    const auto rateListed = juce::isPositiveAndBelow (rateIndex, rates.size());
    const auto sizeListed = juce::isPositiveAndBelow (sizeIndex, sizes.size());
    if (! rateListed && ! sizeListed)
        return;
    auto setup = deviceManager.getAudioDeviceSetup();
    if (rateListed)
        setup.sampleRate = rates[rateIndex];
    if (sizeListed)
        setup.bufferSize = sizes[sizeIndex];
    applySetup (setup);
}

void CustomAudioSettings::applyOutputChannelPair()
{
    const auto k = outputChannelsBox.getSelectedId();
    // With eight channels k may be 1 to 4. Nothing selected gives 0 and ends here.
    if (k <= 0 || 2 * k > juce::jmax (numOutputChannels, 2))
        return;
    auto setup = deviceManager.getAudioDeviceSetup();
    // With the default flag left on, the manager would replace the mask set below with its own.
    setup.useDefaultOutputChannels = false;
    setup.outputChannels.clear();
    // Pair 3 starts at bit 4, its partner being bit 5.
    setup.outputChannels.setBit (2 * k - 2);
    if (2 * k - 1 < juce::jmax (numOutputChannels, 2))
        setup.outputChannels.setBit (2 * k - 1);
    applySetup (setup);
}

void CustomAudioSettings::applyMidiOutput()
{
    // None has id 1 and reads position 0; no selection gives -1 and is turned away.
    const auto index = midiOutputBox.getSelectedId() - 1;
    if (! juce::isPositiveAndBelow (index, midiOutputIdentifiers.size()))
        return;
    deviceManager.setDefaultMidiOutputDevice (midiOutputIdentifiers[index]);
}
