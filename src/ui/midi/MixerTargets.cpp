#include "ui/midi/MixerTargets.h"
#include "midi/TargetPair.h"

#include "midi/MidiMapper.h"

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
// Microphone. No panel shows these from here: the input panel and the MIC
// button read the engine on their own timers.

Pair micGain (const MixerTargetParts& p)
{
    return { [p] (float x) { p.engine.micGain.exchange (juce::jlimit (0.0f, 4.0f, 4.0f * x)); },
             [p] { return clamp01 (p.engine.micGain.load() / 4.0f); } };
}

Pair micMute (const MixerTargetParts& p)
{
    return { [p] (float x) { p.engine.micMuted.exchange (on (x)); }, [p] { return flag (p.engine.micMuted.load()); } };
}

// Switching on opens the capture device first and stays off when it cannot.
Pair micOn (const MixerTargetParts& p)
{
    return { [p] (float x) { p.engine.setMicEnabled (on (x)); }, [p] { return flag (p.engine.micEnabled.load()); } };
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
    return { [p, pad] (float x) {
                if (on (x))
                    p.engine.samplePads.trigger (pad);
            },
             [] { return 0.0f; } };
}
} // namespace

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
