#pragma once

#include <benchmark/benchmark.h>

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
} // namespace bench
