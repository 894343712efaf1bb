#pragma once

#include "controls/MappedControl.h"
#include "engine/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstddef>

// A table of mapped controls, each sent on a fresh rig: the engine value it
// leaves, the one telling its control object gives the rig's view (what moved
// and which), and what its getter reads back. A rig holds `core` (a HubCore
// with the targets registered) and `view` (its `told` changes in order).
namespace test
{
template <typename Part>
struct MappedCase
{
    const char* id;
    int value;
    float (*engineValue) (const AudioEngine&);
    float expected, getter;
    Part part;
    int index;
};

template <typename Rig, typename Part, size_t size>
void expectMappedCases (const MappedCase<Part> (&cases)[size], float tolerance)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        Rig rig;
        sendMapped (rig.core.midiMapper, c.id, 7, c.value);
        EXPECT_NEAR (c.engineValue (rig.core.engine), c.expected, tolerance);
        ASSERT_EQ (rig.view.told.size(), 1u);
        EXPECT_EQ (rig.view.told[0].part, c.part);
        EXPECT_EQ (rig.view.told[0].index, c.index);
        EXPECT_NEAR (rig.core.midiMapper.findTarget (c.id)->getter(), c.getter, 1.0e-4f);
    }
}
// A target's label as the mapping editor lists it, and its kind: a toggle or
// not, never momentary.
struct TargetLabel
{
    const char* id;
    const char* label;
    bool toggle;
};

template <size_t size>
void expectTargetLabels (const MidiMapper& mapper, const TargetLabel (&rows)[size])
{
    for (const auto& row : rows)
    {
        const auto* target = mapper.findTarget (row.id);
        ASSERT_NE (target, nullptr) << row.id;
        EXPECT_EQ (target->displayName, row.label);
        EXPECT_EQ (target->isToggle, row.toggle) << row.id;
        EXPECT_FALSE (target->isMomentary) << row.id;
    }
}
}   // namespace test
