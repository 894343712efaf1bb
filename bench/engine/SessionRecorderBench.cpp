#include "BlockShare.h"

#include "engine/SessionRecorder.h"

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
// Takes every byte and keeps none, so restarting a recorder costs nothing.
class DiscardingStream final : public juce::OutputStream
{
public:
    void flush() override {}
    bool setPosition (juce::int64 newPosition) override
    {
        position = newPosition;
        return true;
    }
    juce::int64 getPosition() override { return position; }
    bool write (const void*, size_t numBytes) override
    {
        position += static_cast<juce::int64> (numBytes);
        return true;
    }

private:
    juce::int64 position = 0;
};

std::unique_ptr<juce::OutputStream> discard (const juce::File&)
{
    return std::make_unique<DiscardingStream>();
}

struct StereoBlock
{
    std::vector<float> left = std::vector<float> (bench::blockSize, 0.25f);
    std::vector<float> right = std::vector<float> (bench::blockSize, -0.25f);
    const float* channels[2] = { left.data(), right.data() };
};

// Pushes one 512-frame block into each of `numRecorders` recording recorders,
// as the render does with the master file and the three stems. Every so often,
// untimed, the recorders restart so the FIFO never fills: a full FIFO would
// only measure the cheaper dropping path.
void pushInto (benchmark::State& state, size_t numRecorders)
{
    std::array<SessionRecorder, 4> recorders { SessionRecorder (discard), SessionRecorder (discard),
                                               SessionRecorder (discard), SessionRecorder (discard) };
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench.wav");
    const auto restart = [&] {
        for (size_t i = 0; i < numRecorders; ++i)
        {
            recorders[i].stop();
            recorders[i].start (file, bench::sampleRate, 0);
        }
    };
    restart();
    StereoBlock block;
    constexpr int blocksPerFifo = 150;   // under the two seconds (187 blocks) the FIFO holds
    int pushed = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < numRecorders; ++i)
            recorders[i].push (block.channels, bench::blockSize);
        if (++pushed == blocksPerFifo)
        {
            state.PauseTiming();
            restart();
            pushed = 0;
            state.ResumeTiming();
        }
    }
    for (auto& recorder : recorders)
        recorder.stop();
    bench::reportBlockShare (state);
}
}   // namespace

static void SessionRecorderPushOneRecorder (benchmark::State& state) { pushInto (state, 1); }
BENCHMARK (SessionRecorderPushOneRecorder);

static void SessionRecorderPushFourRecorders (benchmark::State& state) { pushInto (state, 4); }
BENCHMARK (SessionRecorderPushFourRecorders);

// One minute of audio through the writer thread into a real 24-bit file, pushed
// at up to a second ahead of the writer. The process CPU time per iteration is
// the recorder's cost of a minute of recording (mostly drain and write).
static void SessionRecorderDrainAndWriteOneMinute (benchmark::State& state)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("bench-minute.wav");
    StereoBlock block;
    const auto minute = static_cast<std::int64_t> (60 * bench::sampleRate);
    const auto lead = static_cast<std::int64_t> (bench::sampleRate);
    for (auto _ : state)
    {
        SessionRecorder recorder;
        recorder.start (file, bench::sampleRate, 0);
        for (std::int64_t done = 0; done < minute; done += bench::blockSize)
        {
            while (done - recorder.totalFrames.load() > lead)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            recorder.push (block.channels, bench::blockSize);
        }
        recorder.stop();
    }
    file.deleteFile();
}
BENCHMARK (SessionRecorderDrainAndWriteOneMinute)->MeasureProcessCPUTime()->Unit (benchmark::kMillisecond)->Iterations (3);
