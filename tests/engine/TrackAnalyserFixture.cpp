#include "engine/TrackAnalyserFixture.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace test
{
namespace
{
constexpr double chordSeconds = 2.5;
constexpr double riseSeconds = 0.01, fallSeconds = 0.03;
constexpr size_t numHarmonics = 6;
constexpr double notePeak = 0.08;
constexpr int octaveThreeC = 48;   // MIDI note of C3

// Semitones above the tonic in octave 3, chord by chord.
using Cadence = std::array<std::vector<int>, 4>;
const Cadence majorCadence { { { 0, 12, 16, 19 }, { 17, 21, 24 }, { 7, 23 }, { 0, 12, 16, 19 } } };
const Cadence minorCadence { { { 0, 12, 15, 19 }, { 17, 20, 24 }, { 7, 23 }, { 0, 12, 15, 19 } } };

// One harmonic tone from `start` to `end` (frames), added into `out`. Each
// harmonic runs as a two-term recursion, all six side by side, which keeps
// rendering a large table of cadences quick.
void addNote (float* out, int start, int end, double hz, double rate)
{
    std::array<double, numHarmonics> coefficient {}, level {}, previous {}, current {};
    for (size_t h = 0; h < numHarmonics; ++h)
    {
        const auto harmonic = static_cast<double> (h + 1);
        const auto step = juce::MathConstants<double>::twoPi * harmonic * hz / rate;
        coefficient[h] = 2.0 * std::cos (step);
        level[h] = harmonic * hz < rate / 2.0 ? notePeak / harmonic : 0.0;
        previous[h] = -std::sin (step);   // the sine one step before the start; at the start it is 0
    }
    const auto riseFrames = riseSeconds * rate, fallFrames = fallSeconds * rate;
    for (int i = start; i < end; ++i)
    {
        double sum = 0.0;
        for (size_t h = 0; h < numHarmonics; ++h)
        {
            sum += level[h] * current[h];
            const auto next = coefficient[h] * current[h] - previous[h];
            previous[h] = current[h];
            current[h] = next;
        }
        const auto envelope = std::min ({ 1.0, (i - start) / riseFrames, (end - i) / fallFrames });
        out[i] += static_cast<float> (envelope * sum);
    }
}

juce::MemoryBlock floatWavBytes (const juce::AudioBuffer<float>& audio, double rate)
{
    juce::MemoryBlock bytes;
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (audio.getNumChannels()), 32, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer == nullptr)
        return {};
    stream.release();
    EXPECT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    writer.reset();   // completes the header
    return bytes;
}
} // namespace

juce::AudioBuffer<float> cadence (int key, double rate, const Playing& playing)
{
    const auto chordFrames = static_cast<int> (chordSeconds * rate);
    const auto& chords = key >= 12 ? minorCadence : majorCadence;
    juce::AudioBuffer<float> audio (1, chordFrames * static_cast<int> (chords.size()));
    audio.clear();
    juce::Random jitter (static_cast<juce::int64> (playing.seed));
    for (size_t chord = 0; chord < chords.size(); ++chord)
        for (const auto step : chords[chord])
        {
            const auto note = octaveThreeC + key % 12 + step;
            const auto hz = 440.0 * std::pow (2.0, (note - 69) / 12.0 + playing.detuneCents / 1200.0);
            const auto chordStart = static_cast<int> (chord) * chordFrames;
            const auto late = static_cast<int> (jitter.nextDouble() * playing.jitterMs / 1000.0 * rate);
            addNote (audio.getWritePointer (0), chordStart + late, chordStart + chordFrames, hz, rate);
        }
    return audio;
}

TrackAnalyser::Result analyseInMemory (const juce::AudioBuffer<float>& audio, double rate)
{
    const auto bytes = floatWavBytes (audio, rate);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    EXPECT_NE (reader, nullptr);
    return TrackAnalyser::analyse (reader.get());
}

juce::File writeFloatWavFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = homeFile (name);
    const auto bytes = floatWavBytes (audio, rate);
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << name;
    return file;
}
} // namespace test
