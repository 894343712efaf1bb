#include "engine/KeyEstimate.h"
#include "engine/PlayerRig.h"
#include "engine/TrackAnalyserFixture.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double keyRate = 44100.0;
constexpr int numKeys = 24;

juce::String describe (int key, const test::Playing& playing)
{
    return keyText (key) + ", notes up to " + juce::String (playing.jitterMs) + " ms late, "
           + juce::String (playing.detuneCents) + " cents";
}

// The key of a cadence, through everything the playlist's analysis does.
int keyOf (int key, const test::Playing& playing, double sampleRate = keyRate)
{
    return test::analyseInMemory (test::cadence (key, sampleRate, playing), sampleRate).keyIndex;
}

class KeyThroughDetuning : public testing::TestWithParam<double>
{
};
}   // namespace

// Notes that start a few milliseconds apart, or a little out of tune, still
// count in full, so every key reads as itself however the notes line up.
TEST_P (KeyThroughDetuning, EveryKeyReadsAsItselfWhateverTheOnsets)
{
    for (int key = 0; key < numKeys; ++key)
        for (const auto jitterMs : { 0.0, 10.0 })
        {
            const test::Playing playing { jitterMs, GetParam(), static_cast<juce::uint32> (key + 1) };
            EXPECT_EQ (keyText (keyOf (key, playing)), keyText (key)) << describe (key, playing);
        }
}

INSTANTIATE_TEST_SUITE_P (TrackAnalyserKey, KeyThroughDetuning, testing::Values (0.0, 20.0, -20.0, 35.0, -35.0),
                          [] (const testing::TestParamInfo<double>& detuning) {
                              const auto cents = static_cast<int> (detuning.param);
                              return cents == 0 ? std::string ("InTune")
                                                : (cents > 0 ? "Sharp" : "Flat") + std::to_string (std::abs (cents)) + "Cents";
                          });

// A file's rate changes nothing: the same cadence, played a little late and
// sharp, reads the same key at the common rates.
TEST (TrackAnalyserKey, TheSameCadenceReadsTheSameKeyAtEveryRate)
{
    for (const auto key : { 1, 7, 14, 21 })   // C#, G, Dm, Am
        for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
        {
            const test::Playing playing { 10.0, 20.0, 5 };
            EXPECT_EQ (keyText (keyOf (key, playing, sampleRate)), keyText (key))
                << describe (key, playing) << " at " << sampleRate << " Hz";
        }
}

// A lone A is the tonic or the fifth of the key it reads as; silence reads C
// (nothing to choose between); noise reads as some key, like any other sound.
TEST (TrackAnalyserKey, ToneSilenceAndNoiseEachReadAKey)
{
    const auto tone = test::analyseInMemory (test::sine (440.0, 0.5f, static_cast<int> (10 * keyRate), keyRate, 1), keyRate);
    EXPECT_TRUE (tone.keyIndex % 12 == 9 || tone.keyIndex % 12 == 2) << tone.keyText;   // A or D

    const auto silence = test::analyseInMemory (test::constant (0.0f, static_cast<int> (10 * keyRate), 1), keyRate);
    EXPECT_EQ (silence.keyText, "C");
    EXPECT_EQ (silence.keyIndex, 0);

    const auto noise = test::analyseInMemory (test::whiteNoise (0.5f, static_cast<int> (10 * keyRate), 2, 11), keyRate);
    EXPECT_TRUE (noise.analysed);
    EXPECT_GE (noise.keyIndex, 0);
    EXPECT_LT (noise.keyIndex, numKeys);
    EXPECT_EQ (noise.keyText, keyText (noise.keyIndex));
}

// A track bought as MP3 reads the key of the same music as WAV, through the
// readers the playlist opens.
TEST (TrackAnalyserKey, AnMp3ReadsTheKeyOfItsWav)
{
    const auto key = 17;   // Fm
    const test::Playing playing { 10.0, -20.0, 3 };
    const auto music = test::cadence (key, keyRate, playing);
    const auto wav = test::writeWavFile ("cadence.wav", music, keyRate);
    const auto mp3 = test::writeAudioFile ("mp3", music, keyRate);
    ASSERT_TRUE (mp3.existsAsFile()) << "ffmpeg could not make the MP3";
    EXPECT_EQ (test::analyseFile (wav).keyText, keyText (key));
    EXPECT_EQ (test::analyseFile (mp3).keyText, keyText (key));
}

// Non-numbers and infinities in a float file count as silence: the music
// around them still reads its key.
TEST (TrackAnalyserKey, NonNumbersInAFileCountAsSilence)
{
    const auto key = 10;   // Bb
    auto music = test::cadence (key, keyRate, { 5.0, 0.0, 9 });
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    for (int i = 999; i < music.getNumSamples(); i += 1000)
        music.setSample (0, i, hostile[(i / 1000) % 3]);
    const auto result = test::analyseFile (test::writeFloatWavFile ("hostile.wav", music, keyRate));
    EXPECT_TRUE (result.analysed);
    EXPECT_EQ (result.keyText, keyText (key));
}
