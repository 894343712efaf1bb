#pragma once

#include "midi/MidiMapper.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Registered targets called as the mapper calls them, and mappings made for a
// test, on any mapper: a core's or a window's.
namespace test
{
// The target `id`; a missing one throws, failing the test that asked for it.
inline const MidiTarget& requireTarget (MidiMapper& mapper, const juce::String& id)
{
    const auto* found = mapper.findTarget (id);
    if (found == nullptr)
        throw std::runtime_error ("no target " + id.toStdString());
    return *found;
}

inline void setTarget (MidiMapper& mapper, const juce::String& id, float x)
{
    const auto* target = mapper.findTarget (id);
    ASSERT_NE (target, nullptr) << id;
    target->setter (x);
}

inline float getTarget (MidiMapper& mapper, const juce::String& id)
{
    const auto* target = mapper.findTarget (id);
    return target != nullptr ? target->getter() : -100.0f;
}

// A mapping of note `number` - 128 on channel 1 (or control change `number`
// when it is below 128) to `id`, in `mode`; returns it for further settings.
inline MidiMapping& mapTo (MidiMapper& mapper, int number, const juce::String& id, int mode = MidiMapping::autoMode)
{
    auto& m = mapper.midiMappings[midiMappingKey (number, 0)];
    m = MidiMapping();
    m.number = number;
    m.channel = 0;
    m.param = id;
    m.mode = mode;
    return m;
}

// One press and release of a note mapping (number 128 and above).
inline void press (MidiMapper& mapper, int number)
{
    mapper.dispatch (number, 0, 100, -1);
    mapper.dispatch (number, 0, 0, -1);
}
}   // namespace test
