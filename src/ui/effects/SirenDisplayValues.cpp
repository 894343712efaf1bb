#include "ui/effects/SirenDisplayValues.h"

#include <cmath>

float safeDisplayValue (float value, float fallback, float lowest, float highest) noexcept
{
    return juce::jlimit (lowest, highest, std::isfinite (value) ? value : fallback);
}

namespace
{
float read (const std::atomic<float>& field, float fallback, float lowest, float highest) noexcept
{
    return safeDisplayValue (field.load (std::memory_order_relaxed), fallback, lowest, highest);
}

int shape (const std::atomic<int>& field, int fallback) noexcept
{
    const auto v = field.load (std::memory_order_relaxed);
    return v >= 0 && v <= 3 ? v : fallback;
}
}   // namespace

SirenDisplayValues readSirenDisplay (const SirenGenerator& siren) noexcept
{
    SirenDisplayValues d;
    d.gateOpen = siren.trigger.load();
    d.envelope = read (siren.envelope, 0.0f, 0.0f, 1.0f);
    d.sounding = d.gateOpen || d.envelope > SirenGenerator::silenceThreshold;
    d.pitchHz = read (siren.pitch, 280.0f, 20.0f, 16000.0f);
    d.modRate = read (siren.modRate, 0.5f, 0.01f, 30.0f);
    d.modDepth = read (siren.modDepth, 24.0f, 0.0f, 48.0f);
    d.tremRate = read (siren.tremRate, 0.0f, 0.0f, 30.0f);
    d.tremDepth = read (siren.tremDepth, 0.0f, 0.0f, 1.0f);
    d.frequencyHz = read (siren.outputFrequency, 280.0f, 20.0f, 16000.0f);
    d.level = read (siren.displayLevel, 1.0f, 0.0f, 1.0f);
    d.waveform = shape (siren.waveform, 3);
    d.lfoWave = shape (siren.lfoWave, 0);
    d.modDestFlags = siren.modDestFlags.load (std::memory_order_relaxed);
    return d;
}
