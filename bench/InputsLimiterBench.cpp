// The inputs and the master dynamics per 512-frame block at 48 kHz, in their
// busiest states: the feedback killer with all six notches working, and the
// limiter at the end of the mix.

#include "BlockShare.h"

#include "engine/FeedbackKiller.h"
#include "engine/MasterLimiter.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
juce::AudioBuffer<float> loudNoiseBlock()
{
    juce::AudioBuffer<float> block (2, bench::blockSize);
    juce::Random random (11);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < bench::blockSize; ++i)
            block.setSample (ch, i, 4.0f * (random.nextFloat() - 0.5f));   // over the ceiling most of the time
    return block;
}

// Six steady howls on bin centres over a little noise: one second of it, block
// after block, keeps all six notches placed and refreshed.
juce::AudioBuffer<float> sixHowls()
{
    constexpr int bins[] = { 12, 23, 37, 58, 91, 140 };
    juce::AudioBuffer<float> howls (1, static_cast<int> (bench::sampleRate));
    juce::Random random (3);
    for (int i = 0; i < howls.getNumSamples(); ++i)
    {
        float x = 0.01f * (random.nextFloat() - 0.5f);
        for (const auto bin : bins)
            x += 0.1f * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (bin * (i % 1024)) / 1024.0f);
        howls.setSample (0, i, x);
    }
    return howls;
}
} // namespace

static void FeedbackKillerSixNotches (benchmark::State& state)
{
    FeedbackKiller killer;
    killer.enabled = true;
    killer.prepare (bench::sampleRate);
    const auto howls = sixHowls();
    juce::AudioBuffer<float> block (1, bench::blockSize);
    int start = 0;
    for (auto _ : state)
    {
        block.copyFrom (0, 0, howls, 0, start, bench::blockSize);
        start = (start + bench::blockSize) % (howls.getNumSamples() - bench::blockSize);
        killer.process (block.getWritePointer (0), bench::blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (FeedbackKillerSixNotches);

// Stereo, limiting every block, the longest smoothing window.
static void LimiterStereoLimiting (benchmark::State& state)
{
    MasterLimiter limiter;
    limiter.attackMs = 3.0f;
    limiter.prepare (bench::sampleRate);
    const auto input = loudNoiseBlock();
    auto out = input;
    for (auto _ : state)
    {
        out.makeCopyOf (input, true);
        limiter.process (out.getWritePointer (0), out.getWritePointer (1), bench::blockSize);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (LimiterStereoLimiting);
