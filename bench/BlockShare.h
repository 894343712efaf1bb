#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

// Every audio benchmark reports its cost as a share of one 512-frame block at
// 48 kHz (10.67 ms): 0.02 means the block used 2 % of the time the device gives it.
namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

inline void reportBlockShare (benchmark::State& state)
{
    // seconds per iteration ÷ block period
    state.counters["blockShare"] = benchmark::Counter (
        blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// For decoders: the cost of one iteration that decodes `framesPerIteration` frames
// of audio at `rateHz`, as CPU-time seconds per minute of audio and as a share of
// the block period those frames would fill. Use with UseRealTime() off.
inline void reportDecodeCost (benchmark::State& state, int framesPerIteration, double rateHz)
{
    const auto audioSeconds = framesPerIteration / rateHz;
    state.counters["secondsPerAudioMinute"] = benchmark::Counter (
        audioSeconds / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blockShare"] = benchmark::Counter (
        audioSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One stereo block of white noise between -peak and peak, the same for a seed on every run.
inline juce::AudioBuffer<float> noiseBlock (juce::int64 seed, float peak)
{
    juce::AudioBuffer<float> block (2, blockSize);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (ch, i, random.nextFloat() * (2.0f * peak) - peak);
    return block;
}
}   // namespace bench
