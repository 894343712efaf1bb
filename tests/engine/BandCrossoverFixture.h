/*
 * Sets a crossover to one of its two modes and runs a whole buffer through it block by block, so
 * tests can compare output with input.
 */
#pragma once

#include "engine/BandCrossover.h"

#include "support/OfflineRender.h"
#include "support/Signals.h"

// Shared by the crossover's tests: modes, bands and an offline render.
namespace test
{
namespace crossover
{
constexpr int latency = BandCrossover::linearPhaseLatency;
enum Band
{
    // The values are the band indices that the crossover's setters take, from 0 to 3.
    sub,
    bass,
    mid,
    high
};

struct Mode
{
    const char* name;
    bool linearPhase;
};
constexpr Mode bothModes[] = { { "linear-phase", true }, { "standard", false } };

inline void prepare (BandCrossover& x, bool linearPhase, double rate = defaultRate, int block = defaultBlock)
{
    // The mode is set first, so that prepare already finds it.
    x.firMode = linearPhase;
    x.prepare (rate, block);
}

inline juce::AudioBuffer<float> render (BandCrossover& x, juce::AudioBuffer<float> input, int block = defaultBlock)
{
    // The input came by value, so the caller's buffer stays as it was.
    return renderInPlace (std::move (input), block, [&x] (juce::dsp::AudioBlock<float>& b) { x.process (b); });
}
}   // namespace crossover
}   // namespace test
