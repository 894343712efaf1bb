/*
 * Hands out pretend MIDI ports that act on one shared ScriptedMidiRecord instead of on hardware.
 * Opening checks the refused list, counts the open and returns a port that holds its own share of
 * the record. An input keeps its callback listed while it is open, which lets a test find it and
 * deliver messages, and outputs append what they are sent to a single list in sending order.
 */
#include "support/ScriptedMidiDevices.h"

#include <algorithm>

namespace test
{
namespace
{
class ScriptedInput final : public OpenMidiInput
{
public:
    ScriptedInput (std::shared_ptr<ScriptedMidiRecord> r, juce::MidiInputCallback& c) : record (std::move (r)), callback (&c)
    {
        record->openInputs.push_back (callback);
    }
    ~ScriptedInput() override { stop(); }
    void stop() override
    {
        auto& open = record->openInputs;
        // Erases by callback pointer and finds nothing the second time, so the destructor may
        // follow an explicit stop().
        open.erase (std::remove (open.begin(), open.end(), callback), open.end());
    }

private:
    std::shared_ptr<ScriptedMidiRecord> record;
    juce::MidiInputCallback* callback;
};

class ScriptedOutput final : public OpenMidiOutput
{
public:
    ScriptedOutput (std::shared_ptr<ScriptedMidiRecord> r, juce::String n) : record (std::move (r)), deviceName (std::move (n)) {}
    juce::String name() const override { return deviceName; }
    void sendNow (const juce::MidiMessage& message) override { record->sent.emplace_back (deviceName, message); }

private:
    std::shared_ptr<ScriptedMidiRecord> record;
    juce::String deviceName;
};
}   // namespace

std::unique_ptr<OpenMidiInput> ScriptedMidiDevices::openInput (const juce::MidiDeviceInfo& device,
                                                               juce::MidiInputCallback& callback)
{
    // A refusal returns null before the counter moves, so inputsOpened counts successful opens
    // only.
    if (record->refused.contains (device.identifier))
        return {};
    ++record->inputsOpened;
    return std::make_unique<ScriptedInput> (record, callback);
}

std::unique_ptr<OpenMidiOutput> ScriptedMidiDevices::openOutput (const juce::MidiDeviceInfo& device)
{
    if (record->refused.contains (device.identifier))
        return {};
    ++record->outputsOpened;
    return std::make_unique<ScriptedOutput> (record, device.name);
}
}   // namespace test
