#include "engine/AudioFormats.h"
#include "engine/TrackAnalyser.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

// The analysers run once per file, off the audio thread, so they are measured
// in CPU seconds per minute of audio rather than as a share of a block. Each
// iteration opens the one-minute file, as the deck and the playlist do.
namespace
{
constexpr double fileRate = 44100.0;
constexpr int analysedSeconds = 60;

void reportSecondsPerMinute (benchmark::State& state)
{
    // CPU seconds per iteration, each iteration being one minute of audio.
    state.counters["cpuSecondsPerMinute"] = benchmark::Counter (
        analysedSeconds / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A minute of stereo music-like sound: kicks twice a second over a chord and
// a little noise, so every stage of the analysis has work to do.
juce::AudioBuffer<float> makeMinute()
{
    const auto numFrames = static_cast<int> (analysedSeconds * fileRate);
    juce::AudioBuffer<float> audio (2, numFrames);
    juce::Random noise (1);
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    for (int i = 0; i < numFrames; ++i)
    {
        const auto t = i / fileRate;
        const auto beat = std::fmod (t, 0.5);
        const auto kick = 0.6 * std::sin (twoPi * 60.0 * beat) * std::exp (-beat / 0.05);
        const auto chord = 0.1 * (std::sin (twoPi * 220.0 * t) + std::sin (twoPi * 261.63 * t) + std::sin (twoPi * 329.63 * t));
        for (int ch = 0; ch < 2; ++ch)
            audio.setSample (ch, i, static_cast<float> (kick + chord + 0.02 * (noise.nextDouble() - 0.5)));
    }
    return audio;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream != nullptr ? wav.createWriterFor (stream.get(), fileRate, 2, 24, {}, 0) : nullptr);
    if (writer == nullptr)
        return false;
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// With a tag that counts its frames (as encoders write by default), or without
// one, when the open counts them itself.
bool writeMp3 (const juce::File& mp3, const juce::File& wav, bool tagged = true)
{
    juce::ChildProcess ffmpeg;
    return ffmpeg.start (juce::StringArray { "ffmpeg", "-y", "-loglevel", "error", "-i", wav.getFullPathName(),
                                             "-codec:a", "libmp3lame", "-b:a", "320k", "-write_xing", tagged ? "1" : "0",
                                             mp3.getFullPathName() })
           && ffmpeg.waitForProcessToFinish (60000) && ffmpeg.getExitCode() == 0;
}

// The bench files, written once per run into a temporary folder.
struct BenchFiles
{
    juce::TemporaryFile folder;
    juce::File wav, mp3, mp3WithoutTag;
    bool wavOk = false, mp3Ok = false, mp3WithoutTagOk = false;

    BenchFiles()
    {
        folder.getFile().createDirectory();
        wav = folder.getFile().getChildFile ("minute.wav");
        mp3 = folder.getFile().getChildFile ("minute.mp3");
        wavOk = writeWav (wav, makeMinute());
        mp3WithoutTag = folder.getFile().getChildFile ("minute-without-tag.mp3");
        mp3Ok = wavOk && writeMp3 (mp3, wav);
        mp3WithoutTagOk = wavOk && writeMp3 (mp3WithoutTag, wav, false);
    }

    ~BenchFiles() { folder.getFile().deleteRecursively(); }
};

BenchFiles& benchFiles()
{
    static BenchFiles files;
    return files;
}

// Tempo and key of a file, as the playlist's worker does it.
void analyseFile (benchmark::State& state, const juce::File& file, bool written)
{
    if (! written)
    {
        state.SkipWithError ("could not write the bench file");
        return;
    }
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    for (auto _ : state)
    {
        const auto reader = openAudioFileReader (formats, file);
        const auto result = TrackAnalyser::analyse (reader.get());
        benchmark::DoNotOptimize (result.bpm);
        if (! result.analysed)
            state.SkipWithError ("the file was not analysed");
    }
    reportSecondsPerMinute (state);
}
}   // namespace

static void TrackAnalyser_analyseMinuteOfWav (benchmark::State& state)
{
    analyseFile (state, benchFiles().wav, benchFiles().wavOk);
}
BENCHMARK (TrackAnalyser_analyseMinuteOfWav)->Unit (benchmark::kMillisecond);

static void TrackAnalyser_analyseMinuteOfMp3 (benchmark::State& state)
{
    analyseFile (state, benchFiles().mp3, benchFiles().mp3Ok);
}
BENCHMARK (TrackAnalyser_analyseMinuteOfMp3)->Unit (benchmark::kMillisecond);

// The deck's tempo detection: tempo only.
static void TrackAnalyser_estimateFileTempoOfWav (benchmark::State& state)
{
    if (! benchFiles().wavOk)
    {
        state.SkipWithError ("could not write the bench file");
        return;
    }
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    for (auto _ : state)
        benchmark::DoNotOptimize (estimateFileTempo (benchFiles().wav, formats));
    reportSecondsPerMinute (state);
}
BENCHMARK (TrackAnalyser_estimateFileTempoOfWav)->Unit (benchmark::kMillisecond);

// The playlist worker's first look at an added file: open a reader and take
// the length from its header, before any tempo.
static void probeLength (benchmark::State& state, const juce::File& file, bool written)
{
    if (! written)
    {
        state.SkipWithError ("could not write the bench file");
        return;
    }
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    for (auto _ : state)
    {
        const auto reader = openAudioFileReader (formats, file);
        if (reader == nullptr)
            state.SkipWithError ("no reader opened");
        else
            benchmark::DoNotOptimize (static_cast<double> (reader->lengthInSamples) / reader->sampleRate);
    }
}

static void TrackAnalyser_lengthProbeOfWav (benchmark::State& state)
{
    probeLength (state, benchFiles().wav, benchFiles().wavOk);
}
BENCHMARK (TrackAnalyser_lengthProbeOfWav)->Unit (benchmark::kMillisecond);

static void TrackAnalyser_lengthProbeOfMp3 (benchmark::State& state)
{
    probeLength (state, benchFiles().mp3, benchFiles().mp3Ok);
}
BENCHMARK (TrackAnalyser_lengthProbeOfMp3)->Unit (benchmark::kMillisecond);

static void TrackAnalyser_lengthProbeOfMp3WithoutTag (benchmark::State& state)
{
    probeLength (state, benchFiles().mp3WithoutTag, benchFiles().mp3WithoutTagOk);
}
BENCHMARK (TrackAnalyser_lengthProbeOfMp3WithoutTag)->Unit (benchmark::kMillisecond);
