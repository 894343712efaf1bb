#pragma once

#include "engine/AudioEngine.h"

class EQPanel;
class MidiMapper;

// What the equaliser, microphone and sample-pad trigger targets
// reach: the engine's blocks and the panels that show them. The panels exist
// before registration and outlive the mapper; a null one only skips its panel
// step.
struct MixerTargetParts
{
    AudioEngine& engine;
    EQPanel* eqPanel = nullptr;
};

// Each registers one row group of the registry, in the group's own order; the
// caller places the groups (they interleave with other families).
// Message thread; the targets' setters and getters too.
void registerEqualiserTargets (MidiMapper& mapper, const MixerTargetParts& parts); // eq_on, eight bands, 31 graphic
void registerMicLevelTargets (MidiMapper& mapper, const MixerTargetParts& parts);  // mic_gain, mic_mute
void registerMicSwitchTarget (MidiMapper& mapper, const MixerTargetParts& parts);  // mic_on
void registerSamplePadTargets (MidiMapper& mapper, const MixerTargetParts& parts); // sample_1 .. sample_8
