#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "engine/TrackAnalyserFixture.h"
#include "platform/FfmpegTestFiles.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
double fileTempo (const juce::File& file)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    return estimateFileTempo (file, formats);
}

// Both users of the tempo estimate read the same tempo from a file long enough
// for both; the playlist also shows it rounded.
void expectTempo (const juce::File& file, double expectedBpm, double tolerance)
{
    EXPECT_NEAR (fileTempo (file), expectedBpm, tolerance);
    const auto result = test::analyseFile (file);
    EXPECT_NEAR (result.bpm, expectedBpm, tolerance);
    EXPECT_EQ (result.bpmText, juce::String (static_cast<int> (std::lround (result.bpm))));
}

juce::AudioBuffer<float> join (const juce::AudioBuffer<float>& first, const juce::AudioBuffer<float>& second)
{
    juce::AudioBuffer<float> both (first.getNumChannels(), first.getNumSamples() + second.getNumSamples());
    for (int ch = 0; ch < both.getNumChannels(); ++ch)
    {
        both.copyFrom (ch, 0, first, ch, 0, first.getNumSamples());
        both.copyFrom (ch, first.getNumSamples(), second, ch, 0, second.getNumSamples());
    }
    return both;
}

juce::AudioBuffer<float> firstFrames (const juce::AudioBuffer<float>& audio, int numFrames)
{
    juce::AudioBuffer<float> start (audio.getNumChannels(), numFrames);
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        start.copyFrom (ch, 0, audio, ch, 0, numFrames);
    return start;
}

using test::Chord;
const Chord cMajor { { 48, 60, 64, 67 } }, fMajor { { 53, 65, 69, 72 } }, gMajor { { 55, 67, 71, 74 } };
const Chord aMinor { { 57, 69, 72, 76 } }, dMinor { { 50, 62, 65, 69 } }, eMajor { { 52, 64, 68, 71 } };
const Chord fSharpMinor { { 54, 66, 69, 73 } }, bMinor { { 59, 71, 74, 78 } }, cSharpMajor { { 49, 61, 65, 68 } };
const Chord dMajor { { 50, 62, 66, 69 } }, aMajor { { 57, 69, 73, 76 } };
}   // namespace

// Tempi come in steps of the lag grid: 44100 / 512 x 60 frames a minute divided
// by a whole number of frames.
TEST (TrackAnalyser, KicksAt44kReadTheNearestLagOfTheGrid)
{
    struct Case
    {
        double playedBpm, readBpm, foldedPlayedBpm;
    };
    for (const auto c : { Case { 90, 90.67, 90 }, Case { 100, 99.38, 100 }, Case { 120, 120.19, 120 },
                          Case { 128, 127.60, 128 }, Case { 140, 139.67, 140 }, Case { 160, 161.50, 160 },
                          Case { 60, 120.19, 120 }, Case { 200, 99.38, 100 } })
    {
        SCOPED_TRACE (c.playedBpm);
        const auto file = test::writeWavFile ("kicks.wav", test::kickTrack (c.playedBpm, 30.0, 44100.0), 44100.0);
        expectTempo (file, c.readBpm, 0.005);
        EXPECT_NEAR (c.readBpm, c.foldedPlayedBpm, 0.015 * c.foldedPlayedBpm);
    }
}

TEST (TrackAnalyser, KicksAt48kReadWithinOneAndAHalfPercent)
{
    struct Case
    {
        double playedBpm, foldedPlayedBpm;
    };
    for (const auto c : { Case { 90, 90 }, Case { 100, 100 }, Case { 120, 120 }, Case { 128, 128 },
                          Case { 140, 140 }, Case { 160, 160 }, Case { 60, 120 }, Case { 200, 100 } })
    {
        SCOPED_TRACE (c.playedBpm);
        const auto file = test::writeWavFile ("kicks.wav", test::kickTrack (c.playedBpm, 30.0, 48000.0), 48000.0);
        expectTempo (file, c.foldedPlayedBpm, 0.015 * c.foldedPlayedBpm);
    }
}

