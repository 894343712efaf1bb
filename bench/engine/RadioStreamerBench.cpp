#include "BlockShare.h"
#include "EngineBlocks.h"

#include "engine/AudioEngine.h"
#include "engine/RadioStreamer.h"

#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int streamRateHz = 44100;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + static_cast<double> (now.tv_nsec) * 1.0e-9;
}

// An endless 44.1 kHz stereo tone, copied from a table so that nearly all the
// decoder thread's time is the streamer's own (resampling and the ring). It
// notes the decoder thread's CPU time as it goes.
struct ToneStream
{
    std::vector<float> period;   // 441 frames: exactly ten cycles of 1 kHz
    std::atomic<long long> framesGiven { 0 };
    std::atomic<double> cpuFirst { -1.0 }, cpuLast { 0.0 };

    ToneStream()
    {
        for (int i = 0; i < 441; ++i)
        {
            const auto s = 0.25f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / streamRateHz));
            period.push_back (s);
            period.push_back (s);
        }
    }

    RadioDecoderFactory factory();
};

class ToneDecoder final : public RadioDecoder
{
public:
    explicit ToneDecoder (ToneStream& s) : stream (s) {}
    StreamDecoder::Info info() const override { return { streamRateHz, 2 }; }
    juce::StringArray responseHeaders() const override { return {}; }
    juce::String metadataText() const override { return {}; }

    int read (float* interleaved, int maxFrames) override
    {
        const auto cpu = threadCpuSeconds();
        if (stream.cpuFirst.load() < 0.0)
            stream.cpuFirst = cpu;
        stream.cpuLast = cpu;
        const auto n = juce::jmin (maxFrames, 1152);   // one MP3 frame, as the stream decoder gives
        for (int i = 0; i < n; ++i, position = (position + 1) % 441)
        {
            interleaved[2 * i] = stream.period[static_cast<size_t> (2 * position)];
            interleaved[2 * i + 1] = stream.period[static_cast<size_t> (2 * position + 1)];
        }
        stream.framesGiven += n;
        return n;
    }

private:
    ToneStream& stream;
    int position = 0;
};

RadioDecoderFactory ToneStream::factory()
{
    return [this] (const StreamDecoder::Options&, juce::String&) -> std::unique_ptr<RadioDecoder> { return std::make_unique<ToneDecoder> (*this); };
}

bool waitUntilBuffered (const RadioStreamer& radio)
{
    for (int i = 0; i < 500 && ! radio.buffered.load(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    return radio.buffered.load();
}

const Station toneStation { "bench://tone", "Bench Tone", {}, {} };

// Lets the benchmark time deck 1's radio bus without the rest of the block.
struct RadioBusEngine : AudioEngine
{
    using AudioEngine::renderRadioBus;
};
}   // namespace

// The audio thread's side of the radio: one 512-frame block from a ring that always has audio.
static void RadioStreamer_readSamples (benchmark::State& state)
{
    ToneStream stream;
    RadioStreamer radio;
    radio.setDecoderFactory (stream.factory());
    radio.decoderReady = true;
    radio.start (toneStation);
    if (! waitUntilBuffered (radio))
        return state.SkipWithError ("the tone never buffered");
    juce::AudioBuffer<float> block (2, bench::blockSize);
    for (auto _ : state)
    {
        radio.readSamples (block, 0, bench::blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    bench::reportBlockShare (state);
}
BENCHMARK (RadioStreamer_readSamples);

// Deck 1's bus in radio mode: readSamples, the levelling and the scope.
static void EngineRadioBus (benchmark::State& state)
{
    ToneStream stream;
    auto engine = std::make_unique<RadioBusEngine>();
    engine->radio.setDecoderFactory (stream.factory());
    engine->prepareToPlay (bench::blockSize, bench::sampleRate);
    engine->radio.decoderReady = true;
    engine->radio.start (toneStation);
    if (! waitUntilBuffered (engine->radio))
        return state.SkipWithError ("the tone never buffered");
    for (auto _ : state)
        engine->renderRadioBus (bench::blockSize, 2);
    bench::reportBlockShare (state);
}
BENCHMARK (EngineRadioBus);

// The whole engine block with deck 1 on the radio (compare EngineRenderIdle).
static void EngineRenderRadio (benchmark::State& state)
{
    ToneStream stream;
    auto engine = std::make_unique<AudioEngine>();
    engine->radio.setDecoderFactory (stream.factory());
    engine->prepareToPlay (bench::blockSize, bench::sampleRate);
    engine->radio.decoderReady = true;
    engine->radioMode = true;
    engine->radio.start (toneStation);
    if (! waitUntilBuffered (engine->radio))
        return state.SkipWithError ("the tone never buffered");
    bench::timeEngineBlocks (state, *engine);
}
BENCHMARK (EngineRenderRadio);

// The decoder thread's own work for one minute of a 44.1 kHz stereo stream
// (resampling to 48 kHz and filling the ring), as CPU seconds. The stream
// decoder's MP3 decoding adds StreamDecoder_readMp3Stream's figure.
static void RadioStreamer_decoderThreadPerMinute (benchmark::State& state)
{
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        ToneStream stream;
        RadioStreamer radio;
        radio.setDecoderFactory (stream.factory());
        radio.decoderReady = true;
        radio.start (toneStation);
        juce::AudioBuffer<float> block (2, 4096);
        while (stream.framesGiven.load() < 60LL * streamRateHz)
        {
            radio.readSamples (block, 0, 4096);   // keeps the ring from filling up
            std::this_thread::yield();
        }
        radio.stop();
        cpuSeconds += stream.cpuLast.load() - stream.cpuFirst.load();
    }
    state.counters["decoderCpuSecondsPerAudioMinute"] = cpuSeconds / static_cast<double> (state.iterations());
}
BENCHMARK (RadioStreamer_decoderThreadPerMinute)->Iterations (3)->Unit (benchmark::kMillisecond);
