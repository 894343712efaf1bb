#pragma once

#include "midi/MapperCalls.h"
#include "ui/main/MainComponent.h"

// A registered target of the main component called as the mapper calls it; a
// missing id fails the test that asked for it.
namespace test
{
inline const MidiTarget& target (MainComponent& main, const juce::String& id) { return requireTarget (main.midiMapper, id); }

inline void set (MainComponent& main, const juce::String& id, float x) { target (main, id).setter (x); }
inline float get (MainComponent& main, const juce::String& id) { return target (main, id).getter(); }
}   // namespace test
