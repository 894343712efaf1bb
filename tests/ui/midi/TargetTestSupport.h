#pragma once

#include "midi/MapperCalls.h"

#include <gtest/gtest.h>

#include <vector>

// The visible state of a panel's controls (and calls of targets by id).
namespace test
{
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
}   // namespace test
