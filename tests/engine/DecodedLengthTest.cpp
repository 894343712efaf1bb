#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"

#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <filesystem>

// A file is as long as the sound it holds, whatever its header says: the
// playlist shows that length, and a deck plays the sound to its end and ends
// the track there (the playlist moves on) instead of playing on in silence
// with its clock moving.
namespace
{
constexpr double toneSeconds = 6.0;

// STREAMINFO's total of samples and its checksum of the audio, as a streaming
// encoder leaves them: it cannot go back to the header once the stream ends,
// and 0 is the format's "unknown".
void eraseFlacTotal (const juce::File& file)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    ASSERT_EQ (std::memcmp (bytes.getData(), "fLaC", 4), 0);
    constexpr size_t streamInfo = 8, totalAt = streamInfo + 13, md5End = streamInfo + 34;
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    data[totalAt] = static_cast<juce::uint8> (data[totalAt] & 0xf0);
    std::fill (data + totalAt + 1, data + md5End, juce::uint8 { 0 });
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

// The first `share` of the file's bytes, as a copy or download that stopped leaves it.
void keepShare (const juce::File& file, double share)
{
    const auto kept = static_cast<std::uintmax_t> (static_cast<double> (file.getSize()) * share);
    std::filesystem::resize_file (file.getFullPathName().toStdString(), kept);
}
}   // namespace

TEST (DecodedLength, EachFileIsAsLongAsTheSoundItHolds)
{
    const auto source = test::writeWavFile ("source.wav", test::toneFile (441.0, toneSeconds));
    struct Case
    {
        const char* name;
        juce::StringArray codec;
        double kept;          // the share of the file's bytes left
        bool unknownLength;   // a FLAC whose header does not say its length
        int frameSamples;     // one frame of the codec: how far short of FFmpeg's decode a cut one may end
    };
    const juce::StringArray lame { "-c:a", "libmp3lame", "-b:a", "192k" };
    const Case cases[] = {
        { "whole.mp3", lame, 1.0, false, 1152 },
        { "half.mp3", lame, 0.5, false, 1152 },   // its LAME tag still counts the whole
        { "half-vbr.mp3", { "-c:a", "libmp3lame", "-q:a", "2" }, 0.5, false, 1152 },
        { "half-untagged.mp3", { "-c:a", "libmp3lame", "-b:a", "192k", "-write_xing", "0" }, 0.5, false, 1152 },
        { "unknown-length.flac", { "-c:a", "flac" }, 1.0, true, 4608 },
        { "unknown-length-half.flac", { "-c:a", "flac" }, 0.5, true, 4608 },
        { "unknown-length-mono.flac", { "-c:a", "flac", "-ac", "1", "-sample_fmt", "s32", "-frame_size", "1152" }, 1.0, true, 1152 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = test::encodeFile (source, c.name, c.codec);
        ASSERT_TRUE (file.existsAsFile());
        if (c.unknownLength)
            eraseFlacTotal (file);
        if (c.kept < 1.0)
            keepShare (file, c.kept);

        const auto decoded = test::decodeWithFfmpeg (file);
        const auto decodable = decoded.getNumSamples();
        ASSERT_GT (decodable, 0);
        const auto reader = test::openWithProgramFormats (file);
        ASSERT_NE (reader, nullptr);
        // Up to the last whole frame when it is cut; FFmpeg also decodes the part of the frame after it.
        EXPECT_LE (reader->lengthInSamples, decodable);
        EXPECT_GE (reader->lengthInSamples, c.kept < 1.0 ? decodable - c.frameSamples : decodable);
        const auto length = static_cast<int> (std::min<juce::int64> (reader->lengthInSamples, decodable));
        const auto sound = test::readAll (*reader);
        EXPECT_LT (test::maxDifference (sound, test::framesOf (decoded, 0, length)), 1.0e-6f);
        // The tone goes on to the very end of that length.
        EXPECT_GT (test::rmsDb (sound, 0, length - 2048, 2048), -12.0f);
    }
}

// The file is cut on disk while its deck plays (a copy over it, a drive going
// away): the deck plays what it holds to its end and ends the track there, its
// length and clock showing that end; read whole into memory at the open, a
// small file would not notice, so these are larger than a megabyte.
TEST (DecodedLength, ADeckWhoseFileIsCutWhileItPlaysEndsWhereTheSoundEnds)
{
    constexpr double seconds = 30.0, playedSeconds = 2.0, keptShare = 0.25;
    const auto source = test::writeWavFile ("noise.wav", test::whiteNoise (0.3f, static_cast<int> (seconds * test::fileRate)));
    struct Case
    {
        const char* name;
        juce::StringArray codec;   // none: the WAV itself
    };
    const Case cases[] = {
        { "cut.wav", {} },
        { "cut.flac", { "-c:a", "flac" } },
        { "cut.mp3", { "-c:a", "libmp3lame", "-b:a", "320k" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.codec.isEmpty() ? test::homeFile (c.name) : test::encodeFile (source, c.name, c.codec);
        if (c.codec.isEmpty())
        {
            ASSERT_TRUE (source.copyFileTo (file));
        }
        ASSERT_GT (file.getSize(), 1 << 20);

        test::Deck deck;
        ASSERT_TRUE (deck.start (file));
        const auto rate = deck.player.getFileSampleRate();
        deck.render (static_cast<int> (playedSeconds * test::defaultRate));
        keepShare (file, keptShare);
        const auto keptSeconds = test::decodeWithFfmpeg (file).getNumSamples() / rate;
        ASSERT_GT (keptSeconds, playedSeconds + 1.0);

        // Block by block until the deck ends its track, or well past where the sound ends.
        juce::AudioBuffer<float> played (2, static_cast<int> ((seconds - playedSeconds) * test::defaultRate));
        played.clear();
        int frames = 0;
        for (; frames + test::defaultBlock <= played.getNumSamples() && deck.player.endsReached.load() == 0;
             frames += test::defaultBlock)
        {
            test::waitForReadAhead (deck.player);
            deck.player.renderDeckBlock (juce::AudioSourceChannelInfo (&played, frames, test::defaultBlock));
        }
        EXPECT_EQ (deck.player.endsReached.load(), 1);
        EXPECT_FALSE (deck.player.isPlaying());
        EXPECT_NEAR (deck.player.getPositionSeconds(), keptSeconds, 0.05);
        EXPECT_NEAR (deck.player.getLengthSeconds(), keptSeconds, 0.05);
        EXPECT_NEAR (playedSeconds + frames / test::defaultRate, keptSeconds, 0.05);
        // The sound up to its end, not silence for the last of it.
        const auto lastQuarterSecond = static_cast<int> (0.25 * test::defaultRate);
        EXPECT_GT (test::rmsDb (played, 0, frames - lastQuarterSecond - test::defaultBlock, lastQuarterSecond), -20.0f);
    }
}
