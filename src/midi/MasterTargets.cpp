/*
 * Registers the master gain and limiter controls with the mapper as pairs of setter and getter. A
 * setter turns the controller's 0..1 into the control's own unit and passes it to MasterControls;
 * the getter reads the present value and turns it back into 0..1. Both directions of a limiter
 * slider share one Travel, so a value set through a target reads back at the same position.
 */
#include "midi/MasterTargets.h"

#include "controls/MasterControls.h"
#include "midi/TargetPair.h"

using namespace midiTargets;

namespace
{
// A control's value over its travel (low .. high) from 0..1, and back; values
// written elsewhere read within 0..1.
struct Travel
{
    float low, high;
    // With the attack travel, 0.5 gives 0.1 + 49.9 * 0.5 = 25.05 ms.
    float at (float x) const { return low + (high - low) * x; }
    // The two ends must differ, as their distance is the divisor. A ceiling of 0.3 gives (0.3 -
    // 0.5) / 0.5 = -0.4, which is clamped to 0.
    float of (float value) const { return clamp01 ((value - low) / (high - low)); }
};

constexpr Travel ceilingTravel { 0.5f, 1.0f }, attackTravel { 0.1f, 50.0f }, releaseTravel { 10.0f, 1000.0f };

// A knee is lit by a press; off never darkens a lit knee.
Pair knee (MasterControls& c, int index)
{
    // All three knee getters compare against the one index from knee(), so choosing a knee turns
    // the others' feedback off without a call to their setters.
    return { [&c, index] (float x) {
                if (on (x))
                    c.chooseKnee (index);
            },
             [&c, index] { return flag (c.knee() == index); } };
}
}   // namespace

void registerMasterGainTarget (MidiMapper& mapper, MasterControls& c)
{
    registerPair (mapper, "master_gain", "Master Gain", Kind::continuous,
                  { [&c] (float x) { c.setMasterGain (x); }, [&c] { return clamp01 (c.masterGain()); } });
}

void registerLimiterTargets (MidiMapper& mapper, MasterControls& c)
{
    registerPair (mapper, "limiter_on", "Limiter On/Off", Kind::toggle,
                  { [&c] (float x) { c.setLimiterOn (on (x)); }, [&c] { return flag (c.limiter().enabled.load()); } });
    // The index is both what chooseKnee() receives and what knee() is compared with, so the two
    // must number the knees alike.
    registerPair (mapper, "limiter_soft", "Limiter Knee: SOFT", Kind::toggle, knee (c, 0));
    registerPair (mapper, "limiter_medium", "Limiter Knee: MEDIUM", Kind::toggle, knee (c, 1));
    registerPair (mapper, "limiter_hard", "Limiter Knee: HARD", Kind::toggle, knee (c, 2));
    registerPair (mapper, "limiter_ceiling", "Limiter Ceiling", Kind::continuous,
                  { [&c] (float x) { c.setCeiling (ceilingTravel.at (x)); },
                    [&c] { return ceilingTravel.of (c.limiter().ceiling.load()); } });
    registerPair (mapper, "limiter_attack", "Limiter Attack", Kind::continuous,
                  { [&c] (float x) { c.setAttackMs (attackTravel.at (x)); },
                    [&c] { return attackTravel.of (c.limiter().attackMs.load()); } });
    registerPair (mapper, "limiter_release", "Limiter Release", Kind::continuous,
                  { [&c] (float x) { c.setReleaseMs (releaseTravel.at (x)); },
                    [&c] { return releaseTravel.of (c.limiter().releaseMs.load()); } });
}
