#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The control-target registry as the program documents it: every id in its
// order of registration, with its label and kind, and whether its getter is a
// constant 0 (a one-shot action). Written out by hand, never derived from the
// program's own tables.
namespace test
{
struct RegistryRow
{
    juce::String id, label;
    char kind;   // 'C' continuous, 'T' toggle, 'M' momentary
    bool constantGetter = false;
};

std::vector<RegistryRow> registryTable();
}   // namespace test
