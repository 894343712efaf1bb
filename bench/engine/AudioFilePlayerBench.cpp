#include "BlockShare.h"

#include "engine/AudioFilePlayer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
// A 44.1 kHz stereo tone file, written once per run into a temporary folder.
juce::File writeBenchFile (const juce::TemporaryFile& temp)
{
    constexpr double rate = 44100.0;
    constexpr int frames = 44100 * 20;
    juce::AudioBuffer<float> tone (2, frames);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < 2; ++ch)
            tone.setSample (ch, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 440.0f * i / static_cast<float> (rate)));

    const auto file = temp.getFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (tone, 0, frames);
    }
    return file;
}
}   // namespace

// The deck's worst steady state: a file at another rate, pitched +8 %, while the
// volume ramps, read-ahead warmed so every block resamples real data.
static void AudioFilePlayer_renderDeckBlock (benchmark::State& state)
{
    const juce::TemporaryFile temp (".wav");
    const auto file = writeBenchFile (temp);

    AudioFilePlayer player;
    player.prepareToPlay (bench::blockSize, bench::sampleRate);
    if (! player.loadFile (file))
    {
        state.SkipWithError ("could not load the bench file");
        return;
    }
    player.setLooping (true);
    player.pitchPercent = 8.0f;
    player.play();

    juce::AudioBuffer<float> out (2, bench::blockSize);
    const juce::AudioSourceChannelInfo info (&out, 0, bench::blockSize);
    constexpr int blocksBetweenReadAheadChecks = 4;
    int blocks = 0;
    int silentBlocks = 0;
    player.waitForReadAhead (1000);
    for (auto _ : state)
    {
        if (++blocks % blocksBetweenReadAheadChecks == 0)
        {
            state.PauseTiming();
            player.waitForReadAhead (1000);
            state.ResumeTiming();
        }
        // Alternating targets keep the 20 ms volume ramp moving in every block.
        player.volume = (blocks & 1) != 0 ? 0.8f : 1.0f;
        player.renderDeckBlock (info);
        benchmark::DoNotOptimize (out.getReadPointer (0)[0]);
        silentBlocks += player.peakLevel.load() <= 0.0f ? 1 : 0;
    }
    if (silentBlocks > 0)
        state.SkipWithError ("some blocks missed the read-ahead: the figure would not count resampling");
    bench::reportBlockShare (state);
}
BENCHMARK (AudioFilePlayer_renderDeckBlock);
