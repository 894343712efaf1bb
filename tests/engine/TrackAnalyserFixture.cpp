/*
 * Synthesises music with known tempo or key and passes it to the analyser. Each renderer fills its
 * own buffer at the rate it is given, placing sounds by frame number, and any randomness comes
 * from a seed, so the same arguments give the same audio. The finished buffer then takes one of
 * two routes, an in-memory reader or a file on disk, and both go through the same 32-bit float WAV
 * encoding.
 */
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
// On C the first chord is 48, 60, 64, 67: C3 under a C major triad. The minor table lowers the
// third (16 to 15) and the sixth (21 to 20) but keeps 23, the leading tone.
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
        // Uses sin((n+1)w) = 2 cos(w) sin(nw) - sin((n-1)w), so each further frame costs one
        // multiply and one subtraction instead of a sine.
        coefficient[h] = 2.0 * std::cos (step);
        // A harmonic at or above half the sample rate would fold back to a false pitch, so it is
        // muted. At 44100 Hz the highest cadence note, near 988 Hz, has its sixth harmonic near
        // 5.9 kHz and loses nothing.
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
        // The smallest term wins: 441 frames of rise and 1323 of fall at 44100 Hz. A note shorter
        // than both together never reaches full level.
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
    // EXPECT_NE records the failure but carries on, so the null writer needs its own way out, with
    // an empty block.
    if (writer == nullptr)
        return {};
    // The writer owns the stream once it exists; before that the unique_ptr still has to free it,
    // so the release waits for the null check.
    stream.release();
    EXPECT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    writer.reset();   // completes the header
    return bytes;
}
}   // namespace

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
            // Key 21 (A minor) gives 48 + 9 + 0 = 57, the A at 220 Hz, as its first note.
            const auto note = octaveThreeC + key % 12 + step;
            const auto hz = 440.0 * std::pow (2.0, (note - 69) / 12.0 + playing.detuneCents / 1200.0);
            const auto chordStart = static_cast<int> (chord) * chordFrames;
            // Drawn for every note even when jitterMs is 0, so a seed gives each note the same
            // relative lateness at any jitter. Only the start moves; the end stays on the chord
            // boundary, which keeps chords apart and inside the buffer.
            const auto late = static_cast<int> (jitter.nextDouble() * playing.jitterMs / 1000.0 * rate);
            addNote (audio.getWritePointer (0), chordStart + late, chordStart + chordFrames, hz, rate);
        }
    return audio;
}

juce::AudioBuffer<float> clickTrack (double bpm, double seconds, double rate)
{
    // After 10 ms the decay has run four time constants, to about 2 % of the peak, so the cut is
    // barely audible.
    constexpr double clickHz = 1000.0, decaySeconds = 0.0025, clickSeconds = 0.01;
    juce::AudioBuffer<float> audio (1, static_cast<int> (seconds * rate));
    audio.clear();
    auto* out = audio.getWritePointer (0);
    const auto clickFrames = static_cast<int> (clickSeconds * rate);
    for (int beat = 0;; ++beat)
    {
        // Computed from the beat number rather than by adding up rounded steps, so rounding never
        // accumulates. At 120 BPM and 44100 Hz beats fall 22050 frames apart.
        const auto start = static_cast<int> (std::lround (beat * 60.0 / bpm * rate));
        if (start >= audio.getNumSamples())
            break;
        for (int i = 0; i < clickFrames && start + i < audio.getNumSamples(); ++i)
            out[start + i] = static_cast<float> (0.8 * std::sin (juce::MathConstants<double>::twoPi * clickHz * i / rate)
                                                 * std::exp (-i / (decaySeconds * rate)));
    }
    return audio;
}

namespace
{
// One struck sound from `start`, added into `out` up to its length or the end.
template <typename Sample>
void addHit (juce::AudioBuffer<float>& out, int start, double seconds, double rate, Sample sample)
{
    // `sample` is called once per frame in time order with the seconds since the hit, so it may
    // carry state such as a running phase.
    auto* x = out.getWritePointer (0);
    const auto frames = juce::jmin (static_cast<int> (seconds * rate), out.getNumSamples() - start);
    for (int i = 0; i < frames; ++i)
        x[start + i] += static_cast<float> (sample (i / rate));
}
}   // namespace

