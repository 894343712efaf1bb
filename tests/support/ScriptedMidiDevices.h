#pragma once

#include "midi/MidiDevices.h"

#include <memory>
#include <vector>

namespace test
{
// MIDI devices a test scripts: the lists it offers, which devices refuse to
// open, and every message sent to each output. The record is shared, so it
// outlives the access object the mapper owns.
struct ScriptedMidiRecord
{
    juce::Array<juce::MidiDeviceInfo> inputs, outputs;
    juce::StringArray refused;                                      // identifiers that fail to open
    std::vector<juce::MidiInputCallback*> openInputs;               // callbacks of inputs open now
    std::vector<std::pair<juce::String, juce::MidiMessage>> sent;   // (output name, message)
    int inputsOpened = 0, outputsOpened = 0;
};

class ScriptedMidiDevices final : public MidiDeviceAccess
{
public:
    explicit ScriptedMidiDevices (std::shared_ptr<ScriptedMidiRecord> sharedRecord) : record (std::move (sharedRecord)) {}

    juce::Array<juce::MidiDeviceInfo> listInputs() override { return record->inputs; }
    juce::Array<juce::MidiDeviceInfo> listOutputs() override { return record->outputs; }
    std::unique_ptr<OpenMidiInput> openInput (const juce::MidiDeviceInfo& device,
                                              juce::MidiInputCallback& callback) override;
    std::unique_ptr<OpenMidiOutput> openOutput (const juce::MidiDeviceInfo& device) override;

private:
    std::shared_ptr<ScriptedMidiRecord> record;
};

inline juce::MidiDeviceInfo midiDevice (const juce::String& name, const juce::String& identifier)
{
    return juce::MidiDeviceInfo (name, identifier);
}
}   // namespace test
