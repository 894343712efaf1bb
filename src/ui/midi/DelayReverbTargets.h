#pragma once

#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include <initializer_list>
#include <memory>

class DelayPanel;
class MidiMapper;
class PlayerPanel;
class ReverbPanel;

// What the tape delay's and spring reverb's MIDI targets reach: the two engine
// blocks, the two effect panels and both decks' delay knobs. The panels are
// looked up at each call through their owners; an empty owner makes a target
// skip its panel step, and its getter return its fallback.
struct DelayReverbParts
{
    TapeDelay& delay;
    SpringReverb& reverb;
    const std::unique_ptr<DelayPanel>& delayPanel;
    const std::unique_ptr<ReverbPanel>& reverbPanel;
    const std::unique_ptr<PlayerPanel>& deck1Panel;
    const std::unique_ptr<PlayerPanel>& deck2Panel;
};

// Registers the delay and reverb targets `ids` names ("delay_feedback",
// "reverb_disp", ...), in that order; other ids register nothing. The registry
// interleaves these rows with the other groups, so the order is the caller's.
// Message thread; the targets' setters and getters too. Engine-side targets
// store into the blocks' atomics and run their recompute step at once; the
// panels then re-read the engine without notifications. Panel-side targets move
// a control as the mouse would, so its own handler writes the engine.
void registerDelayReverbTargets (MidiMapper& mapper, const DelayReverbParts& parts,
                                 std::initializer_list<const char*> ids);
