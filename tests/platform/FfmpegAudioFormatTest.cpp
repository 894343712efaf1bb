/*
 * Encodes generated audio with FFmpeg, opens the results through the program's own format list and
 * compares what the reader returns with the source. Lossless files must match sample for sample
 * from any start, while lossy ones are judged by length, pitch and level. Damaged, foreign and
 * missing files must give no reader, or zeros where data is gone. Tests often keep one reader for
 * several reads, so every read also depends on the seek away from where the previous one stopped.
 */
#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "platform/FfmpegAudioFormat.h"
#include "platform/FfmpegTestFiles.h"

#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
// An int, so it also serves as the number of frames in one second.
constexpr int fileRateHz = 44100;

// Noise over a tone, 16-bit: every bit of every sample matters to the comparison.
juce::File writeSixteenBitSource (int numFrames)
{
    auto audio = test::mix (test::sine (441.0, 0.4f, numFrames, fileRateHz), test::whiteNoise (0.3f, numFrames));
    const auto file = test::homeFile ("source.wav");
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    // On success the writer owns the stream, so the unique_ptr must let go of it below or it would
    // be deleted twice. On failure it is not released, and the unique_ptr still deletes it.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), fileRateHz, 2, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer == nullptr)
        return {};
    stream.release();
    // The WAV header gets its final length when the writer is destroyed, which happens on return,
    // before the caller opens the file.
    writer->writeFromAudioSampleBuffer (audio, 0, numFrames);
    return file;
}

// The shapes are compared first, so the samples are compared only between buffers of equal size.
// The difference must be exactly 0, with no tolerance.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    return a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples()
           && test::maxDifference (a, b) == 0.0f;
}
}   // namespace

TEST (FfmpegAudioFormat, AlacReadsBitExactFromAnyStart)
{
    // 26 whole packets make 106496 frames, which leaves a short last packet of 3755.
    constexpr int frames = 110251;   // not a whole number of 4096-frame packets
    const auto source = writeSixteenBitSource (frames);
    const auto alac = test::encodeFile (source, "lossless.m4a", { "-c:a", "alac" });
    ASSERT_TRUE (alac.existsAsFile());

    const auto wavReader = test::openWithProgramFormats (source);
    const auto reader = test::openWithProgramFormats (alac);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "FFmpeg file");
    EXPECT_EQ (reader->lengthInSamples, frames);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, fileRateHz);
    const auto linear = test::readAll (*reader);
    EXPECT_TRUE (identical (linear, test::readAll (*wavReader)));

    struct Case
    {
        juce::int64 start;
        int count;
    };
    // The linear read left the reader at the end, and each case seeks on from the one before, both
    // forwards and backwards. 4096 * 7 + 1234 starts inside a packet, and 4096 * 3 - 10 with 20
    // frames takes ten from each side of a packet boundary.
    for (const auto c : { Case { frames - 100, 100 }, Case { 0, 5000 }, Case { 1, 9000 },
                          Case { 4096 * 7 + 1234, 3000 }, Case { 4096 * 3 - 10, 20 }, Case { 1, 10 } })
    {
        SCOPED_TRACE (c.start);
        EXPECT_TRUE (identical (test::readRange (*reader, c.start, c.count), test::framesOf (linear, static_cast<int> (c.start), c.count)));
    }
    // Past the end: the last frames, then zeros.
    const auto overEnd = test::readRange (*reader, frames - 50, 100);
    // Of the 100 frames asked for, 50 exist. They must still be the right ones, and the rest of
    // the buffer must be silent.
    EXPECT_TRUE (identical (test::framesOf (overEnd, 0, 50), test::framesOf (linear, frames - 50, 50)));
    EXPECT_EQ (test::peakDb (overEnd, -1, 50), test::silenceDb);
}

