#include "DecodeLoop.h"
#include "EncodedFiles.h"

#include "engine/AudioFormats.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

// What a load costs before the first sample: opening a valid five-minute file
// through the program's safe open, beside the framework's own open of the same
// file (its basic formats, no checks). Each iteration opens and closes the file,
// as a deck, a pad, the playlist's analysis and the waveform each do.
namespace
{
constexpr int fileSeconds = 300;

// Five minutes of a tone over a little noise, encoded once per run, so every
// encoder has real work and the files have real sizes.
juce::File encodedFile (const juce::String& name, const juce::StringArray& codec)
{
    const auto seconds = juce::String (fileSeconds);
    juce::StringArray arguments { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + seconds,
                                  "-f", "lavfi", "-i", "anoisesrc=color=pink:amplitude=0.05:sample_rate=44100:duration=" + seconds,
                                  "-filter_complex", "amix=inputs=2", "-ac", "2" };
    arguments.addArray (codec);
    return bench::encodedFile (name, arguments);
}

struct Kind
{
    const char* name;
    juce::StringArray codec;
};

const Kind& kind (int index)
{
    static const Kind kinds[] = {
        { "tone.flac", { "-c:a", "flac" } },
        { "tone.wav", { "-c:a", "pcm_s16le" } },
        { "tone.aiff", { "-c:a", "pcm_s16be" } },
        { "tone.mp3", { "-c:a", "libmp3lame", "-b:a", "192k" } },
    };
    return kinds[index];
}

void frameworkOpen (benchmark::State& state)
{
    const auto& k = kind (static_cast<int> (state.range (0)));
    const auto file = encodedFile (k.name, k.codec);
    juce::AudioFormatManager manager;
    manager.registerBasicFormats();
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (file));
        if (reader == nullptr)
        {
            state.SkipWithError ("could not make or open the file");
            return;
        }
        benchmark::DoNotOptimize (reader->lengthInSamples);
    }
    state.SetLabel (k.name);
}

void safeOpen (benchmark::State& state)
{
    const auto& k = kind (static_cast<int> (state.range (0)));
    const auto file = encodedFile (k.name, k.codec);
    juce::AudioFormatManager manager;
    registerAudioFormats (manager);
    for (auto _ : state)
    {
        const auto reader = openAudioFileReader (manager, file);
        if (reader == nullptr)
        {
            state.SkipWithError ("could not make or open the file");
            return;
        }
        benchmark::DoNotOptimize (reader->lengthInSamples);
    }
    state.SetLabel (k.name);
}
// FLAC decoded from start to end in 4096-frame reads, as a deck's read-ahead
// reads it: through the program's open (FFmpeg decodes) or the framework's reader.
void decodeFlac (benchmark::State& state, bool throughProgram)
{
    constexpr int readFrames = 4096;
    const auto& k = kind (0);
    const auto file = encodedFile (k.name, k.codec);
    juce::AudioFormatManager manager;
    throughProgram ? registerAudioFormats (manager) : manager.registerBasicFormats();
    const auto reader = throughProgram ? openAudioFileReader (manager, file)
                                       : std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
    bench::decodeInReads (state, reader.get(), readFrames, 44100.0);
}
}   // namespace

// Arguments: 0 FLAC, 1 WAV, 2 AIFF, 3 MP3.
BENCHMARK (frameworkOpen)->Name ("AudioOpen_framework")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK (safeOpen)->Name ("AudioOpen_safe")->DenseRange (0, 3)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (decodeFlac, framework, false)->Name ("AudioDecode_flacFramework");
BENCHMARK_CAPTURE (decodeFlac, program, true)->Name ("AudioDecode_flacProgram");
