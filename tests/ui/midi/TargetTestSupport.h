#pragma once

#include "midi/MidiMapper.h"

#include <gtest/gtest.h>

#include <vector>

// Calling registered targets by id, and the visible state of a panel's controls.
namespace test
{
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

// Every slider's value and every button's state under `root`, in child order.
inline std::vector<double> controlStates (juce::Component& root)
{
    std::vector<double> states;
    for (auto* child : root.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            states.push_back (slider->getValue());
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            states.push_back (button->getToggleState() ? 1.0 : 0.0);
        for (auto state : controlStates (*child))
            states.push_back (state);
    }
    return states;
}
} // namespace test
