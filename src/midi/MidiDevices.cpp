/*
 * Puts the framework's MIDI ports behind the mapper's device interfaces and tells which ports are
 * fit for use. The access object lists ports and opens them into wrappers that own the port, so
 * dropping a wrapper closes it. The lists come back unfiltered; a caller has to apply the isUsable
 * tests itself before opening.
 */
#include "midi/MidiDevices.h"

namespace
{
class SystemMidiInput final : public OpenMidiInput
{
public:
    explicit SystemMidiInput (std::unique_ptr<juce::MidiInput> openedInput) : input (std::move (openedInput))
    {
        // Needs a non-null input; openInput() builds the wrapper only after the device has opened.
        input->start();
    }
    // The mapper's destructor calls stop() before it drops the input, so stop() may run twice.
    ~SystemMidiInput() override { stop(); }
    void stop() override { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class SystemMidiOutput final : public OpenMidiOutput
{
public:
    explicit SystemMidiOutput (std::unique_ptr<juce::MidiOutput> openedOutput) : output (std::move (openedOutput)) {}
    juce::String name() const override { return output->getName(); }
    void sendNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class SystemMidiDevices final : public MidiDeviceAccess
{
public:
    juce::Array<juce::MidiDeviceInfo> listInputs() override { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> listOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<OpenMidiInput> openInput (const juce::MidiDeviceInfo& device,
                                              juce::MidiInputCallback& callback) override
    {
        // Opened by identifier, because two devices can share a name.
        if (auto input = juce::MidiInput::openDevice (device.identifier, &callback))
            return std::make_unique<SystemMidiInput> (std::move (input));
        return {};
    }

    std::unique_ptr<OpenMidiOutput> openOutput (const juce::MidiDeviceInfo& device) override
    {
        if (auto output = juce::MidiOutput::openDevice (device.identifier))
            return std::make_unique<SystemMidiOutput> (std::move (output));
        return {};
    }
};
}   // namespace

std::unique_ptr<MidiDeviceAccess> makeSystemMidiDevices() { return std::make_unique<SystemMidiDevices>(); }

// Only the start counts: "0-1" matches, while "20-0" does not although it contains "0-".
bool isSequencerSystemPort (const juce::MidiDeviceInfo& device) { return device.identifier.startsWith ("0-"); }

bool isUsableMidiInput (const juce::MidiDeviceInfo& device) { return ! isSequencerSystemPort (device); }

bool isUsableFeedbackOutput (const juce::MidiDeviceInfo& device)
{
    // The name is matched by its beginning, so "Midi Through Port-0" is caught whatever its port
    // number.
    return ! isSequencerSystemPort (device) && ! device.name.startsWithIgnoreCase ("Midi Through");
}
