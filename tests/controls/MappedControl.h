#pragma once

#include "midi/MidiMapper.h"

// A control change (or a note, number 128 and above) on channel 1, mapped to
// `id` in Auto mode, reaching the mapper as its queue hands events on.
namespace test
{
inline void sendMapped (MidiMapper& mapper, const juce::String& id, int number, int value)
{
    auto& m = mapper.midiMappings[midiMappingKey (number, 0)];
    m = MidiMapping();
    m.number = number;
    m.channel = 0;
    m.param = id;
    mapper.dispatch (number, 0, value, -1);
}
}   // namespace test