TEST (FfmpegAudioFormat, LossyFilesPlayTheToneAtItsLevelAndLength)
{
    const auto source = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    struct Case
    {
        const char* name;
        juce::StringArray codec;
    };
    for (const auto& c : { Case { "aac.m4a", { "-c:a", "aac", "-b:a", "192k" } },
                           Case { "aac.mp4", { "-c:a", "aac", "-b:a", "128k" } },
                           Case { "wma.wma", { "-c:a", "wmav2", "-b:a", "192k" } },
                           Case { "wma.asf", { "-c:a", "wmav2", "-b:a", "128k" } } })
    {
        SCOPED_TRACE (c.name);
        const auto file = test::encodeFile (source, c.name, c.codec);
        const auto reader = test::openWithProgramFormats (file);
        ASSERT_NE (reader, nullptr);
        // Lossy codecs may add padding at the ends, so the length may be off by 0.05 s, about 2205
        // frames of 132300.
        EXPECT_NEAR (static_cast<double> (reader->lengthInSamples) / reader->sampleRate, 3.0, 0.05);

        const auto linear = test::readAll (*reader);
        const auto middle = test::readRange (*reader, fileRateHz, fileRateHz);   // a seek back to 1 s
        for (const auto* audio : { &linear, &middle })
        {
            // `linear` is measured from one second in, while `middle` already begins there, so
            // both checks cover the same second of the tone.
            const auto start = audio == &linear ? fileRateHz : 0;
            EXPECT_NEAR (test::measureFrequencyHz (*audio, start, fileRateHz, fileRateHz), 1000.0, 2.0);
            EXPECT_NEAR (test::toneDb (*audio, 1000.0, fileRateHz, 1, start, fileRateHz), test::gainToDb (test::minusSixDb), 1.0);
        }
    }
}

TEST (FfmpegAudioFormat, AacSeeksLandOnTheSameSamplesAsALinearRead)
{
    const auto source = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 3.0));
    const auto reader = test::openWithProgramFormats (test::encodeFile (source, "aac.m4a", { "-c:a", "aac" }));
    ASSERT_NE (reader, nullptr);
    const auto linear = test::readAll (*reader);
    // A decoder started afresh differs from one that ran on only in the last bits;
    // a tone shifted by a single sample would differ by 0.07.
    constexpr float sameSamples = 0.01f;
    // Starts near the end, jumps back to frame 1, then forward and back to 0, so the seeks go both
    // ways and include the very first frames.
    for (const int start : { 100000, 1, 51234, 0 })
    {
        SCOPED_TRACE (start);
        EXPECT_LT (test::maxDifference (test::readRange (*reader, start, 4096), test::framesOf (linear, start, 4096)), sameSamples);
    }
}

