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
} // namespace bench
