/*
 * Runs a MidiMapper for the tests with its devices, clock and message thread replaced by plain
 * members that a test can set and inspect. A test adds targets and mappings, then sends messages
 * straight into the mapper's input callback. Work the mapper posts waits in a queue until runOne
 * or pump calls it, so recorded writes are worth checking only after that.
 */
#pragma once

#include "midi/MidiMapper.h"
#include "support/ScriptedMidiDevices.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace test
{
// A mapper on scripted devices, a clock the test moves and a message queue the
// test pumps, with targets that record every value their setter receives.
struct MapperFixture
{
    struct Recorded
    {
        float value = 0.0f;
        std::vector<float> writes;
    };

    std::shared_ptr<ScriptedMidiRecord> devices = std::make_shared<ScriptedMidiRecord>();
    double nowMs = 0.0;
    // Added to the clock by every setter call: a slow target.
    double setterCostMs = 0.0;
    std::mutex postedLock;
    std::deque<std::function<void()>> posted;
    std::map<juce::String, Recorded> recorded;
    // Declared after the clock, queue and records that its callbacks refer to, so it is destroyed
    // before them.
    std::unique_ptr<MidiMapper> mapper = std::make_unique<MidiMapper> (
        std::make_unique<ScriptedMidiDevices> (devices), [this] { return nowMs; },
        [this] (std::function<void()> call) {
            const std::scoped_lock hold (postedLock);
            posted.push_back (std::move (call));
        });

    enum class Kind
    {
        continuous,
        toggle,
        momentary,
        noGetter
    };

    Recorded& add (const juce::String& id, Kind kind, float startValue = 0.0f)
    {
        // std::map keeps references to its entries valid while others are added, so the lambdas
        // below and the caller can hold on to r.
        auto& r = recorded[id];
        r.value = startValue;
        // Left empty for noGetter, which registers a target whose value cannot be read.
        std::function<float()> getter;
        if (kind != Kind::noGetter)
            getter = [&r] { return r.value; };
        mapper->registerTarget (
            id, "Label " + id,
            [this, &r] (float x) {
                r.writes.push_back (x);
                r.value = x;
                // Time passes inside the setter, so a drain can see its own cost: at 1 ms a call,
                // four writes use up 4 ms.
                nowMs += setterCostMs;
            },
            getter, kind == Kind::toggle, kind == Kind::momentary);
        return r;
    }

    MidiMapping& map (int number, int channel, const juce::String& id, int mode = MidiMapping::autoMode)
    {
        auto& m = mapper->midiMappings[midiMappingKey (number, channel)];
        m = MidiMapping();
        m.number = number;
        m.channel = channel;
        m.param = id;
        m.mode = mode;
        return m;
    }

    size_t postedCount()
    {
        const std::scoped_lock hold (postedLock);
        return posted.size();
    }

    // Runs one posted call; false when none waits.
    bool runOne()
    {
        std::function<void()> call;
        {
            const std::scoped_lock hold (postedLock);
            if (posted.empty())
                return false;
            call = std::move (posted.front());
            posted.pop_front();
        }
        // Called with the lock released, because the call may post again and a std::mutex cannot
        // be locked twice by one thread.
        call();
        return true;
    }

    void pump()
    {
        // Calls posted while pumping run too; it ends only when the queue is empty.
        while (runOne()) {}
    }

    void send (const juce::MidiMessage& message) { mapper->handleIncomingMidiMessage (nullptr, message); }
    // Channels 0..15 here, as the mappings count them.
    void cc (int channel, int number, int value) { send (juce::MidiMessage::controllerEvent (channel + 1, number, value)); }
    void noteOn (int channel, int note, int velocity)
    {
        send (juce::MidiMessage::noteOn (channel + 1, note, (juce::uint8) velocity));
    }
    void noteOff (int channel, int note) { send (juce::MidiMessage::noteOff (channel + 1, note, (juce::uint8) 64)); }
};
}   // namespace test
