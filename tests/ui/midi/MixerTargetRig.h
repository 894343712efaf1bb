#pragma once

#include "ui/main/MainFaceRig.h"

// Calls into the targets a main component registered, as the mapper makes them,
// and mappings made for a test.
namespace test
{
inline void setTarget (MainComponent& main, const juce::String& id, float x)
{
    const auto* target = main.midiMapper.findTarget (id);
    ASSERT_NE (target, nullptr) << id;
    target->setter (x);
}

inline float getTarget (MainComponent& main, const juce::String& id)
{
    const auto* target = main.midiMapper.findTarget (id);
    return target != nullptr ? target->getter() : -100.0f;
}

// A mapping of note `note` on channel 1 (or control change `number` when it
// is below 128) to `id`, in `mode`; returns it for further settings.
inline MidiMapping& mapTo (MainComponent& main, int number, const juce::String& id, int mode = MidiMapping::autoMode)
{
    auto& m = main.midiMapper.midiMappings[midiMappingKey (number, 0)];
    m = MidiMapping();
    m.number = number;
    m.channel = 0;
    m.param = id;
    m.mode = mode;
    return m;
}

// One press and release of a note mapping (number 128 and above).
inline void press (MainComponent& main, int number)
{
    main.midiMapper.dispatch (number, 0, 100, -1);
    main.midiMapper.dispatch (number, 0, 0, -1);
}
} // namespace test
