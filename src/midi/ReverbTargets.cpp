/*
 * Offers the spring reverb's knobs and switches as MIDI targets. Setters go through the reverb's
 * controls, while getters read either the engine's atomics or the controls' own state and turn it
 * back into 0 to 1. The table ties each id to the function that builds its pair, and registration
 * picks rows by id.
 */
#include "midi/ReverbTargets.h"

#include "controls/ReverbControls.h"
#include "midi/TargetRows.h"

using namespace midiTargets;

// Named, not anonymous: the unity build joins this file to the other groups' targets.
namespace reverbTargets
{
using Controls = ReverbControls*;

// A value spread linearly over low..high from 0..1, read back within 0..1.
Pair linear (Controls c, void (ReverbControls::*set) (float), const std::atomic<float> SpringReverb::*field, float low,
             float high)
{
    // The getter is the exact inverse of the setter: over 0 to 8, a fader at 0.25 would set 2, and
    // 2 reads back as 0.25. The bounds must differ, as the getter divides by their distance. Only
    // the reading is clamped; x is expected within 0 to 1.
    return { [c, set, low, high] (float x) { (c->*set) (low + (high - low) * x); },
             [c, field, low, high] { return clamp01 (((c->reverb().*field).load() - low) / (high - low)); } };
}

Pair dispersion (const Controls& c)
{
    return linear (c, &ReverbControls::setDispersion, &SpringReverb::dispersion, 0.0f, ReverbControls::maxDispersion);
}

// The output filter's knob over its whole travel, on the detents STEP gives it.
Pair sendFilter (const Controls& c)
{
    // The knob runs from -1 to 1 with its centre at 0, so 0.5 on the fader is the middle. A fader
    // at 0.75 sets 0.5, which reads back as (0.5 + 1) * 0.5 = 0.75.
    return { [c] (float x) { c->setFilterPosition (2.0 * x - 1.0); },
             [c] { return clamp01 ((float) ((c->filterPosition() + 1.0) * 0.5)); } };
}

Pair sendFilterQ (const Controls& c)
{
    // Being constexpr, the bounds can be used in both lambdas without a capture.
    constexpr auto low = DeckFilter::minResonance, high = DeckFilter::maxResonance;
    return { [c] (float x) { c->setResonance (low + (high - low) * x); },
             [c] { return clamp01 ((c->resonance() - low) / (high - low)); } };
}

// STEP changes only when a controller asks for the other state, as a click would.
Pair filterStep (const Controls& c)
{
    return { [c] (float x) {
                // Compares states first, so a controller that repeats a value above 0.5 does not
                // set STEP again.
                if (on (x) != c->stepped())
                    c->setStepped (on (x));
            },
             [c] { return flag (c->stepped()); } };
}

// The setter finds the band by index and the getter by field, so the two arguments must name the
// same band; otherwise toggle mode would flip one band by the state of another.
Pair band (Controls c, int index, const std::atomic<bool> SpringReverb::*field)
{
    return { [c, index] (float x) { c->setBand (index, on (x)); }, [c, field] { return flag ((c->reverb().*field).load()); } };
}

Pair bandLow (const Controls& c) { return band (c, 0, &SpringReverb::bandLow); }
Pair bandMid (const Controls& c) { return band (c, 1, &SpringReverb::bandMid); }
Pair bandTop (const Controls& c) { return band (c, 2, &SpringReverb::bandTop); }

// With bounds of 0 and 1 the value passes through unchanged in both directions.
Pair wet (const Controls& c) { return linear (c, &ReverbControls::setWet, &SpringReverb::wetLevel, 0.0f, 1.0f); }
Pair room (const Controls& c) { return linear (c, &ReverbControls::setRoom, &SpringReverb::roomSize, 0.0f, 1.0f); }
Pair damping (const Controls& c) { return linear (c, &ReverbControls::setDamping, &SpringReverb::damping, 0.0f, 1.0f); }
Pair width (const Controls& c) { return linear (c, &ReverbControls::setWidth, &SpringReverb::width, 0.0f, 1.0f); }

Pair freeze (const Controls& c)
{
    // Reads the engine's flag rather than the last MIDI value, so a toggle press also follows a
    // change made elsewhere.
    return { [c] (float x) { c->setFreeze (on (x)); }, [c] { return flag (c->reverb().freeze.load()); } };
}

Pair reverbOn (const Controls& c)
{
    return { [c] (float x) { c->setOn (on (x)); }, [c] { return flag (c->reverb().enabled.load()); } };
}

// The ids are what callers name in the list given to registration, so a changed id here must
// change there too.
const Row<Controls> reverbRows[] = {
    { "reverb_disp", "Reverb Chirp/Dispersion", Kind::continuous, dispersion },
    { "reverb_filt", "Reverb Send Filter", Kind::continuous, sendFilter },
    { "reverb_filt_q", "Reverb Send Filter Q", Kind::continuous, sendFilterQ },
    { "reverb_filt_step", "Reverb Filter STEP", Kind::toggle, filterStep },
    { "reverb_band_low", "Reverb Band LOW", Kind::toggle, bandLow },
    { "reverb_band_mid", "Reverb Band MID", Kind::toggle, bandMid },
    { "reverb_band_top", "Reverb Band HIGH", Kind::toggle, bandTop },
    { "reverb_mix", "Reverb Wet", Kind::continuous, wet },
    { "reverb_room", "Reverb Room Size", Kind::continuous, room },
    { "reverb_damp", "Reverb Damping", Kind::continuous, damping },
    { "reverb_width", "Reverb Width", Kind::continuous, width },
    { "reverb_freeze", "Reverb Freeze", Kind::toggle, freeze },
    { "reverb_on", "Reverb On/Off", Kind::toggle, reverbOn },
};
}   // namespace reverbTargets

void registerReverbTargets (MidiMapper& mapper, ReverbControls& controls, std::initializer_list<const char*> ids)
{
    // The targets copy this pointer, so the controls must stay alive as long as a target can be
    // called.
    registerRows (mapper, reverbTargets::reverbRows, reverbTargets::Controls (&controls), ids);
}
