/*
 * Brings master gain and limiter values into range, writes them to the engine and then tells the
 * listeners. litKnee records the knee last chosen; a later change of ceiling, attack or release
 * made here drops it, while switching the limiter on or off keeps it.
 */
#include "app/MasterControls.h"

#include <cmath>

MasterControls::MasterControls (AudioEngine& e) : engine (e) {}

void MasterControls::setMasterGain (float gain)
{
    // Clamping alone would let a NaN through, because every comparison with it is false.
    if (! std::isfinite (gain))
        return;
    engine.masterGain = juce::jlimit (0.0f, 1.0f, gain);
    changed();
}

void MasterControls::setLimiterOn (bool on)
{
    engine.limiter.enabled = on;
    changed();
}

void MasterControls::setCeiling (float ceiling)
{
    if (! std::isfinite (ceiling))
        return;
    engine.limiter.ceiling = juce::jlimit (MasterLimiter::minCeiling, MasterLimiter::maxCeiling, ceiling);
    litKnee = noKnee;
    changed();
}

void MasterControls::setAttackMs (float ms)
{
    if (! std::isfinite (ms))
        return;
    engine.limiter.attackMs = juce::jlimit (MasterLimiter::minAttackMs, MasterLimiter::maxAttackMs, ms);
    litKnee = noKnee;
    changed();
}

void MasterControls::setReleaseMs (float ms)
{
    if (! std::isfinite (ms))
        return;
    engine.limiter.setReleaseMs (juce::jlimit (MasterLimiter::minReleaseMs, MasterLimiter::maxReleaseMs, ms));
    litKnee = noKnee;
    changed();
}

void MasterControls::chooseKnee (int knee)
{
    if (knee < 0 || knee >= numKnees)
        return;
    // Choosing the lit knee again writes nothing to the limiter, yet the listeners are still told.
    if (knee != litKnee)
    {
        litKnee = knee;
        writeLimiter (kneeSettings[(size_t) knee]);
    }
    changed();
}

void MasterControls::resetLimiter()
{
    litKnee = noKnee;
    writeLimiter (resetSetting);
    changed();
}

void MasterControls::engineReset()
{
    // Only the mark is dropped; the limiter's values are left as they stand.
    litKnee = noKnee;
    changed();
}

void MasterControls::writeLimiter (const LimiterSetting& setting)
{
    engine.limiter.ceiling = setting.ceiling;
    engine.limiter.attackMs = setting.attackMs;
    engine.limiter.setReleaseMs (setting.releaseMs);
}

void MasterControls::changed()
{
    listeners.tell ([this] (Listener& l) { l.masterChanged (*this); });
}