// A steady tone, noise or silence has no beat: no tempo for the echo and "--" in
// the playlist, where its key still shows. A tone's 512-sample frame energies
// ripple, and before this that ripple read as 75 to 125 BPM.
TEST (TrackAnalyser, MusicWithoutABeatHasNoTempoButKeepsItsKey)
{
    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> (*make) (double);
    };
    constexpr double seconds = 30.0;
    const auto frames = [] (double rate) { return static_cast<int> (seconds * rate); };
    const Case cases[] = {
        { "220 Hz", [] (double rate) { return test::sine (220.0, 0.5f, static_cast<int> (seconds * rate), rate); } },
        { "440 Hz", [] (double rate) { return test::sine (440.0, 0.5f, static_cast<int> (seconds * rate), rate); } },
        { "1 kHz", [] (double rate) { return test::sine (1000.0, 0.5f, static_cast<int> (seconds * rate), rate); } },
        { "3187 Hz", [] (double rate) { return test::sine (3187.6, 0.5f, static_cast<int> (seconds * rate), rate); } },
        { "held C major", [] (double rate) { return test::chordTrack ({ cMajor }, rate, seconds); } },
        { "white noise", [] (double rate) { return test::whiteNoise (0.3f, static_cast<int> (seconds * rate)); } },
        { "quiet noise", [] (double rate) { return test::whiteNoise (0.0003f, static_cast<int> (seconds * rate), 2, 7); } },
        { "silence", [] (double rate) { return test::constant (0.0f, static_cast<int> (seconds * rate)); } },
    };
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << rate);
            const auto audio = c.make (rate);
            ASSERT_EQ (audio.getNumSamples(), frames (rate));
            const auto file = test::writeFloatWavFile ("beatless.wav", audio, rate);
            EXPECT_EQ (fileTempo (file), 0.0);

            TrackAnalyser::Result entry;   // as if it had read 133 before
            entry.bpm = 133.0f;
            entry.bpmText = "133";
            test::analyseFile (file).writeInto (entry);
            EXPECT_EQ (entry.bpmText, "--");
            EXPECT_EQ (entry.bpm, 0.0f);
            EXPECT_NE (entry.keyText, "--");
        }
}

// What has a beat still reads it: a metronome, and a band whose pad, bass and
// hiss keep the frame energies busy between the drums.
TEST (TrackAnalyser, ClicksAndGroovesStillReadTheirTempo)
{
    struct Case
    {
        const char* what;
        double bpm;
        juce::AudioBuffer<float> (*make) (double bpm, double rate);
    };
    const auto clicks = [] (double bpm, double rate) { return test::clickTrack (bpm, 30.0, rate); };
    const auto groove = [] (double bpm, double rate) { return test::grooveTrack (bpm, 30.0, rate); };
    const Case cases[] = { { "clicks", 120.0, clicks }, { "clicks", 90.0, clicks }, { "clicks", 128.0, clicks }, { "groove", 85.0, groove }, { "groove", 120.0, groove }, { "groove", 140.0, groove } };
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.what << " at " << c.bpm << " BPM, " << rate);
            expectTempo (test::writeFloatWavFile ("beats.wav", c.make (c.bpm, rate), rate), c.bpm, 0.015 * c.bpm);
        }
}

// What performers found reading "--" where a beat plainly is: a chord held over
// a clear kick (as WAV and as the MP3 of the same audio), and a dub loop's kick,
// off-beat stabs and held bass. Each reads its tempo, or twice it, however held.
TEST (TrackAnalyser, BeatsUnderHeldChordsAndBassReadTheirTempo)
{
    constexpr double rate = 44100.0;
    struct Case
    {
        const char* what;
        double bpm;
        juce::AudioBuffer<float> audio;
    };
    const auto chordOverKick = [] {
        auto audio = test::kickTrack (128.0, 30.0, rate);
        const auto chord = test::chordTrack ({ { { 45, 57, 60, 64 } } }, rate, 30.0);
        for (int ch = 0; ch < 2; ++ch)
            audio.addFrom (ch, 0, chord, ch, 0, audio.getNumSamples());
        return audio;
    };
    const Case cases[] = { { "an A-minor chord over a kick", 128.0, chordOverKick() },
                           { "a dub loop", 75.0, test::dubLoop (75.0, 30.0, rate) },
                           { "a faster dub loop", 84.0, test::dubLoop (84.0, 30.0, rate) } };
    for (const auto& c : cases)
    {
        const auto wav = test::writeWavFile ("beat.wav", c.audio, rate);
        const auto mp3 = test::encodeFile (wav, "beat.mp3", { "-c:a", "libmp3lame", "-b:a", "192k" });
        ASSERT_TRUE (mp3.existsAsFile());
        for (const auto& file : { wav, mp3 })
        {
            SCOPED_TRACE (testing::Message() << c.what << " as " << file.getFileName());
            const auto read = test::analyseFile (file).bpm;
            EXPECT_TRUE (std::abs (read - c.bpm) < 0.02 * c.bpm || std::abs (read - 2.0 * c.bpm) < 0.04 * c.bpm) << read;
            const auto deck = fileTempo (file);
            EXPECT_NEAR (deck, read, 0.01);
        }
    }
}

TEST (TrackAnalyser, ChordProgressionsReadTheirKey)
{
    struct Case
    {
        const char* key;
        int index;
        juce::AudioBuffer<float> (*make) (double);
    };
    const Case cases[] = {
        { "C", 0, [] (double rate) { return test::chordTrack ({ cMajor, fMajor, gMajor, cMajor }, rate); } },
        { "Am", 21, [] (double rate) { return test::chordTrack ({ aMinor, dMinor, eMajor, aMinor }, rate); } },
        { "F#m", 18, [] (double rate) { return test::chordTrack ({ fSharpMinor, bMinor, cSharpMajor, fSharpMinor }, rate); } },
        { "D", 2, [] (double rate) { return test::chordTrack ({ dMajor, gMajor, aMajor, dMajor }, rate); } },
        { "C", 0, [] (double rate) { return test::constant (0.0f, static_cast<int> (10 * rate)); } },   // silence
    };
    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.key << " at " << rate);
            const auto result = test::analyseFile (test::writeWavFile ("chords.wav", c.make (rate), rate));
            EXPECT_TRUE (result.analysed);
            EXPECT_EQ (result.keyText, c.key);
            EXPECT_EQ (result.keyIndex, c.index);
        }
}

