#include "BlockShare.h"
#include "DecodeLoop.h"
#include "EncodedFiles.h"

#include "engine/AudioFormats.h"
#include "platform/StreamDecoder.h"
#include "support/ScriptedHttpServer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <random>

namespace
{
constexpr int fileRateHz = 44100;
constexpr int readFrames = 4096;

// A 30 s tone encoded by the ffmpeg command line, made once per run.
juce::File encodedTone (const juce::String& name, const juce::StringArray& codec)
{
    juce::StringArray arguments { "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=44100:duration=30", "-ac", "2" };
    arguments.addArray (codec);
    return bench::encodedFile (name, arguments);
}

std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    juce::AudioFormatManager manager;
    registerAudioFormats (manager);
    return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
}

// Decoding a file from start to end in 4096-frame reads, as the player's read-ahead does.
void decodeFile (benchmark::State& state, const char* name, const juce::StringArray& codec)
{
    bench::decodeInReads (state, openReader (encodedTone (name, codec)).get(), readFrames, fileRateHz);
}

// A jump to a random place (a cue, a loop, a seek) followed by one read.
void seekAndRead (benchmark::State& state, const char* name, const juce::StringArray& codec)
{
    const auto reader = openReader (encodedTone (name, codec));
    if (reader == nullptr)
    {
        state.SkipWithError ("could not make or open the file");
        return;
    }
    juce::AudioBuffer<float> buffer (2, readFrames);
    std::mt19937 random (1);
    std::uniform_int_distribution<juce::int64> place (0, reader->lengthInSamples - readFrames);
    for (auto _ : state)
    {
        reader->read (&buffer, 0, readFrames, place (random), true, true);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
}
}   // namespace

static void FfmpegAudioFormat_decodeAac (benchmark::State& state) { decodeFile (state, "aac.m4a", { "-c:a", "aac", "-b:a", "192k" }); }
static void FfmpegAudioFormat_decodeWma (benchmark::State& state) { decodeFile (state, "wma.wma", { "-c:a", "wmav2", "-b:a", "192k" }); }
static void FfmpegAudioFormat_seekAndReadAac (benchmark::State& state) { seekAndRead (state, "aac.m4a", { "-c:a", "aac", "-b:a", "192k" }); }
static void FfmpegAudioFormat_seekAndReadWma (benchmark::State& state) { seekAndRead (state, "wma.wma", { "-c:a", "wmav2", "-b:a", "192k" }); }
BENCHMARK (FfmpegAudioFormat_decodeAac);
BENCHMARK (FfmpegAudioFormat_decodeWma);
BENCHMARK (FfmpegAudioFormat_seekAndReadAac)->Unit (benchmark::kMillisecond);
BENCHMARK (FfmpegAudioFormat_seekAndReadWma)->Unit (benchmark::kMillisecond);

// The radio's pull: read() on a 128 kb/s MP3 stream served over loopback as fast
// as it is read, so the figure is the decoder's cost, not the network's pace.
static void StreamDecoder_readMp3Stream (benchmark::State& state)
{
    const auto mp3 = encodedTone ("stream.mp3", { "-c:a", "libmp3lame", "-b:a", "128k" });
    juce::MemoryBlock bytes;
    if (! mp3.loadFileAsData (bytes))
    {
        state.SkipWithError ("could not make the stream");
        return;
    }
    test::ScriptedHttpServer server ({ true, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nConnection: Close", std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), 0, {}, test::ScriptedHttpServer::Ending::close });
    StreamDecoder::Options options;
    options.url = server.url();
    juce::String whyNot;
    std::unique_ptr<StreamDecoder> decoder;
    std::vector<float> interleaved (2 * readFrames);
    juce::int64 frames = 0;
    for (auto _ : state)
    {
        if (decoder == nullptr)
        {
            state.PauseTiming();
            decoder = StreamDecoder::open (options, whyNot);
            state.ResumeTiming();
            if (decoder == nullptr)
                break;
        }
        const auto got = decoder->read (interleaved.data(), readFrames);
        if (got > 0)
            frames += got;
        else if (got != StreamDecoder::noData)
            decoder.reset();   // the end of the served stream: start it again
    }
    if (decoder == nullptr && frames == 0)
        state.SkipWithError (("could not open the stream: " + whyNot).toRawUTF8());
    // Each read() hands out one MP3 frame (1152 frames) of the stream.
    const auto perCall = state.iterations() > 0 ? static_cast<int> (frames / static_cast<juce::int64> (state.iterations())) : 1;
    bench::reportDecodeCost (state, juce::jmax (1, perCall), fileRateHz);
}
BENCHMARK (StreamDecoder_readMp3Stream);
