#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The per-sample steps of the microphone and the line inputs, apart from the
// engine so they can be measured offline on plain buffers: gain ramps, the gate
// and the fixed drive. The engine calls them from its render, in signal order.
// Audio thread only; nothing here allocates, waits or locks.
namespace micChain
{
constexpr float maxInputGain = 4.0f;   // microphone and line gains, linear
constexpr float defaultGateThreshold = 0.02f;
// Gate envelope: opens within a few milliseconds, closes over about 40 ms at 48 kHz.
constexpr float envelopeRise = 0.01f;
constexpr float envelopeFall = 0.9995f;
constexpr float smallestThreshold = 0.0001f;
// The fixed drive warms the voice and limits the microphone to driveCeiling.
constexpr float driveGain = 1.2f;
constexpr float driveCeiling = 0.85f;

// Replaces NaN and infinities (a broken capture driver) with silence.
void silenceNonFinite (float* samples, int numSamples) noexcept;

// Multiplies each frame by the ramp's next value; `right` may be null.
void applyGainRamp (juce::LinearSmoothedValue<float>& ramp, float* left, float* right, int numSamples) noexcept;

// The gate's gain for an envelope: below the threshold the square of
// envelope / threshold is applied, above it (or with the gate off) nothing.
float gateGain (float envelope, bool gateOn, float threshold) noexcept;

// Gate and drive over the microphone in `left`, written to `left` and `right`:
// the envelope follows the input, then each sample becomes
// tanh (driveGain x gain x x) x driveCeiling. `envelope` carries across blocks.
void gateAndDrive (float* left, float* right, int numSamples, float& envelope, bool gateOn, float threshold) noexcept;
}   // namespace micChain
