// The inputs and the master dynamics per 512-frame block at 48 kHz: the
// limiter at the end of the mix, in its busiest states.

#include "BlockShare.h"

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
} // namespace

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
