// Controller targets of the crossover and the siren on the real main
// component, as the message thread runs them: a split frequency moved in
// linear-phase mode (three low-pass kernels designed and staged), and a
// continuous siren control moved through its panel knob.
#include <benchmark/benchmark.h>

#include "ui/main/MainComponent.h"
#include "support/MainUnderTest.h"

namespace
{
void runSetter (benchmark::State& state, MainComponent& main, const juce::String& id)
{
    const auto* target = main.midiMapper.findTarget (id);
    if (target == nullptr)
    {
        state.SkipWithError ("no such target");
        return;
    }
    // Two values in turn, so every call moves the control.
    float x = 0.25f;
    for (auto _ : state)
    {
        target->setter (x);
        x = x < 0.5f ? 0.75f : 0.25f;
    }
}

void BM_CrossoverSplitTargetLinearPhase (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    main.engine.prepareToPlay (512, 48000.0);
    main.engine.crossover.firMode = true;
    runSetter (state, main, "xover_freq_1");
}
BENCHMARK (BM_CrossoverSplitTargetLinearPhase)->Unit (benchmark::kMillisecond);

void BM_SirenContinuousTarget (benchmark::State& state)
{
    test::MainUnderTest main;
    main.stopTimer();
    runSetter (state, main, "siren_tone");
}
BENCHMARK (BM_SirenContinuousTarget)->Unit (benchmark::kMicrosecond);
}   // namespace
