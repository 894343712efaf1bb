/*
 * Zeroes bad values, scales, gates and saturates blocks of samples, holding no state of its own:
 * the ramp and the envelope belong to the caller and carry on from block to block.
 */
#include "engine/MicChain.h"

#include "engine/FastMath.h"

#include <cmath>

namespace micChain
{
// An infinity let through would stick in gateAndDrive()'s envelope, since its decay only
// multiplies it, and would hold the gate open.
void silenceNonFinite (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! std::isfinite (samples[i]))
            samples[i] = 0.0f;
}

void applyGainRamp (juce::LinearSmoothedValue<float>& ramp, float* left, float* right, int numSamples) noexcept
{
    if (! ramp.isSmoothing())
    {
        const auto gain = ramp.getTargetValue();
        juce::FloatVectorOperations::multiply (left, gain, numSamples);
        if (right != nullptr)
            juce::FloatVectorOperations::multiply (right, gain, numSamples);
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        // Taken once per frame, so both channels get the same gain.
        const auto gain = ramp.getNextValue();
        left[i] *= gain;
        if (right != nullptr)
            right[i] *= gain;
    }
}

float gateGain (float envelope, bool gateOn, float threshold) noexcept
{
    if (! gateOn || threshold <= envelope)
        return 1.0f;
    // Envelope 0.01 against threshold 0.02 gives 0.5, squared to a gain of 0.25.
    const auto share = envelope / juce::jmax (smallestThreshold, threshold);
    return share * share;
}

void gateAndDrive (float* left, float* right, int numSamples, float& envelope, bool gateOn, float threshold) noexcept
{
    auto e = envelope;
    const auto saturate = FastMath::tanhForThisBlock();
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = left[i];
        const auto level = std::abs (x);
        e = level > e ? envelopeRise * level + (1.0f - envelopeRise) * e : envelopeFall * e;
        const auto y = saturate (driveGain * gateGain (e, gateOn, threshold) * x) * driveCeiling;
        left[i] = y;
        right[i] = y;
    }
    envelope = e;
}
}   // namespace micChain
