// The read-ahead's rest: with its ring full, the thread looks again soon while
// the deck plays and rests longer while the play position stands still, so a
// stopped deck does not wake its thread fifty times a second. Driven slice by
// slice on a thread that never runs, so nothing here waits.
#include "engine/AudioFileStream.h"

#include <gtest/gtest.h>

namespace
{
// Two seconds of silence at 48 kHz.
class SilentReader final : public juce::AudioFormatReader
{
public:
    SilentReader() : juce::AudioFormatReader (nullptr, "silence")
    {
        sampleRate = 48000.0;
        lengthInSamples = 96000;
        numChannels = 2;
        bitsPerSample = 32;
        usesFloatingPointData = true;
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64,
                      int numSamples) override
    {
        for (int ch = 0; ch < numDestChannels; ++ch)
            if (destChannels[ch] != nullptr)
                std::fill_n (destChannels[ch] + startOffsetInDestBuffer, numSamples, 0);
        return true;
    }
};

// The stream takes its slices through a private base, as the thread does.
int slice (AudioFileStream& stream) { return ((juce::TimeSliceClient&) stream).useTimeSlice(); }

// Slices until the ring is full; gives back the wait the first full look asked for.
int fill (AudioFileStream& stream)
{
    for (int i = 0; i < 1000; ++i)
        if (const auto wait = slice (stream); wait > 0)
            return wait;
    return -1;
}
}   // namespace

TEST (AudioFileStream, AFullRingRestsLongerWhileThePlayPositionStandsStill)
{
    juce::TimeSliceThread thread ("never started");
    AudioFileStream stream (std::make_unique<SilentReader>(), thread);

    const auto playingWait = fill (stream);
    ASSERT_GT (playingWait, 0);
    EXPECT_LE (playingWait, 20) << "the first full look cannot know that the deck stands";
    const auto restingWait = slice (stream);
    EXPECT_GE (restingWait, 100) << "stopped: the position has not moved since the last look";
    EXPECT_LE (restingWait, 1000 * AudioFileStream::readAheadFrames / 48000 / 2) << "well inside what the ring holds";
    EXPECT_EQ (slice (stream), restingWait);

    // Playing: each block moves the position on; the thread looks again soon.
    for (int block = 0; block < 8; ++block)
    {
        const auto at = stream.getCursor();
        ASSERT_TRUE (stream.advance (at, 512));
        EXPECT_EQ (fill (stream), playingWait) << block;
    }
    EXPECT_EQ (slice (stream), restingWait) << "stopped again";

    // A jump while it rests is taken at the next slice, whatever the wait.
    stream.setPositionFrames (48000);
    EXPECT_EQ (slice (stream), 0) << "it reads at the new place at once";
}
