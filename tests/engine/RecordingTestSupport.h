#pragma once

#include "engine/SessionRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <sys/resource.h>
#include <vector>

// Recordings checked code by code: a ramp whose every value sits in the middle
// of one 24-bit code, pushed as the audio thread would, and a parser of the
// files' data chunk that owes nothing to the writer.
namespace test::recording
{
constexpr double rate = 48000.0;

// The Recordings folder in the test's home, made if missing.
inline juce::File recordingsFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Recordings");
    folder.createDirectory();
    return folder;
}

// Left carries code (frame - rampOffset) as the value in the middle of that
// code's step; right carries the negated value, whose code is -code - 1.
constexpr std::int64_t rampOffset = 1000000;
int rampCode (std::int64_t frame) noexcept;
float rampValue (std::int64_t frame) noexcept;

// Pushes frames [firstFrame, firstFrame + numFrames) of the ramp in blocks of
// blockSize. It keeps at most `leadSeconds` of audio ahead of what the writer
// has written, as a real device's pace would, unless the recorder stops writing.
void pushRamp (SessionRecorder& recorder, std::int64_t firstFrame, std::int64_t numFrames, int blockSize,
               double leadSeconds = 1.0);

struct WavFile
{
    bool valid = false;
    std::uint32_t sampleRate = 0;
    int channels = 0, bitsPerSample = 0;
    std::vector<int> left, right;   // 24-bit codes from the data chunk
};

// Walks the RIFF chunks by hand and decodes 24-bit little-endian stereo PCM.
WavFile parseWav (const juce::File& file);

// Every frame of the file is the ramp from firstFrame on, in order, once.
testing::AssertionResult holdsRamp (const std::vector<int>& left, const std::vector<int>& right,
                                    std::int64_t firstFrame = 0);

// The framework's own WAV reader finds exactly `frames` frames at our rate, and
// they are the ramp from its first frame on.
testing::AssertionResult readerFindsRamp (const juce::File& file, std::int64_t frames);

// A file stream whose first write beyond `stallFromByte` sleeps for `stallFor`,
// like a disk that stops answering for a while; `stalled` is set meanwhile.
// Given a `release` flag, the disk stays stuck until the flag is set instead (or
// until `stallFor` has passed as a safety net): a test that must push a given
// amount of audio into the stall then does not race a clock it cannot hold.
class StallingStream final : public juce::OutputStream
{
public:
    StallingStream (const juce::File& file, std::int64_t stallFromByte, std::chrono::milliseconds stallFor,
                    std::atomic<bool>& stalledFlag, const std::atomic<bool>* releaseFlag = nullptr);

    bool failed() const { return inner.failedToOpen(); }
    void flush() override { inner.flush(); }
    bool setPosition (juce::int64 position) override { return inner.setPosition (position); }
    juce::int64 getPosition() override { return inner.getPosition(); }
    bool write (const void* data, size_t numBytes) override;

private:
    juce::FileOutputStream inner;
    std::int64_t stallFrom;
    std::chrono::milliseconds stall;
    std::atomic<bool>& stalled;
    const std::atomic<bool>* release;
    bool hasStalled = false;
};

// A recorder's factory that opens every file through a StallingStream.
SessionRecorder::StreamFactory stallingStreams (std::int64_t stallFromByte, std::chrono::milliseconds stallFor,
                                                std::atomic<bool>& stalledFlag,
                                                const std::atomic<bool>* releaseFlag = nullptr);

// Limits the size of files this process writes; over the limit a write fails
// (SIGXFSZ ignored) instead of killing the process. Restored when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit saved {};
    void (*savedHandler) (int) = nullptr;
};
}   // namespace test::recording