TEST (FfmpegAudioFormat, HostileFilesGetNoReader)
{
    const auto source = test::writeWavFile ("tone.wav", test::toneFile (1000.0, 0.5));
    juce::MemoryBlock noise (65536);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random random (7);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    test::homeFile ("noise.m4a").replaceWithData (noise.getData(), noise.getSize());
    test::homeFile ("empty.wma").create();
    test::homeFile ("page.mp4").replaceWithText ("<html><body>not audio</body></html>");
    // A valid MP4 with a picture track and no sound: the container opens, but there is no audio to
    // read.
    test::runFfmpeg ({ "-f", "lavfi", "-i", "testsrc=duration=1:size=64x64:rate=10", "-c:v", "mpeg4",
                       test::homeFile ("video.mp4").getFullPathName() });
    // Properly encoded ALAC, expected to be refused although its data is intact; what sets it
    // apart is the rate of 4000 Hz.
    test::encodeFile (source, "slow.m4a", { "-ar", "4000", "-c:a", "alac" });

    juce::AudioFormatManager manager;
    registerAudioFormats (manager);
    // "missing.asf" is never created, so the list also covers a file that does not exist.
    for (const auto* name : { "noise.m4a", "empty.wma", "page.mp4", "video.mp4", "slow.m4a", "missing.asf" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (test::openWithProgramFormats (test::homeFile (name)), nullptr);
        EXPECT_EQ (openAudioFileReader (manager, test::homeFile (name)), nullptr);
    }
    // Handed a stream it cannot read, the format leaves the stream to its owner.
    juce::MemoryInputStream stream (noise, false);
    FfmpegAudioFormat format;
    // False asks the format not to delete the stream on failure. The stream is a local variable
    // here, so deleting it would corrupt memory.
    EXPECT_EQ (format.createReaderFor (&stream, false), nullptr);
}

TEST (FfmpegAudioFormat, TruncatedFileReadsZerosPastTheDamage)
{
    constexpr int frames = 3 * fileRateHz;
    const auto source = writeSixteenBitSource (frames);
    // The index at the front, as files cut short in a download still have it.
    const auto file = test::encodeFile (source, "cut.m4a", { "-c:a", "alac", "-movflags", "+faststart" });
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    // The whole file is in memory by now, so it can be overwritten with its own first half.
    file.replaceWithData (bytes.getData(), bytes.getSize() / 2);

    const auto reader = test::openWithProgramFormats (file);
    ASSERT_NE (reader, nullptr);
    // The length comes from the index at the front, which survived the cut, so it still reports
    // all three seconds.
    EXPECT_EQ (reader->lengthInSamples, frames);
    const auto audio = test::readAll (*reader);
    const auto original = test::readAll (*test::openWithProgramFormats (source));
    EXPECT_TRUE (test::allFinite (audio));
    // Compressed packets vary in size, so the exact frame where the data ends is not known. The
    // first second lies well before it and must match, the last second lies well after it and must
    // be silent, and the second between them is only checked for finite values.
    EXPECT_TRUE (identical (test::framesOf (audio, 0, fileRateHz), test::framesOf (original, 0, fileRateHz)));
    EXPECT_EQ (test::peakDb (audio, -1, frames - fileRateHz), test::silenceDb);
    // A seek into the missing half reads zeros too.
    EXPECT_EQ (test::peakDb (test::readRange (*reader, frames - 5000, 4000)), test::silenceDb);
}

TEST (FfmpegAudioFormat, NullDestinationChannelsAreSkipped)
{
    const auto source = writeSixteenBitSource (20000);
    const auto reader = test::openWithProgramFormats (test::encodeFile (source, "pair.m4a", { "-c:a", "alac" }));
    ASSERT_NE (reader, nullptr);
    const auto both = test::readAll (*reader);

    juce::AudioBuffer<float> right (1, 20000);
    // The framework passes float samples through int pointers, hence the cast. The null entry
    // stands for a left channel nobody wants, and the right one must still arrive in its own
    // place.
    int* destinations[] = { nullptr, reinterpret_cast<int*> (right.getWritePointer (0)) };
    EXPECT_TRUE (reader->read (destinations, 2, 0, 20000, false));
    juce::AudioBuffer<float> expected (1, 20000);
    // Channel 1 of the full read is what the single wanted channel must hold; channel 0 here would
    // mean the skipped channel had shifted the others.
    expected.copyFrom (0, 0, both, 1, 0, 20000);
    EXPECT_TRUE (identical (right, expected));
}

TEST (FfmpegAudioFormat, EveryFormatManagerReadsWindowsMediaAndMpeg4AndKeepsTheFrameworkReaders)
{
    AudioFilePlayer player;
    for (const auto* extension : { ".wma", ".asf", ".wm", ".wmv", ".m4a", ".mp4" })
    {
        SCOPED_TRACE (extension);
        const auto* format = player.getFormatManager().findFormatForFileExtension (extension);
        ASSERT_NE (format, nullptr);
        EXPECT_EQ (format->getFormatName(), "FFmpeg file");
    }
    // Adding the FFmpeg format must not make it the default, and the framework's own readers must
    // still be the ones that open MP3 and WAV.
    EXPECT_EQ (player.getFormatManager().getDefaultFormat()->getFormatName(), "WAV file");

    const auto tone = test::toneFile (1000.0, 1.0);
    EXPECT_EQ (test::openWithProgramFormats (test::writeAudioFile ("mp3", tone, test::fileRate))->getFormatName(), "MP3 file");
    EXPECT_EQ (test::openWithProgramFormats (test::writeAudioFile ("wav", tone, test::fileRate))->getFormatName(), "WAV file");

    // A deck plays an .m4a like any other file.
    const auto source = test::writeWavFile ("deck.wav", test::toneFile (1000.0, 2.0));
    test::Deck deck;
    ASSERT_TRUE (deck.start (test::encodeFile (source, "deck.m4a", { "-c:a", "aac", "-b:a", "192k" })));
    const auto out = deck.render (48000);
    // The file is at 44100 Hz and the deck is measured at 48000. Played without rate conversion
    // the tone would come out near 1088 Hz, far outside the 2 Hz allowed.
    EXPECT_NEAR (test::measureFrequencyHz (out, 0, out.getNumSamples()), 1000.0, 2.0);
    EXPECT_NEAR (test::toneDb (out, 1000.0, 48000.0, 0), test::gainToDb (test::minusSixDb), 1.0);
}
