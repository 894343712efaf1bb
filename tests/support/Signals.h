#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <limits>

// Test signals. Every generator returns a fresh buffer; rates default to 48 kHz.
namespace test
{
constexpr double defaultRate = 48000.0;
constexpr int defaultBlock = 512;
// What hostile parameters and samples are made of.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// A sine of the given peak on every channel, starting at phase 0.
juce::AudioBuffer<float> sine (double freqHz, float peak, int numFrames,
                               double rate = defaultRate, int numChannels = 2);

// Uniform white noise in [-peak, peak], reproducible from the seed.
juce::AudioBuffer<float> whiteNoise (float peak, int numFrames, int numChannels = 2, std::uint32_t seed = 1);

// Zeros with one sample of the given height at frame `at`.
juce::AudioBuffer<float> impulse (int numFrames, int at = 0, float height = 1.0f, int numChannels = 2);

// Every sample equal to value.
juce::AudioBuffer<float> constant (float value, int numFrames, int numChannels = 2);

// The sum of two buffers of the same shape.
juce::AudioBuffer<float> mix (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// The buffer shifted later by delaySamples (zeros in front), same length.
juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& source, int delaySamples);
}   // namespace test
