#pragma once

#include "midi/TargetPair.h"

#include <cstring>
#include <initializer_list>

// A family of control targets as a row table (id, label, kind and the builder
// of its setter and getter), registered in the order the caller names the ids.
// Message thread only, like the targets themselves.
namespace midiTargets
{
template <typename Parts>
struct Row
{
    const char* id;
    const char* label;
    Kind kind;
    Pair (*make) (const Parts&);
};

// Registers the rows of `table` whose ids `ids` names, in the order of `ids`;
// an id the table does not hold registers nothing.
template <typename Parts, size_t size>
void registerRows (MidiMapper& mapper, const Row<Parts> (&table)[size], const Parts& parts,
                   std::initializer_list<const char*> ids)
{
    for (const auto* id : ids)
        for (const auto& row : table)
            if (std::strcmp (row.id, id) == 0)
            {
                registerPair (mapper, row.id, juce::String::fromUTF8 (row.label), row.kind, row.make (parts));
                break;
            }
}
}   // namespace midiTargets
