#pragma once

#include "midi/MidiMapper.h"

#include <cstring>
#include <functional>
#include <initializer_list>

// What a family of control targets shares: a row table (id, label, kind and the
// builder of its setter and getter) registered in the order the caller names
// the ids. Message thread only, like the targets themselves.
namespace targets
{
using Setter = std::function<void (float)>;
using Getter = std::function<float()>;

struct Pair
{
    Setter set;
    Getter get;
};

enum class Kind
{
    continuous,
    toggle,
    momentary
};

// Switches and actions: exactly 0.5 is off.
inline bool on (float x) { return x > 0.5f; }
inline float flag (bool b) { return b ? 1.0f : 0.0f; }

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
                auto pair = row.make (parts);
                mapper.registerTarget (row.id, row.label, std::move (pair.set), std::move (pair.get),
                                       row.kind == Kind::toggle, row.kind == Kind::momentary);
                break;
            }
}
} // namespace targets
