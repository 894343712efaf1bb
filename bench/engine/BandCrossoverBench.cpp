#include "BlockShare.h"

#include "engine/BandCrossover.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
// Runs the crossover on one block per iteration; `eachBlock` may move parameters.
template <typename EachBlock>
void run (benchmark::State& state, bool linearPhase, EachBlock&& eachBlock)
{
    BandCrossover crossover;
    crossover.firMode = linearPhase;
    crossover.prepare (bench::sampleRate, bench::blockSize);
    auto buffer = bench::noiseBlock (1, 0.5f);
    juce::dsp::AudioBlock<float> block (buffer);
    int index = 0;
    for (auto _ : state)
    {
        eachBlock (crossover, index++);
        crossover.process (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
}   // namespace

// A kill pressed and released every block keeps every band's ramp moving, so the
// three low-passes are convolved separately.
static void BandCrossoverLinearPhaseWhileGainsMove (benchmark::State& state)
{
    run (state, true, [] (BandCrossover& x, int i) { x.setBandKill (1, i % 2 == 0); });
}
BENCHMARK (BandCrossoverLinearPhaseWhileGainsMove);

static void BandCrossoverLinearPhaseSteadyKill (benchmark::State& state)
{
    run (state, true, [] (BandCrossover& x, int) { x.setBandKill (0, true); });
}
BENCHMARK (BandCrossoverLinearPhaseSteadyKill);

static void BandCrossoverStandardWhileGainsMove (benchmark::State& state)
{
    run (state, false, [] (BandCrossover& x, int i) {
        x.setBandKill (0, true);
        x.setBandGain (2, i % 2 == 0 ? -6.0f : 0.0f);
    });
}
BENCHMARK (BandCrossoverStandardWhileGainsMove);

static void BandCrossoverStandardResting (benchmark::State& state)
{
    run (state, false, [] (BandCrossover&, int) {});
}
BENCHMARK (BandCrossoverStandardResting);
