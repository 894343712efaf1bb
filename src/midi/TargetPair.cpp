/*
 * Hands a target to the mapper, its kind turned into two flags, both false for a continuous
 * target.
 */
#include "midi/TargetPair.h"

#include "midi/MidiMapper.h"

namespace midiTargets
{
void registerPair (MidiMapper& mapper, const juce::String& id, const juce::String& label, Kind kind, Pair pair)
{
    mapper.registerTarget (id, label, std::move (pair.set), std::move (pair.get), kind == Kind::toggle,
                           kind == Kind::momentary);
}
}   // namespace midiTargets
