#include "EngineBlocks.h"

#include <memory>

// The engine with nothing playing: the cost every block pays before any effect runs.
static void EngineRenderIdle (benchmark::State& state)
{
    auto engine = std::make_unique<AudioEngine>();
    engine->prepareToPlay (bench::blockSize, bench::sampleRate);
    bench::timeEngineBlocks (state, *engine);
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
    int block = 0;
    bench::timeEngineBlocks (state, *engine, [&] {
        engine->masterGain = (++block & 1) != 0 ? 0.5f : 0.9f;
        engine->micDelaySend = (block & 2) != 0 ? 0.2f : 0.7f;
    });
}
BENCHMARK (EngineRenderBusesBusy);
