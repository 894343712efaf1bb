#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"

#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

// MP3s of every kind a performer may own, decoded as FFmpeg's own command line
// decodes them: the same length to the sample (the encoder's delay and padding
// dropped where a LAME tag tells them, kept where nothing does), the same
// samples, and the same samples again after a seek.
namespace
{
constexpr double sourceRate = 44100.0;
constexpr double sourceSeconds = 4.0;

// little noise: joint and intensity stereo both have work to do.
juce::File writeSource()
{
    const auto frames = static_cast<int> (sourceSeconds * sourceRate);
    juce::AudioBuffer<float> audio (2, frames);
    const auto noise = test::whiteNoise (0.02f, frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto t = i / sourceRate;
        const auto left = 0.2 * (std::sin (juce::MathConstants<double>::twoPi * 220.0 * t) + std::sin (juce::MathConstants<double>::twoPi * 277.18 * t));
        const auto right = 0.2 * (std::sin (juce::MathConstants<double>::twoPi * 329.63 * t) + std::sin (juce::MathConstants<double>::twoPi * 440.0 * t));
        audio.setSample (0, i, static_cast<float> (left) + noise.getSample (0, i));
        audio.setSample (1, i, static_cast<float> (right) + noise.getSample (1, i));
    }
    return test::writeWavFile ("mp3-source.wav", audio, sourceRate);
}

// Layer III frame sizes, for walking the frames of a file ffmpeg made.
int layer3FrameBytes (const juce::uint8* header)
{
    static constexpr int mpeg1Kbits[16] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static constexpr int mpeg2Kbits[16] = { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0 };
    static constexpr int rates[4] = { 44100, 48000, 32000, 0 };
    const auto version = (header[1] >> 3) & 3;
    const bool mpeg1 = version == 3;
    const auto kbits = (mpeg1 ? mpeg1Kbits : mpeg2Kbits)[header[2] >> 4];
    const auto rate = rates[(header[2] >> 2) & 3] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    if (header[0] != 0xff || (header[1] & 0xe6) != 0xe2 || kbits == 0 || rate == 0)
        return 0;
    return (mpeg1 ? 144 : 72) * kbits * 1000 / rate + ((header[2] >> 1) & 1);
}

// Rewrites every frame header of an MP3 that has no ID3v2 tag.
template <typename Patch>
void patchFrames (const juce::File& file, Patch patch)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    int frames = 0;
    for (size_t at = 0; at + 4 <= bytes.getSize(); ++frames)
    {
        const auto size = layer3FrameBytes (data + at);
        ASSERT_GT (size, 0) << "no frame at " << at;
        patch (data + at);
        at += static_cast<size_t> (size);
    }
    ASSERT_GT (frames, 10);
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

// Joint-stereo frames say their right channel holds intensity positions (mode
// extension bit 0): a valid stream, which every decoder must take as intensity stereo.
void toIntensityStereo (juce::uint8* header)
{
    if ((header[3] & 0xc0) == 0x40)
        header[3] = static_cast<juce::uint8> (header[3] | 0x10);
}

void toFreeFormat (juce::uint8* header) { header[2] = static_cast<juce::uint8> (header[2] & 0x0f); }

// How alike two signals of one length are, channel 0: 1 for the same shape.
double correlation (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
    {
        const double x = a.getSample (0, i), y = b.getSample (0, i);
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt (aa * bb) : 0.0;
}
}   // namespace

TEST (Mp3Files, EveryKindDecodesAsFfmpegDoesToTheSample)
{
    const auto source = writeSource();
    struct Case
    {
        const char* name;
        juce::StringArray codec;
        void (*patch) (juce::uint8*);
        bool gapless;   // a LAME tag tells the delay and padding: the source's own length and timing
    };
    const Case cases[] = {
        { "cbr.mp3", { "-c:a", "libmp3lame", "-b:a", "192k" }, nullptr, true },
        { "vbr-xing.mp3", { "-c:a", "libmp3lame", "-q:a", "2" }, nullptr, true },
        { "vbr-bare.mp3", { "-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0" }, nullptr, false },
        { "mpeg2.mp3", { "-c:a", "libmp3lame", "-ar", "22050", "-b:a", "64k" }, nullptr, true },
        { "mpeg25.mp3", { "-c:a", "libmp3lame", "-ar", "11025", "-b:a", "32k" }, nullptr, true },
        { "mpeg25-mono.mp3", { "-c:a", "libmp3lame", "-ar", "8000", "-ac", "1", "-b:a", "16k" }, nullptr, false },
        { "intensity.mp3", { "-c:a", "libmp3lame", "-b:a", "96k", "-write_xing", "0" }, toIntensityStereo, false },
        { "intensity-mpeg2.mp3", { "-c:a", "libmp3lame", "-ar", "16000", "-b:a", "24k", "-write_xing", "0" }, toIntensityStereo, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto codec = c.codec;
        codec.addArray ({ "-id3v2_version", "0" });
        const auto file = test::encodeFile (source, c.name, codec);
        ASSERT_TRUE (file.existsAsFile());
        if (c.patch != nullptr)
            patchFrames (file, c.patch);

        const auto expected = test::decodeWithFfmpeg (file);
        ASSERT_GT (expected.getNumSamples(), 0);
        const auto reader = test::openWithProgramFormats (file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "MP3 file");
        EXPECT_EQ (reader->lengthInSamples, expected.getNumSamples());
        EXPECT_EQ (static_cast<int> (reader->numChannels), expected.getNumChannels());
        const auto linear = test::readAll (*reader);
        EXPECT_LT (test::maxDifference (test::framesOf (linear, 0, expected.getNumSamples()), expected), 1.0e-6f);

        const auto rate = static_cast<int> (reader->sampleRate);
        for (const int start : { 3 * rate, rate / 3, 1 })
        {
            SCOPED_TRACE (start);
            EXPECT_LT (test::maxDifference (test::readRange (*reader, start, rate / 4), test::framesOf (linear, start, rate / 4)), 1.0e-6f);
        }
        if (c.gapless)   // no delay to allow for: the source itself, sample for sample in time
        {
            const auto original = test::readAll (*test::openWithProgramFormats (source));
            EXPECT_EQ (reader->lengthInSamples, std::llround (sourceSeconds * rate));
            if (rate == static_cast<int> (sourceRate))
            {
                EXPECT_GT (correlation (linear, original), 0.99);
            }
        }
    }
}

// Random bytes named .mp3 hold a frame header here and there but never a run of
// frames; a free-format stream is one FFmpeg cannot decode. Both are refused
// with a reason the deck and the pad show.
TEST (Mp3Files, RandomBytesAndFreeFormatAreRefusedWithAReason)
{
    juce::MemoryBlock noise (65536);
    for (const auto seed : { 1, 2, 3, 4, 5 })
    {
        juce::Random (seed).fillBitsRandomly (noise.getData(), noise.getSize());
        const auto file = test::homeFile ("noise-" + juce::String (seed) + ".mp3");
        file.replaceWithData (noise.getData(), noise.getSize());
        juce::AudioFormatManager manager;
        registerAudioFormats (manager);
        juce::String why;
        EXPECT_EQ (openAudioFileReader (manager, file, why), nullptr) << seed;
        EXPECT_EQ (why, "it is damaged or is not an MP3 file");
    }

    const auto free = test::encodeFile (writeSource(), "free.mp3", { "-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0" });
    patchFrames (free, toFreeFormat);
    juce::AudioFormatManager manager;
    registerAudioFormats (manager);
    juce::String why;
    EXPECT_EQ (openAudioFileReader (manager, free, why), nullptr);
    EXPECT_EQ (why, "it is a free-format MP3, which this program cannot decode");
}
