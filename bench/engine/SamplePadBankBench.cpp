#include "BlockShare.h"

#include "engine/SamplePadBank.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
// Writes ten seconds of a stereo tone as a 44.1 kHz WAV for the pads to load.
juce::File writeStereoPadFile (const juce::File& folder)
{
    constexpr double fileRate = 44100.0;
    juce::AudioBuffer<float> audio (2, static_cast<int> (10.0 * fileRate));
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto phase = juce::MathConstants<double>::twoPi * 220.0 * i / fileRate;
        audio.setSample (0, i, 0.3f * static_cast<float> (std::sin (phase)));
        audio.setSample (1, i, 0.3f * static_cast<float> (std::sin (1.5 * phase)));
    }
    const auto file = folder.getChildFile ("pad.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), fileRate, 2, 24, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return file;
}

// The dearest realistic state: all eight pads sounding, stereo, at a rate that
// interpolates every sample, on a device whose rate differs from the files'.
void SamplePadBankEightPadsPlaying (benchmark::State& state)
{
    const juce::TemporaryFile folder;
    folder.getFile().createDirectory();
    const auto file = writeStereoPadFile (folder.getFile());

    SamplePadBank bank;
    bank.setSampleRate (bench::sampleRate);
    for (int pad = 0; pad < SamplePadBank::numPads; ++pad)
    {
        if (! bank.loadPad (pad, file))
        {
            state.SkipWithError ("the pad file could not be loaded");
            return;
        }
        bank.setPadRate (pad, 1.37f);
        bank.setPadLoop (pad, true);
        bank.trigger (pad);
    }

    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    for (auto _ : state)
    {
        buffer.clear();
        bank.render (juce::dsp::AudioBlock<float> (buffer));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    bench::reportBlockShare (state);
    folder.getFile().deleteRecursively();
}
BENCHMARK (SamplePadBankEightPadsPlaying);
}   // namespace
