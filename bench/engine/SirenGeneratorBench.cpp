#include "BlockShare.h"

#include "engine/SirenGenerator.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// The dearest sounding state: saw with every modulation on (filter moved per
// sample, wobble, tremolo, sub) while the pitch sweeps.
void SirenGeneratorSounding (benchmark::State& state)
{
    SirenGenerator siren;
    siren.prepare (bench::sampleRate);
    siren.waveform = 2;
    siren.modDestFlags = 7;
    siren.subOn = true;
    siren.lfo2Depth = 3.0f;
    siren.tremRate = 6.0f;
    siren.tremDepth = 0.5f;
    siren.setTrigger (true);
    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    for (auto _ : state)
    {
        buffer.clear();
        juce::dsp::AudioBlock<float> block (buffer);
        siren.render (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (SirenGeneratorSounding);

// Gate closed and the tail gone: the render must cost next to nothing.
void SirenGeneratorSilent (benchmark::State& state)
{
    SirenGenerator siren;
    siren.prepare (bench::sampleRate);
    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    buffer.clear();
    for (auto _ : state)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        siren.render (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (SirenGeneratorSilent);
}   // namespace
