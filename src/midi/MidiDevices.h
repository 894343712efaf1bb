#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The MIDI devices the mapper listens to and answers: the framework's ALSA
// sequencer ports in the program, a scripted set in tests. Every available
// input and output is opened; there is no device choice.
// Message thread: everything here. An open input calls its callback on its own
// MIDI thread until stop() returns.
class OpenMidiInput
{
public:
    virtual ~OpenMidiInput() = default;
    // After this returns the callback is not called again.
    virtual void stop() = 0;
};

class OpenMidiOutput
{
public:
    virtual ~OpenMidiOutput() = default;
    virtual juce::String name() const = 0;
    virtual void sendNow (const juce::MidiMessage& message) = 0;
};

class MidiDeviceAccess
{
public:
    virtual ~MidiDeviceAccess() = default;
    virtual juce::Array<juce::MidiDeviceInfo> listInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> listOutputs() = 0;
    // Opened and started; null when the device would not open.
    virtual std::unique_ptr<OpenMidiInput> openInput (const juce::MidiDeviceInfo& device,
                                                      juce::MidiInputCallback& callback) = 0;
    virtual std::unique_ptr<OpenMidiOutput> openOutput (const juce::MidiDeviceInfo& device) = 0;
};

// The framework's devices (ALSA sequencer ports on Linux).
std::unique_ptr<MidiDeviceAccess> makeSystemMidiDevices();

// The sequencer's own client 0 offers its Timer and Announce ports, which are
// no controllers: they are never opened, either way. ALSA identifiers read
// "client-port".
bool isSequencerSystemPort (const juce::MidiDeviceInfo& device);
// The kernel's "Midi Through" port plays back whatever is sent to it: as a
// feedback output it would return every feedback message as input, and a
// toggle switched on by mouse would switch itself off. It stays an input.
bool isUsableMidiInput (const juce::MidiDeviceInfo& device);
bool isUsableFeedbackOutput (const juce::MidiDeviceInfo& device);
