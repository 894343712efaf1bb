#include "midi/MixerTargets.h"

#include "controls/InputControls.h"
#include "controls/PadController.h"
#include "midi/MidiMapper.h"
#include "midi/TargetPair.h"

using namespace midiTargets;

namespace
{
using Make = Pair (*) (const MixerTargetParts&);

struct MixerRow
{
    const char* id;
    const char* label;
    Kind kind;
    Make make;
};

template <size_t N>
void registerRows (MidiMapper& mapper, const MixerTargetParts& parts, const MixerRow (&rows)[N])
{
    for (const auto& row : rows)
        registerPair (mapper, row.id, row.label, row.kind, row.make (parts));
}

//==============================================================================
// Microphone: the inputs' controls write the engine and tell the input panel.

Pair micGain (const MixerTargetParts& p)
{
    auto& inputs = p.inputs;
    return { [&inputs] (float x) { inputs.setMicGain (InputControls::maxGain * x); },
             [&inputs] { return clamp01 (inputs.inputs().micGain.load() / InputControls::maxGain); } };
}

Pair micMute (const MixerTargetParts& p)
{
    auto& inputs = p.inputs;
    return { [&inputs] (float x) { inputs.setMicMuted (on (x)); },
             [&inputs] { return flag (inputs.inputs().micMuted.load()); } };
}

// Switching on opens the capture device first and stays off when it cannot.
Pair micOn (const MixerTargetParts& p)
{
    auto& inputs = p.inputs;
    return { [&inputs] (float x) { inputs.setMicOn (on (x)); },
             [&inputs] { return flag (inputs.inputs().micEnabled.load()); } };
}

const MixerRow micLevelRows[] = {
    { "mic_gain", "Mic Gain", Kind::continuous, micGain },
    { "mic_mute", "Mic Mute (toggle)", Kind::toggle, micMute },
};

const MixerRow micSwitchRows[] = {
    { "mic_on", "Mic On/Off", Kind::toggle, micOn },
};

// A press plays a loaded pad from its start, also when it already plays; it
// never stops one. An empty pad does nothing.
Pair padTrigger (const MixerTargetParts& p, int pad)
{
    auto& pads = p.pads;
    return { [&pads, pad] (float x) {
                if (on (x))
                    pads.trigger (pad);
            },
             [] { return 0.0f; } };
}
}   // namespace

void registerMicLevelTargets (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, micLevelRows); }
void registerMicSwitchTarget (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, micSwitchRows); }

void registerSamplePadTargets (MidiMapper& mapper, const MixerTargetParts& parts)
{
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        const auto n = juce::String (pad + 1);
        registerPair (mapper, "sample_" + n, "Sample Pad " + n, Kind::toggle, padTrigger (parts, pad));
    }
}
