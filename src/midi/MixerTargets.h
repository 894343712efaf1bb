#pragma once

class InputControls;
class MidiMapper;
class PadController;

// What the microphone and sample-pad trigger targets reach: the inputs'
// controls, which write the engine and tell every view (the input panel once
// its drawer has built it), and the pads' controls, which every pad button
// plays through too. Neither is a component, so the targets work with or
// without a window. Both outlive the mapper's use of them.
struct MixerTargetParts
{
    InputControls& inputs;
    PadController& pads;
};

// Each registers one row group of the registry, in the group's own order; the
// caller places the groups (they interleave with other families).
// Message thread; the targets' setters and getters too.
void registerMicLevelTargets (MidiMapper& mapper, const MixerTargetParts& parts);    // mic_gain, mic_mute
void registerMicSwitchTarget (MidiMapper& mapper, const MixerTargetParts& parts);    // mic_on
void registerSamplePadTargets (MidiMapper& mapper, const MixerTargetParts& parts);   // sample_1 .. sample_8
