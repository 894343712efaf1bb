#pragma once

#include "engine/AudioEngine.h"

class MidiMapper;

// What the microphone and sample-pad trigger targets reach: the engine's blocks.
struct MixerTargetParts
{
    AudioEngine& engine;
};

// Each registers one row group of the registry, in the group's own order; the
// caller places the groups (they interleave with other families).
// Message thread; the targets' setters and getters too.
void registerMicLevelTargets (MidiMapper& mapper, const MixerTargetParts& parts);  // mic_gain, mic_mute
void registerMicSwitchTarget (MidiMapper& mapper, const MixerTargetParts& parts);  // mic_on
void registerSamplePadTargets (MidiMapper& mapper, const MixerTargetParts& parts); // sample_1 .. sample_8
