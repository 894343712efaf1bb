/*
 * Times the equaliser's process() with all bands moved and with none moved; each case prepares its
 * own instance and sets any gains before the shared loop, so setup stays out of the timing.
 */
#include "BlockShare.h"

#include "engine/ParametricEqualiser.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
void run (benchmark::State& state, ParametricEqualiser& eq)
{
    auto buffer = bench::noiseBlock (1, 0.25f);
    for (auto _ : state)
    {
        eq.process (juce::dsp::AudioBlock<float> (buffer));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
}   // namespace

// Worst case: every band of both sets boosted or cut.
static void ParametricEqualiserAllBandsActive (benchmark::State& state)
{
    ParametricEqualiser eq;
    eq.prepare ({ bench::sampleRate, (juce::uint32) bench::blockSize, 2 });
    // Signs alternate, so band 0 gets 3 and band 1 gets -3: no band stays at zero gain.
    for (int b = 0; b < ParametricEqualiser::numParametricBands; ++b)
        eq.setBandGain (b, b % 2 == 0 ? 3.0f : -3.0f);
    for (int b = 0; b < ParametricEqualiser::numGraphicBands; ++b)
        eq.setGraphicGain (b, b % 2 == 0 ? 2.0f : -2.0f);
    run (state, eq);
}
BENCHMARK (ParametricEqualiserAllBandsActive);

// The usual state on stage: the equaliser on, every band flat.
static void ParametricEqualiserFlat (benchmark::State& state)
{
    ParametricEqualiser eq;
    eq.prepare ({ bench::sampleRate, (juce::uint32) bench::blockSize, 2 });
    // No gain is set after prepare(), so this measures the bands at their defaults.
    run (state, eq);
}
BENCHMARK (ParametricEqualiserFlat);
