#include "BlockShare.h"

#include "engine/AudioEngine.h"

#include <memory>

// The engine with nothing playing: the cost every block pays before any effect runs.
static void EngineRenderIdle (benchmark::State& state)
{
    auto engine = std::make_unique<AudioEngine>();
    engine->prepareToPlay (bench::blockSize, bench::sampleRate);
    juce::AudioBuffer<float> device (2, bench::blockSize);
    const juce::AudioSourceChannelInfo info (&device, 0, bench::blockSize);
    for (auto _ : state)
    {
        engine->getNextAudioBlock (info);
        benchmark::DoNotOptimize (device.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (EngineRenderIdle);

// Every engine-side bus busy: master gain ramping, cue bus in split mode,
// inputs armed, microphone sends ramping.
static void EngineRenderBusesBusy (benchmark::State& state)
{
    auto engine = std::make_unique<AudioEngine>();
    engine->prepareToPlay (bench::blockSize, bench::sampleRate);
    engine->cueMode = 1;
    engine->cueDeck1 = engine->cueDeck2 = true;
    engine->micEnabled = engine->lineEnabled = engine->line2Enabled = engine->inputCaptureActive = true;
    engine->micDelaySendOn = engine->micReverbSendOn = true;
    juce::AudioBuffer<float> device (2, bench::blockSize);
    const juce::AudioSourceChannelInfo info (&device, 0, bench::blockSize);
    int block = 0;
    for (auto _ : state)
    {
        engine->masterGain = (++block & 1) != 0 ? 0.5f : 0.9f;
        engine->micDelaySend = (block & 2) != 0 ? 0.2f : 0.7f;
        engine->getNextAudioBlock (info);
        benchmark::DoNotOptimize (device.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (EngineRenderBusesBusy);
