#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"

#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

// A FLAC cut short (a broken download) is as long as the sound its frames hold,
// not as its header promised: the playlist shows that length, and a deck reaches
// the end and stops (or the playlist moves on) where the music ends, rather
// than playing silence for the rest. Every sample up to there is the music's.
TEST (FlacFiles, ACutFileIsAsLongAsTheSoundItHolds)
{
    constexpr int frames = 4 * 44100;
    // The same on both channels for the first half, then apart: the encoder codes
    // the pairs of channels of its frames differently (mid and side, left and right).
    auto music = test::toneFile (441.0, 4.0);
    const auto noise = test::whiteNoise (0.1f, frames / 2);
    for (int ch = 0; ch < 2; ++ch)
        music.addFrom (ch, frames / 2, noise, ch, 0, frames / 2);
    const auto source = test::writeWavFile ("source.wav", music);
    struct Maker
    {
        const char* name;
        juce::StringArray codec;
    };
    for (const auto& maker : { Maker { "ffmpeg.flac", { "-c:a", "flac" } },
                               Maker { "small-blocks.flac", { "-c:a", "flac", "-frame_size", "1152" } } })
    {
        SCOPED_TRACE (maker.name);
        const auto whole = test::encodeFile (source, maker.name, maker.codec);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (whole.loadFileAsData (bytes));
        const auto wholeReader = test::openWithProgramFormats (whole);
        ASSERT_NE (wholeReader, nullptr);
        EXPECT_EQ (wholeReader->lengthInSamples, frames);
        const auto original = test::readAll (*wholeReader);

        for (const auto kept : { 0.25, 0.5, 0.9, 0.999 })
        {
            SCOPED_TRACE (kept);
            const auto cut = test::homeFile ("cut.flac");
            cut.replaceWithData (bytes.getData(), static_cast<size_t> (static_cast<double> (bytes.getSize()) * kept));
            const auto reader = test::openWithProgramFormats (cut);
            ASSERT_NE (reader, nullptr);
            const auto decodable = test::decodeWithFfmpeg (cut).getNumSamples();
            ASSERT_GT (decodable, 0);
            // Up to the last whole frame: at most one block short of what FFmpeg makes of the cut one.
            EXPECT_LE (reader->lengthInSamples, decodable);
            EXPECT_GT (reader->lengthInSamples, decodable - 4608);
            EXPECT_LT (reader->lengthInSamples, frames);
            const auto length = static_cast<int> (reader->lengthInSamples);
            EXPECT_EQ (test::maxDifference (test::readAll (*reader), test::framesOf (original, 0, length)), 0.0f);
        }
    }
}
