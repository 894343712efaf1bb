/*
 * Feeds a SessionRecorder a ramp in which neighbouring frames differ by one 24-bit code, and reads
 * finished files back to show that no frame was lost, repeated or moved. rampValue makes the
 * samples that pushRamp sends, while rampCode says which code each frame must have in the file.
 * holdsRamp compares the two, taking codes from parseWav or, through readerFindsRamp, from JUCE's
 * own reader. StallingStream and FileSizeLimit hold writes up or make them fail.
 */
#include "engine/RecordingTestSupport.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

namespace test::recording
{
namespace
{
constexpr double codesPerUnit = 8388608.0;   // 2^23: one step of a 24-bit code

// Goes from the highest byte down, so the bytes 18 00 (hex) give 24. The caller must make sure
// that at + bytes lies inside the data.
std::uint32_t readLE (const juce::MemoryBlock& data, size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t> (data[at + static_cast<size_t> (i)]);
    return value;
}

int readCode24 (const juce::MemoryBlock& data, size_t at)
{
    // Moving the code up 8 bits puts its top bit in the sign position: FF FF FF becomes FFFFFF00,
    // which is -256, and shifting back gives -1.
    const auto raw = static_cast<std::int32_t> (readLE (data, at, 3) << 8);
    return raw >> 8;   // sign-extended
}
}   // namespace

// Frame rampOffset has code 0 and earlier frames have negative codes, so a ramp can cover both
// signs.
int rampCode (std::int64_t frame) noexcept
{
    return static_cast<int> (frame - rampOffset);
}

// The half step puts the value midway between two codes, away from the edge where a tiny error
// would change the result. Rounded down, code 5 is sent as 5.5 and stored as 5, and its negative
// -5.5 as -6.
float rampValue (std::int64_t frame) noexcept
{
    // Exact in a float while |code| < 2^22.
    return static_cast<float> ((rampCode (frame) + 0.5) / codesPerUnit);
}

void pushRamp (SessionRecorder& recorder, std::int64_t firstFrame, std::int64_t numFrames, int blockSize,
               double leadSeconds)
{
    std::vector<float> left (static_cast<size_t> (blockSize)), right (static_cast<size_t> (blockSize));
    const auto lead = static_cast<std::int64_t> (leadSeconds * rate);
    // Progress is measured from here, so a recorder that already holds frames can take a further
    // ramp.
    const auto writtenBefore = recorder.totalFrames.load();
    for (std::int64_t done = 0; done < numFrames;)
    {
        // Holds the pusher to at most the lead, plus one block, ahead of what the recorder has
        // counted. The state check ends the wait once the recorder is no longer ok, as its count
        // may then stand still for good.
        while (done - (recorder.totalFrames.load() - writtenBefore) > lead
               && recorder.getStatus().state == RecorderState::ok)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));

        // The last block may be short: 1000 frames in blocks of 512 go out as 512 and 488.
        const auto n = static_cast<int> (std::min<std::int64_t> (blockSize, numFrames - done));
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t> (i)] = rampValue (firstFrame + done + i);
            // The right channel mirrors the left, so swapped or doubled channels do not pass for a
            // good recording.
            right[static_cast<size_t> (i)] = -rampValue (firstFrame + done + i);
        }
        const float* channels[] = { left.data(), right.data() };
        recorder.push (channels, n);
        done += n;
    }
}

// Walks the chunks without JUCE's reader, as a second opinion on the file. Samples are taken only
// from a data chunk that follows a stereo 24-bit format chunk; otherwise the result comes back
// without any.
WavFile parseWav (const juce::File& file)
{
    WavFile wav;
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() < 12 || data.toString().substring (0, 4) != "RIFF")
        return wav;

    for (size_t at = 12; at + 8 <= data.getSize();)
    {
        const auto id = juce::String (static_cast<const char*> (data.getData()) + at, 4);
        const auto size = static_cast<size_t> (readLE (data, at + 4, 4));
        const auto body = at + 8;
        if (id == "fmt " && body + 16 <= data.getSize())
        {
            wav.channels = static_cast<int> (readLE (data, body + 2, 2));
            wav.sampleRate = readLE (data, body + 4, 4);
            wav.bitsPerSample = static_cast<int> (readLE (data, body + 14, 2));
        }
        else if (id == "data" && wav.channels == 2 && wav.bitsPerSample == 24)
        {
            // A stereo 24-bit frame takes 6 bytes. The declared size is capped at the bytes
            // present, so a cut-off file still yields its whole frames.
            const auto frames = std::min (size, data.getSize() - body) / 6;
            for (size_t f = 0; f < frames; ++f)
            {
                wav.left.push_back (readCode24 (data, body + f * 6));
                wav.right.push_back (readCode24 (data, body + f * 6 + 3));
            }
            // Valid only if the declared size is whole frames and all present: 600 bytes declared
            // with 300 there give 50 frames, and 300 is not 600.
            wav.valid = frames * 6 == size;
            return wav;
        }
        // Chunks start at even offsets, so one of 5 bytes is followed by a pad byte and takes 6.
        at = body + size + (size & 1);
    }
    return wav;
}

