#pragma once

#include "BlockShare.h"

#include "engine/AudioEngine.h"

// Times whole engine blocks into a stereo device buffer and reports their block
// share. `beforeEachBlock` does what a device, panel or capture thread would do
// between two blocks; it is timed with the block, as it is cheap next to it.
namespace bench
{
template <typename BeforeEachBlock>
void timeEngineBlocks (benchmark::State& state, AudioEngine& engine, BeforeEachBlock&& beforeEachBlock)
{
    juce::AudioBuffer<float> device (2, blockSize);
    const juce::AudioSourceChannelInfo info (&device, 0, blockSize);
    for (auto _ : state)
    {
        beforeEachBlock();
        engine.getNextAudioBlock (info);
        benchmark::DoNotOptimize (device.getReadPointer (0));
    }
    reportBlockShare (state);
}

inline void timeEngineBlocks (benchmark::State& state, AudioEngine& engine)
{
    timeEngineBlocks (state, engine, [] {});
}
}   // namespace bench