// The tempo listens to the first 30 s and the key to the first 10 s only, so
// long files cost no more than short ones.
TEST (TrackAnalyser, OnlyTheStartOfTheFileCounts)
{
    const auto rate = 44100.0;
    const auto kicks = join (test::kickTrack (120.0, 30.0, rate), test::kickTrack (90.0, 30.0, rate));
    expectTempo (test::writeWavFile ("two-tempi.wav", kicks, rate), 120.19, 0.005);

    const auto chords = join (test::chordTrack ({ aMinor, dMinor, eMajor, aMinor }, rate),
                              test::chordTrack ({ dMajor, gMajor, aMajor, dMajor }, rate));
    EXPECT_EQ (test::analyseFile (test::writeWavFile ("two-keys.wav", chords, rate)).keyText, "Am");
}

// Every channel counts: kicks on the right channel alone read as well as on both.
TEST (TrackAnalyser, AllChannelsAreHeard)
{
    auto kicks = test::kickTrack (120.0, 30.0, 44100.0);
    kicks.clear (0, 0, kicks.getNumSamples());
    expectTempo (test::writeWavFile ("right-only.wav", kicks, 44100.0), 120.19, 0.005);
}

TEST (TrackAnalyser, ShortFilesAndMissingReaders)
{
    // An entry with an earlier analysis, as the playlist would hold it.
    const auto analysedBefore = [] {
        TrackAnalyser::Result entry;
        entry.bpm = 133.0f;
        entry.bpmText = "133";
        entry.keyText = "Eb";
        entry.keyIndex = 3;
        return entry;
    };
    const auto tone = test::sine (440.0, 0.5f, 44100, 44100.0);
    const auto kicks = test::kickTrack (180.0, 1.0, 44100.0);

    // 1024 frames are enough for the playlist's key; far too short to hold a
    // beat, they get no tempo, and no file tempo either (eight frames of 512 at least).
    const auto justEnough = test::writeWavFile ("1024.wav", firstFrames (tone, 1024), 44100.0);
    auto entry = analysedBefore();
    test::analyseFile (justEnough).writeInto (entry);
    EXPECT_EQ (entry.bpm, 0.0f);
    EXPECT_EQ (entry.bpmText, "--");
    EXPECT_NE (entry.keyText, "--");
    EXPECT_EQ (fileTempo (justEnough), 0.0);

    // 1023 frames, or no reader: "--" in both texts, the numbers untouched.
    const auto tooShort = test::writeWavFile ("1023.wav", firstFrames (tone, 1023), 44100.0);
    for (const auto withReader : { true, false })
    {
        SCOPED_TRACE (withReader ? "1023 frames" : "no reader");
        entry = analysedBefore();
        if (withReader)
            test::analyseFile (tooShort).writeInto (entry);
        else
            TrackAnalyser::analyse (entry, nullptr);
        EXPECT_EQ (entry.bpmText, "--");
        EXPECT_EQ (entry.keyText, "--");
        EXPECT_EQ (entry.bpm, 133.0f);
        EXPECT_EQ (entry.keyIndex, 3);
    }
    EXPECT_EQ (fileTempo (tooShort), 0.0);
    EXPECT_EQ (fileTempo (test::homeFile ("missing.wav")), 0.0);

    // The file tempo needs at least two lags to compare: 29 x 1024 frames at 44.1 kHz,
    // which hold three kicks at 180 BPM (read folded, as 90).
    EXPECT_EQ (fileTempo (test::writeWavFile ("short.wav", firstFrames (kicks, 29 * 1024 - 1), 44100.0)), 0.0);
    EXPECT_NEAR (fileTempo (test::writeWavFile ("long-enough.wav", firstFrames (kicks, 29 * 1024), 44100.0)), 90.0, 2.7);
}

// A track bought as AAC in an .m4a reads the tempo of the same audio as WAV.
TEST (TrackAnalyser, AnM4aReadsTheTempoOfItsWav)
{
    const auto wav = test::writeWavFile ("kicks.wav", test::kickTrack (128.0, 30.0, 44100.0), 44100.0);
    const auto m4a = test::encodeFile (wav, "kicks.m4a", { "-c:a", "aac", "-b:a", "192k" });
    ASSERT_TRUE (m4a.existsAsFile()) << "ffmpeg could not make the .m4a";
    const auto wavBpm = fileTempo (wav);
    ASSERT_GT (wavBpm, 0.0);
    EXPECT_NEAR (fileTempo (m4a), wavBpm, 0.015 * wavBpm);
    EXPECT_NEAR (test::analyseFile (m4a).bpm, wavBpm, 0.015 * wavBpm);
}
