// The recorder when the disk misbehaves or the threads race: a stalled write,
// a file that hits its size limit, start and stop against a nonstop push.

#include "engine/RecorderMessages.h"
#include "engine/RecordingFiles.h"
#include "engine/RecordingTestSupport.h"
#include "engine/SessionRecorder.h"

#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace test::recording;

namespace
{
using Clock = std::chrono::steady_clock;
}   // namespace

TEST (SessionRecorderFaults, StalledDiskNeverBlocksPushAndCountsTheSecondItCouldNotHold)
{
    // One second in, the disk stops while three seconds of audio arrive; the FIFO
    // holds two. The disk is released by count of pushes, not by the clock, so a
    // test thread that loses its core cannot shorten what reaches the stall.
    std::atomic<bool> stalled { false }, release { false };
    const auto file = recordingsFolder().getChildFile ("slow.wav");
    SessionRecorder recorder (stallingStreams (static_cast<std::int64_t> (rate) * 6,
                                               std::chrono::milliseconds (test::safetyNetMs (10000)), stalled, &release));
    ASSERT_TRUE (recorder.start (file, rate, 0));

    // Pushed at the device's pace, as the audio thread would; at least five and a
    // half seconds, and on until the disk has been released.
    constexpr int block = 512;
    const auto leastBlocks = static_cast<int> (5.5 * rate / block);
    const auto stallBlocks = static_cast<int> (3.0 * rate / block);
    const auto period = std::chrono::duration<double> (block / rate);
    std::vector<float> left (block), right (block);
    const float* channels[] = { left.data(), right.data() };
    int pushesDuringStall = 0;
    std::int64_t behindAtStall = 0;   // frames pushed and not yet written when the disk stopped
    const auto t0 = Clock::now();
    int blocks = 0;
    for (int b = 0; b < leastBlocks || (! release.load() && b < 4 * leastBlocks); ++b, ++blocks)
    {
        std::this_thread::sleep_until (t0 + std::chrono::duration_cast<Clock::duration> (period * b));
        for (int i = 0; i < block; ++i)
        {
            left[(size_t) i] = rampValue (b * block + i);
            right[(size_t) i] = -left[(size_t) i];
        }
        recorder.push (channels, block);
        if (stalled.load() && pushesDuringStall++ == 0)   // returned while the disk was stuck
            behindAtStall = static_cast<std::int64_t> (b + 1) * block - recorder.totalFrames.load();
        if (pushesDuringStall >= stallBlocks)
            release = true;
    }
    release = true;   // a disk that never stopped must not hold stop() up
    recorder.stop();

    EXPECT_GE (pushesDuringStall, stallBlocks);
    const auto pushed = static_cast<std::int64_t> (blocks) * block;
    const auto dropped = recorder.getDroppedFrames();
    // Three seconds arrive while the FIFO holds two: about one is lost. On a busy
    // machine the writer can be behind when the disk stops, and what it had not
    // taken is lost too (a moment when quiet, 0.25 s has been seen beside
    // stress-ng on every core): that is counted as the pushes' lead over the
    // written frames, which cannot change while the writer is stuck. Resuming
    // may lose a little more before the writer empties the FIFO again. The exact
    // count, with a disk that stops on cue, is checked at the REC button.
    const auto droppedSeconds = static_cast<double> (dropped) / rate;
    const auto arrivedInTheStallSeconds = static_cast<double> (pushesDuringStall) * block / rate;
    const auto behindSeconds = static_cast<double> (behindAtStall) / rate;
    EXPECT_GE (droppedSeconds, 0.9);
    EXPECT_LE (droppedSeconds, arrivedInTheStallSeconds - 2.0 + behindSeconds + 0.25)
        << arrivedInTheStallSeconds << " s arrived in the stall, " << behindSeconds << " s not yet written";
    EXPECT_EQ (recorder.totalFrames.load(), pushed - dropped);
    EXPECT_EQ (recorder.getStatus().state, RecorderState::ok);
    EXPECT_TRUE (recorderMessages::describeDroppedAudio (dropped, rate).contains (" s of audio were lost"));

    // What was kept is in order, with one gap where the FIFO was full.
    const auto wav = parseWav (file);
    ASSERT_TRUE (wav.valid);
    ASSERT_EQ (static_cast<std::int64_t> (wav.left.size()), pushed - dropped);
    int gaps = 0;
    for (size_t i = 1; i < wav.left.size(); ++i)
    {
        ASSERT_GT (wav.left[i], wav.left[i - 1]) << i;
        gaps += wav.left[i] != wav.left[i - 1] + 1 ? 1 : 0;
    }
    EXPECT_EQ (gaps, 1);
}

