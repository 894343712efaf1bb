#include "ui/midi/MixerTargets.h"
#include "midi/TargetPair.h"

#include "midi/MidiMapper.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/MasterLimiterPanel.h"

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
// Limiter.

void syncLimiterPanel (const MixerTargetParts& p)
{
    if (p.limiterPanel != nullptr)
        p.limiterPanel->syncFromEngine();
}

// A limiter value written, then the panel (once built) shows it.
Pair limiterValue (const MixerTargetParts& p, std::function<void (MasterLimiter&, float)> write,
                   std::function<float (const MasterLimiter&)> read)
{
    return { [p, write] (float x) {
                write (p.engine.limiter, x);
                syncLimiterPanel (p);
            },
             [p, read] { return read (p.engine.limiter); } };
}

Pair limiterOn (const MixerTargetParts& p)
{
    return limiterValue (
        p, [] (MasterLimiter& l, float x) { l.enabled.exchange (on (x)); },
        [] (const MasterLimiter& l) { return flag (l.enabled.load()); });
}

Pair limiterCeiling (const MixerTargetParts& p)
{
    return limiterValue (
        p, [] (MasterLimiter& l, float x) { l.ceiling = 0.5f + 0.5f * x; },
        [] (const MasterLimiter& l) { return clamp01 ((l.ceiling.load() - 0.5f) * 2.0f); });
}

Pair limiterAttack (const MixerTargetParts& p)
{
    return limiterValue (
        p,
        [] (MasterLimiter& l, float x) {
            l.attackMs = juce::jlimit (MasterLimiter::minAttackMs, MasterLimiter::maxAttackMs, 0.1f + 49.9f * x);
        },
        [] (const MasterLimiter& l) { return clamp01 ((l.attackMs.load() - 0.1f) / 49.9f); });
}

Pair limiterRelease (const MixerTargetParts& p)
{
    return limiterValue (
        p, [] (MasterLimiter& l, float x) { l.setReleaseMs (10.0f + 990.0f * x); },
        [] (const MasterLimiter& l) { return clamp01 ((l.releaseMs.load() - 10.0f) / 990.0f); });
}

using KneeButton = juce::Button& (*) (MasterLimiterPanel&);

// A knee is the panel's own preset button, clicked as the mouse would: its
// handler lights it, darkens the others and writes the knee's values. Without
// the panel, or for a knee already lit, nothing happens.
Pair knee (const MixerTargetParts& p, KneeButton buttonOf)
{
    return { [p, buttonOf] (float x) {
                if (on (x) && p.limiterPanel != nullptr && ! buttonOf (*p.limiterPanel).getToggleState())
                    buttonOf (*p.limiterPanel).setToggleState (true, juce::sendNotificationSync);
            },
             [p, buttonOf] {
                 return p.limiterPanel != nullptr ? flag (buttonOf (*p.limiterPanel).getToggleState()) : 0.0f;
             } };
}

Pair softKnee (const MixerTargetParts& p)
{
    return knee (p, [] (MasterLimiterPanel& panel) -> juce::Button& { return panel.softButton; });
}

Pair mediumKnee (const MixerTargetParts& p)
{
    return knee (p, [] (MasterLimiterPanel& panel) -> juce::Button& { return panel.mediumButton; });
}

Pair hardKnee (const MixerTargetParts& p)
{
    return knee (p, [] (MasterLimiterPanel& panel) -> juce::Button& { return panel.hardButton; });
}

const MixerRow limiterRows[] = {
    { "limiter_on", "Limiter On/Off", Kind::toggle, limiterOn },
    { "limiter_soft", "Limiter Knee: SOFT", Kind::toggle, softKnee },
    { "limiter_medium", "Limiter Knee: MEDIUM", Kind::toggle, mediumKnee },
    { "limiter_hard", "Limiter Knee: HARD", Kind::toggle, hardKnee },
    { "limiter_ceiling", "Limiter Ceiling", Kind::continuous, limiterCeiling },
    { "limiter_attack", "Limiter Attack", Kind::continuous, limiterAttack },
    { "limiter_release", "Limiter Release", Kind::continuous, limiterRelease },
};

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

//==============================================================================
// Tap tempo: one tap per press; the delay panel shows the tempo (and, synced,
// the echo follows it).

Pair tap (const MixerTargetParts& p)
{
    return { [p] (float x) {
                if (! on (x))
                    return;
                p.engine.tapTempo.tap();
                if (p.delayPanel != nullptr)
                    p.delayPanel->updateBpmDisplay();
            },
             [] { return 0.0f; } };
}

const MixerRow tapRows[] = {
    { "delay_tap", "Delay Tap Tempo", Kind::momentary, tap },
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

void registerLimiterTargets (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, limiterRows); }
void registerMicLevelTargets (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, micLevelRows); }
void registerMicSwitchTarget (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, micSwitchRows); }
void registerTapTarget (MidiMapper& mapper, const MixerTargetParts& parts) { registerRows (mapper, parts, tapRows); }

void registerSamplePadTargets (MidiMapper& mapper, const MixerTargetParts& parts)
{
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        const auto n = juce::String (pad + 1);
        registerPair (mapper, "sample_" + n, "Sample Pad " + n, Kind::toggle, padTrigger (parts, pad));
    }
}
