#include "engine/AudioFormats.h"
#include "engine/TrackAnalyserFixture.h"

#include <gtest/gtest.h>

#include <functional>

// The beat check keeps the tempo of music whose beat is soft, sparse or carried
// by notes alone, and withholds one only where no beat is: struck notes that
// never repeat their timing. (The corpus, tests/engine/TempoCorpusTest.cpp, holds
// the same on rendered songs, real loops and speech.)
namespace
{
constexpr double checkRate = 44100.0, checkSeconds = 30.0;

// A struck note of six harmonics falling as 1/harmonic, decaying over `decaySeconds`
// and cut after five of them, added into both channels from `atSeconds`.
void addStruckNote (juce::AudioBuffer<float>& audio, double atSeconds, double hz, double level, double decaySeconds)
{
    const auto start = static_cast<int> (atSeconds * checkRate);
    const auto length = std::min (static_cast<int> (5.0 * decaySeconds * checkRate), audio.getNumSamples() - start);
    for (int i = 0; i < length; ++i)
    {
        const auto t = i / checkRate;
        double x = 0.0;
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            x += std::sin (juce::MathConstants<double>::twoPi * hz * harmonic * t) / harmonic;
        const auto attack = std::min (1.0, t / 0.003);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            audio.addSample (ch, start + i, static_cast<float> (level * attack * std::exp (-t / decaySeconds) * x));
    }
}

juce::AudioBuffer<float> silentTrack()
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (checkSeconds * checkRate));
    audio.clear();
    return audio;
}

double hzOf (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

// A solo guitar's broken chords: an eighth note at a time up and down an
// A-minor figure, every note ringing on under the next one, no drums.
juce::AudioBuffer<float> brokenChords (double bpm)
{
    auto audio = silentTrack();
    const int figure[] = { 45, 52, 57, 60, 64, 60, 57, 52 };
    int step = 0;
    for (double at = 0.0; at < checkSeconds; at += 30.0 / bpm, ++step)
        addStruckNote (audio, at, hzOf (figure[step % 8]), 0.12, 0.6);
    return audio;
}

// A waltz: a low note on the one, a chord on two and three, softly.
juce::AudioBuffer<float> waltz (double bpm)
{
    auto audio = silentTrack();
    int beat = 0;
    for (double at = 0.0; at < checkSeconds; at += 60.0 / bpm, ++beat)
    {
        if (beat % 3 == 0)
            addStruckNote (audio, at, hzOf (33), 0.3, 0.5);
        else
            for (const auto note : { 57, 60, 64 })
                addStruckNote (audio, at, hzOf (note), 0.06, 0.15);
    }
    return audio;
}

// A sparse one-drop: the kick with the rim on the third beat alone, a muted
// skank on two and four, a long bass note on the one.
juce::AudioBuffer<float> sparseOneDrop (double bpm)
{
    auto audio = test::kickTrack (bpm / 4.0, checkSeconds, checkRate);
    audio.applyGain (0.7f);
    juce::AudioBuffer<float> shifted (2, audio.getNumSamples());
    shifted.clear();
    const auto toThree = static_cast<int> (2.0 * 60.0 / bpm * checkRate);
    for (int ch = 0; ch < 2; ++ch)
        shifted.copyFrom (ch, toThree, audio, ch, 0, audio.getNumSamples() - toThree);
    int beat = 0;
    for (double at = 0.0; at < checkSeconds; at += 60.0 / bpm, ++beat)
    {
        if (beat % 4 == 2)
            addStruckNote (shifted, at, 1800.0, 0.05, 0.02);
        if (beat % 2 == 1)
            for (const auto note : { 62, 65, 69 })
                addStruckNote (shifted, at, hzOf (note), 0.04, 0.08);
        if (beat % 4 == 0)
            addStruckNote (shifted, at, hzOf (38), 0.25, 1.5);
    }
    return shifted;
}

// Chimes in the wind: notes of a pentatonic scale struck at random times.
juce::AudioBuffer<float> chimes (double)
{
    auto audio = silentTrack();
    juce::Random random (7);
    const int scale[] = { 72, 74, 76, 79, 81, 84, 86, 88 };
    for (double at = 0.1; at < checkSeconds - 0.1; at += 0.12 - 0.6 * std::log (1.0 - 0.95 * random.nextDouble()))
        addStruckNote (audio, at, hzOf (scale[random.nextInt (8)]), 0.05 + 0.1 * random.nextDouble(), 1.0);
    return audio;
}

bool withinOrAnOctave (double read, double played)
{
    for (const auto factor : { 1.0, 2.0, 0.5 })
        if (std::abs (read - factor * played) <= 0.04 * factor * played)
            return true;
    return false;
}
}   // namespace

// Music whose beat the check once turned down ("--"): a kick on one beat of four,
// or a waltz's soft oom-pah-pah, repeats too sparsely to stand out at the beat's
// own lag. Each reads its tempo, or an octave of it, as the method finds it.
TEST (TrackAnalyserBeatCheck, SoftSparseAndSoloBeatsKeepTheirTempo)
{
    struct Case
    {
        const char* what;
        double bpm;
        std::function<juce::AudioBuffer<float> (double)> make;
    };
    const Case cases[] = { { "broken chords", 72.0, brokenChords }, { "broken chords", 96.0, brokenChords }, { "a waltz", 92.0, waltz }, { "a sparse one-drop", 70.0, sparseOneDrop }, { "a sparse one-drop", 78.0, sparseOneDrop } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.what << " at " << c.bpm << " BPM");
        const auto result = test::analyseFile (test::writeFloatWavFile ("beat.wav", c.make (c.bpm), checkRate));
        EXPECT_TRUE (withinOrAnOctave (result.bpm, c.bpm)) << result.bpmText;
    }
}

// Struck notes at random times rise as sharply as any drum, but never repeat.
TEST (TrackAnalyserBeatCheck, ChimesAtRandomHaveNoTempo)
{
    const auto result = test::analyseFile (test::writeFloatWavFile ("chimes.wav", chimes (0.0), checkRate));
    EXPECT_EQ (result.bpmText, "--");
    EXPECT_EQ (result.bpm, 0.0f);
}