TEST (SessionRecorderFaults, FullDiskStopsWritingAndLeavesAReadableFile)
{
    const auto file = recordingsFolder().getChildFile ("full.wav");
    SessionRecorder recorder;
    RecorderStatus status;
    std::int64_t writtenWhenSeen = -1;
    {
        const FileSizeLimit limit (300000);
        ASSERT_TRUE (recorder.start (file, rate, 0));
        pushRamp (recorder, 0, static_cast<std::int64_t> (2 * rate) - 1, 512, 2.0);   // fits the FIFO: past the limit

        // The failure is reported by the write that failed, while the recording
        // runs (the wait is only a safety net): stop() is not what finds it.
        const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (5000));
        while (recorder.getStatus().state == RecorderState::ok && Clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        status = recorder.getStatus();
        writtenWhenSeen = recorder.totalFrames.load();
        // Audio that comes after the failure has nowhere to go: nothing more is written.
        pushRamp (recorder, static_cast<std::int64_t> (2 * rate) - 1, static_cast<std::int64_t> (rate / 2), 512);
        recorder.stop();
    }

    EXPECT_EQ (status.state, RecorderState::writeFailed);
    EXPECT_EQ (status.file, file);
    EXPECT_EQ (recorder.totalFrames.load(), writtenWhenSeen);
    EXPECT_EQ (recorderMessages::describeFailure (status).title, "Recording stopped");

    // The framework's own reader finds exactly the frames written, each in place.
    const auto written = recorder.totalFrames.load();
    EXPECT_GT (written, static_cast<std::int64_t> (rate * 0.5));
    EXPECT_TRUE (readerFindsRamp (file, written));
}

TEST (SessionRecorderFaults, StartAndStopRaceANonstopPushSafely)
{
    // Run under AddressSanitizer and ThreadSanitizer too (./test.sh --sanitize…):
    // a push still copying when the FIFO is resized would show there.
    const auto file = recordingsFolder().getChildFile ("race.wav");
    SessionRecorder recorder;
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        std::vector<float> samples (64, 0.25f);
        const float* channels[] = { samples.data(), samples.data() };
        while (! done.load())
            recorder.push (channels, 64);
    });

    int started = 0;
    for (int i = 0; i < 1000; ++i)
    {
        static constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };   // the FIFO changes size each time
        started += recorder.start (file, rates[i % 3], 0) ? 1 : 0;
        recorder.stop();
    }
    done = true;
    audio.join();

    EXPECT_EQ (started, 1000);
    const auto wav = parseWav (file);
    ASSERT_TRUE (wav.valid);
    EXPECT_EQ (static_cast<std::int64_t> (wav.left.size()), recorder.totalFrames.load());
}

TEST (SessionRecorderFaults, PartThatCannotBeCreatedStopsTheRecordingAndKeepsTheEarlierParts)
{
    const auto chosen = recordingsFolder().getChildFile ("set.wav");
    const auto refused = recordingFiles::partFile (chosen, 2);
    SessionRecorder recorder ([&] (const juce::File& f) -> std::unique_ptr<juce::OutputStream> {
        if (f == refused)
            return nullptr;
        auto stream = std::make_unique<juce::FileOutputStream> (f, 0);
        return stream->failedToOpen() ? nullptr : std::move (stream);
    });
    ASSERT_TRUE (recorder.start (chosen, rate, 1));
    pushRamp (recorder, 0, static_cast<std::int64_t> (8 * rate), 512);   // about 2.7 parts' worth
    const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (5000));
    while (recorder.getStatus().state == RecorderState::ok && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    const auto status = recorder.getStatus();
    recorder.stop();

    EXPECT_EQ (status.state, RecorderState::nextPartFailed);
    EXPECT_EQ (status.file, refused);
    EXPECT_EQ (recorderMessages::describeFailure (status).title, "Recording stopped");
    const auto first = parseWav (recordingFiles::partFile (chosen, 1));
    ASSERT_TRUE (first.valid);
    EXPECT_GE (static_cast<std::int64_t> (first.left.size()) * 6, SessionRecorder::bytesPerMegabyte);
    EXPECT_TRUE (holdsRamp (first.left, first.right));
    EXPECT_EQ (static_cast<std::int64_t> (first.left.size()), recorder.totalFrames.load());
    EXPECT_FALSE (recordingFiles::partFile (chosen, 3).exists());
}

TEST (SessionRecorderFaults, StopDuringAStalledWriteWaitsForItAndCompletesTheFile)
{
    // Half a second in, the disk stops answering for longer than any time-out a
    // stop could reasonably allow; the performer presses stop meanwhile. The write
    // must be allowed to finish, never killed.
    std::atomic<bool> stalled { false };
    const auto file = recordingsFolder().getChildFile ("stuck.wav");
    SessionRecorder recorder (stallingStreams (static_cast<std::int64_t> (rate / 2) * 6, std::chrono::milliseconds (2500), stalled));
    ASSERT_TRUE (recorder.start (file, rate, 0));
    const auto frames = static_cast<std::int64_t> (1.5 * rate);   // fits the FIFO: nothing dropped
    pushRamp (recorder, 0, frames, 512, 2.0);
    const auto deadline = Clock::now() + std::chrono::milliseconds (test::safetyNetMs (5000));
    while (! stalled.load() && Clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_TRUE (stalled.load());
    recorder.stop();

    EXPECT_FALSE (stalled.load());   // stop returned after the write did
    EXPECT_EQ (recorder.getDroppedFrames(), 0);
    const auto wav = parseWav (file);
    ASSERT_TRUE (wav.valid);
    ASSERT_EQ (static_cast<std::int64_t> (wav.left.size()), frames);
    EXPECT_TRUE (holdsRamp (wav.left, wav.right));
}
