#pragma once

#include "ui/main/MainComponent.h"

#include <stdexcept>

// A registered target of the main component called as the mapper calls it; a
// missing id fails the test that asked for it.
namespace test
{
inline const MidiTarget& target (MainComponent& main, const juce::String& id)
{
    const auto* found = main.midiMapper.findTarget (id);
    if (found == nullptr)
        throw std::runtime_error ("no target " + id.toStdString());
    return *found;
}

inline void set (MainComponent& main, const juce::String& id, float x) { target (main, id).setter (x); }
inline float get (MainComponent& main, const juce::String& id) { return target (main, id).getter(); }
} // namespace test
