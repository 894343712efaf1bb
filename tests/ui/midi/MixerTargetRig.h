#pragma once

#include "midi/MapperCalls.h"
#include "ui/main/MainFaceRig.h"

// Calls into the targets a main component registered, as the mapper makes them,
// and mappings made for a test.
namespace test
{
inline void setTarget (MainComponent& main, const juce::String& id, float x) { setTarget (main.midiMapper, id, x); }
inline float getTarget (MainComponent& main, const juce::String& id) { return getTarget (main.midiMapper, id); }

// A mapping of note `number` - 128 on channel 1 (or control change `number`
// when it is below 128) to `id`, in `mode`; returns it for further settings.
inline MidiMapping& mapTo (MainComponent& main, int number, const juce::String& id, int mode = MidiMapping::autoMode)
{
    return mapTo (main.midiMapper, number, id, mode);
}

// One press and release of a note mapping (number 128 and above).
inline void press (MainComponent& main, int number) { press (main.midiMapper, number); }
}   // namespace test
