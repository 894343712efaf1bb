// Tape delay cost per 512-frame stereo block at 48 kHz, in its busiest states.

#include "BlockShare.h"

#include "engine/TapeDelay.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
// Everything that costs on: filtered send, wow, flutter, sample-and-hold, tone,
// drive and a loop that sings (tanh limiter every sample).
void setEverythingOn (TapeDelay& delay)
{
    delay.wowDepth = 2.0f;
    delay.flutterDepth = 0.5f;
    delay.setSandHOn (true);
    delay.setSandHRate (20.0f);
    delay.setDamp (0.8f);
    delay.setFeedback (1.1f);
    delay.bandLow = false;
    delay.bandMid = true;
    delay.bandTop = false;
    delay.updateBandRouting();
    delay.prepare (bench::sampleRate);
}

}   // namespace

static void TapeDelayEverythingOn (benchmark::State& state)
{
    TapeDelay delay;
    setEverythingOn (delay);
    const auto input = bench::noiseBlock (7, 0.5f);
    auto out = input;
    for (auto _ : state)
    {
        delay.sendIn (juce::dsp::AudioBlock<const float> (input), 0.8f, true);
        delay.process (juce::dsp::AudioBlock<float> (out));
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (TapeDelayEverythingOn);

// The engine's four echoes in one block: main (filtered send), vinyl, siren
// (following the main delay) and the microphone's input echo.
static void TapeDelayAllFourEchoes (benchmark::State& state)
{
    TapeDelay main, vinyl, siren, mic;
    setEverythingOn (main);
    for (auto* d : { &vinyl, &siren, &mic })
        d->prepare (bench::sampleRate);
    const auto input = bench::noiseBlock (7, 0.5f);
    auto out = input, micEcho = input;
    for (auto _ : state)
    {
        const juce::dsp::AudioBlock<const float> source (input);
        main.sendIn (source, 0.8f, true);
        vinyl.sendIn (source, 1.0f, false);
        siren.copySettingsFrom (main);
        siren.sendIn (source, 0.5f, false);
        mic.copySettingsFrom (main);
        mic.processWithInput (source, juce::dsp::AudioBlock<float> (micEcho), bench::blockSize, 0.8f);
        for (auto* d : { &main, &vinyl, &siren })
            d->process (juce::dsp::AudioBlock<float> (out));
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (TapeDelayAllFourEchoes);

static void TapeDelayInputEcho (benchmark::State& state)
{
    TapeDelay mic;
    mic.wowDepth = 2.0f;
    mic.flutterDepth = 0.5f;
    mic.setFeedback (1.1f);
    mic.prepare (bench::sampleRate);
    const auto input = bench::noiseBlock (7, 0.5f);
    auto echo = input;
    for (auto _ : state)
    {
        mic.processWithInput (juce::dsp::AudioBlock<const float> (input), juce::dsp::AudioBlock<float> (echo),
                              bench::blockSize, 0.8f);
        benchmark::DoNotOptimize (echo.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (TapeDelayInputEcho);
