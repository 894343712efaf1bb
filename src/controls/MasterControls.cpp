/*
 * The values live in the engine; only the lit knee is kept here. A setter writes the engine first
 * and then tells the listeners, so they read the new state. The three limiter setters share
 * changeLimiter, while a knee and the reset write all three limiter values together through
 * writeLimiter.
 */
#include "controls/MasterControls.h"

#include <cmath>

MasterControls::MasterControls (AudioEngine& e) : engine (e) {}

void MasterControls::setMasterGain (float gain)
{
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
    changeLimiter (ceiling, MasterLimiter::minCeiling, MasterLimiter::maxCeiling,
                   [this] (float value) { engine.limiter.ceiling = value; });
}

void MasterControls::setAttackMs (float ms)
{
    changeLimiter (ms, MasterLimiter::minAttackMs, MasterLimiter::maxAttackMs,
                   [this] (float value) { engine.limiter.attackMs = value; });
}

void MasterControls::setReleaseMs (float ms)
{
    changeLimiter (ms, MasterLimiter::minReleaseMs, MasterLimiter::maxReleaseMs,
                   [this] (float value) { engine.limiter.setReleaseMs (value); });
}

template <typename Write>
void MasterControls::changeLimiter (float value, float lowest, float highest, Write write)
{
    // NaN fails every comparison, so jlimit could not bound it; infinities are refused here too,
    // not limited to an end of the range.
    if (! std::isfinite (value))
        return;
    write (juce::jlimit (lowest, highest, value));
    litKnee = noKnee;
    changed();
}

void MasterControls::chooseKnee (int knee)
{
    if (knee < 0 || knee >= numKnees)
        return;
    if (knee != litKnee)
    {
        // Knee 1, for example, writes ceiling 0.891, attack 3 ms and release 200 ms.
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
    // Only the knee is cleared; the values already in the engine stay as they are.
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
