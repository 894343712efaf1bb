#pragma once

#include <juce_core/juce_core.h>

#include <functional>

class MidiMapper;

// What every table of controller targets is made of: a setter and getter pair
// and the target's kind. Message thread only.
namespace midiTargets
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

// Switch and one-shot setters read strictly more than one half as on.
inline bool on (float x) { return x > 0.5f; }
inline float flag (bool b) { return b ? 1.0f : 0.0f; }
// A getter's value limited to 0..1; NaN passes through, and the mapper reads it as 0.
inline float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }

void registerPair (MidiMapper& mapper, const juce::String& id, const juce::String& label, Kind kind, Pair pair);
}   // namespace midiTargets
