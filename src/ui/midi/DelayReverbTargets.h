#pragma once

#include "engine/SpringReverb.h"

#include <initializer_list>
#include <memory>

class MidiMapper;
class ReverbPanel;

// What the spring reverb's MIDI targets reach: the engine block and its panel,
// looked up at each call through its owner; an empty owner makes a target skip
// its panel step, and its getter return its fallback. (The main echo's targets
// call its control object: midi/DelayTargets.h.)
struct DelayReverbParts
{
    SpringReverb& reverb;
    const std::unique_ptr<ReverbPanel>& reverbPanel;
};

// Registers the reverb targets `ids` names ("reverb_disp", "reverb_mix", ...),
// in that order; other ids register nothing. The registry interleaves these
// rows with the other groups, so the order is the caller's.
// Message thread; the targets' setters and getters too. Engine-side targets
// store into the block's atomics and run its recompute step at once; the panel
// then re-reads the engine without notifications. Panel-side targets move a
// control as the mouse would, so its own handler writes the engine.
void registerDelayReverbTargets (MidiMapper& mapper, const DelayReverbParts& parts,
                                 std::initializer_list<const char*> ids);