// Stops at the first wrong frame and names it. Two empty channels pass, so a caller has to check
// the length itself.
testing::AssertionResult holdsRamp (const std::vector<int>& left, const std::vector<int>& right, std::int64_t firstFrame)
{
    if (left.size() != right.size())
        return testing::AssertionFailure() << "channels differ in length";
    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto frame = firstFrame + static_cast<std::int64_t> (i);
        const auto code = rampCode (frame);
        if (left[i] != code || right[i] != -code - 1)
            return testing::AssertionFailure() << "frame " << frame << ": codes " << left[i] << ", " << right[i]
                                               << " where " << code << ", " << (-code - 1) << " belong";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult readerFindsRamp (const juce::File& file, std::int64_t frames)
{
    juce::WavAudioFormat wav;
    // release() hands the stream over; with true, JUCE deletes it when no reader can be made, and
    // otherwise the reader owns it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return testing::AssertionFailure() << "the reader does not open " << file.getFullPathName();
    // Checked before reading, since a read past the end could otherwise be mistaken for silence in
    // the recording.
    if (reader->sampleRate != rate || reader->lengthInSamples != frames)
        return testing::AssertionFailure() << "the reader finds " << reader->lengthInSamples << " frames at "
                                           << reader->sampleRate << " Hz where " << frames << " at " << rate << " belong";
    std::vector<int> left (static_cast<size_t> (frames)), right (static_cast<size_t> (frames));
    int* channels[] = { left.data(), right.data() };
    if (! reader->read (channels, 2, 0, static_cast<int> (frames), false))
        return testing::AssertionFailure() << "the reader fails to read";
    for (auto* codes : { &left, &right })
        for (auto& code : *codes)
            code >>= 8;   // the reader gives 32-bit integers
    return holdsRamp (left, right);
}

// Both flags are kept by reference or pointer, so they must outlive the stream.
StallingStream::StallingStream (const juce::File& file, std::int64_t stallFromByte, std::chrono::milliseconds stallFor,
                                std::atomic<bool>& stalledFlag, const std::atomic<bool>* releaseFlag)
    : inner (file, 0), stallFrom (stallFromByte), stall (stallFor), stalled (stalledFlag), release (releaseFlag)
{
}

bool StallingStream::write (const void* data, size_t numBytes)
{
    // Stalls once, at the first write that begins beyond stallFrom. With 0 and an empty file, the
    // first write passes and the next one stalls.
    if (! hasStalled && inner.getPosition() > stallFrom)
    {
        hasStalled = true;
        stalled = true;
        if (release == nullptr)
        {
            std::this_thread::sleep_for (stall);
        }
        else
        {
            // The deadline also applies when a release flag is given, so a test that never sets it
            // still ends.
            const auto until = std::chrono::steady_clock::now() + stall;
            while (! release->load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        stalled = false;
    }
    return inner.write (data, numBytes);
}

SessionRecorder::StreamFactory stallingStreams (std::int64_t stallFromByte, std::chrono::milliseconds stallFor,
                                                std::atomic<bool>& stalledFlag, const std::atomic<bool>* releaseFlag)
{
    // The factory may run after this function has returned, so the caller's flags must live as
    // long as the factory and its streams.
    return [=, &stalledFlag] (const juce::File& file) -> std::unique_ptr<juce::OutputStream> {
        auto stream = std::make_unique<StallingStream> (file, stallFromByte, stallFor, stalledFlag, releaseFlag);
        // A null stream tells the caller that the file could not be opened.
        return stream->failed() ? nullptr : std::move (stream);
    };
}

FileSizeLimit::FileSizeLimit (rlim_t bytes)
{
    getrlimit (RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets a write beyond the limit fail with an
    // error, so this comes before the limit is set.
    savedHandler = std::signal (SIGXFSZ, SIG_IGN);
    auto limited = saved;
    // Only the soft limit is lowered, as a process may raise that again up to the hard limit. It
    // applies to files written by the whole process.
    limited.rlim_cur = bytes;
    setrlimit (RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back first: with the old handler restored earlier, a write in between could
    // still raise the signal and end the process.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, savedHandler);
}
}   // namespace test::recording