juce::AudioBuffer<float> grooveTrack (double bpm, double seconds, double rate, juce::uint32 seed)
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    juce::AudioBuffer<float> audio (1, static_cast<int> (seconds * rate));
    // One generator feeds the hiss, snare, hats and bass in turn, so an extra or reordered draw
    // changes everything after it.
    juce::Random random (static_cast<juce::int64> (seed));
    const auto noise = [&random] { return 2.0 * random.nextDouble() - 1.0; };
    auto* x = audio.getWritePointer (0);
    // Assigns every frame, which is why the buffer is not cleared first; the hits are added on
    // top.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        x[i] = static_cast<float> (0.1 * std::sin (twoPi * 220.0 * i / rate) + 0.08 * std::sin (twoPi * 277.18 * i / rate)
                                   + 0.02 * noise());

    const auto beatSeconds = 60.0 / bpm;
    for (int step = 0;; ++step)   // sixteenths
    {
        const auto start = static_cast<int> (std::lround (step * beatSeconds / 4.0 * rate));
        if (start >= audio.getNumSamples())
            break;
        if (step % 4 == 0)
        {
            // The pitch falls during the hit, from 150 Hz to about 87 Hz after 20 ms, so the phase
            // is summed frame by frame.
            double phase = 0.0;
            addHit (audio, start, 0.2, rate, [&] (double t) {
                phase += twoPi * (50.0 + 100.0 * std::exp (-t / 0.02)) / rate;
                return 0.7 * std::sin (phase) * std::exp (-t / 0.06);
            });
        }
        // Of sixteen steps to a bar, 4 and 12 are beats two and four.
        if (step % 16 == 4 || step % 16 == 12)
            addHit (audio, start, 0.15, rate, [&] (double t) { return 0.45 * noise() * std::exp (-t / 0.03); });
        if (step % 2 == 0)
        {
            const auto strength = 0.05 + 0.1 * random.nextDouble();
            addHit (audio, start, 0.05, rate, [&] (double t) { return strength * noise() * std::exp (-t / 0.006); });
        }
        if (step % 4 == 2)
        {
            // Zero to four semitones above 49 Hz, so at most about 62 Hz.
            const auto hz = 49.0 * std::pow (2.0, random.nextInt (5) / 12.0);
            addHit (audio, start, beatSeconds / 2.0, rate, [&] (double t) {
                return 0.3 * std::sin (twoPi * hz * t) * std::exp (-t / (beatSeconds / 3.0));
            });
        }
    }
    return audio;
}

juce::AudioBuffer<float> dubLoop (double bpm, double seconds, double rate)
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double stabSeconds = 0.08, bassHz = 55.0;
    auto audio = kickTrack (bpm, seconds, rate);
    const double chordHz[] = { 220.0, 261.63, 329.63 };
    const auto beatSeconds = 60.0 / bpm;
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto t = i / rate;
        // Zero on each off-beat: at 120 BPM, t = 0.25 s gives 0 and the stab sounds until 0.33 s.
        const auto sinceOffBeat = std::fmod (t + beatSeconds / 2.0, beatSeconds);
        double stab = 0.0;
        if (sinceOffBeat < stabSeconds)
            for (const auto hz : chordHz)
                for (int harmonic = 1; harmonic <= 4; ++harmonic)
                    stab += 0.08 / harmonic * std::sin (twoPi * hz * harmonic * t);
        const auto x = static_cast<float> (stab + 0.25 * std::sin (twoPi * bassHz * t));
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            audio.addSample (ch, i, x);
    }
    return audio;
}

TrackAnalyser::Result analyseInMemory (const juce::AudioBuffer<float>& audio, double rate)
{
    const auto bytes = floatWavBytes (audio, rate);
    juce::WavAudioFormat wav;
    // The stream reads `bytes` in place without copying, so the block must outlive the reader;
    // being declared first, it is destroyed last.
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    EXPECT_NE (reader, nullptr);
    return TrackAnalyser::analyse (reader.get());
}

juce::File writeFloatWavFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = homeFile (name);
    const auto bytes = floatWavBytes (audio, rate);
    // An existing file of that name is replaced, so tests that need several files at once must
    // name them apart.
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())) << name;
    return file;
}
}   // namespace test
