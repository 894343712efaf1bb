#pragma once

#include <functional>

// What the controller target tables share: a target's setter and getter, its
// kind, and the switch rule (strictly above one half is on).
// Pure helpers; the functions they make run on the message thread.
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

inline bool on (float x) { return x > 0.5f; }
inline float flag (bool b) { return b ? 1.0f : 0.0f; }
} // namespace targets
