#pragma once

#include "engine/AudioFormats.h"
#include "engine/TrackAnalyser.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <initializer_list>
#include <vector>

// Music the tempo and key tests can reason about: kick drums on a grid and
// chords of pure equal-tempered partials.
namespace test
{
// Decaying 60 Hz kicks on every beat from the first frame, stereo.
inline juce::AudioBuffer<float> kickTrack (double bpm, double seconds, double rate)
{
    constexpr double kickHz = 60.0, decaySeconds = 0.05, kickSeconds = 0.3;
    constexpr float peak = 0.8f;
    const auto numFrames = static_cast<int> (seconds * rate);
    juce::AudioBuffer<float> audio (2, numFrames);
    audio.clear();
    const auto kickFrames = static_cast<int> (kickSeconds * rate);
    for (int beat = 0;; ++beat)
    {
        const auto start = static_cast<int> (std::lround (beat * 60.0 / bpm * rate));
        if (start >= numFrames)
            break;
        for (int i = 0; i < kickFrames && start + i < numFrames; ++i)
        {
            const auto t = i / rate;
            const auto x = peak * std::sin (juce::MathConstants<double>::twoPi * kickHz * t) * std::exp (-t / decaySeconds);
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, start + i, static_cast<float> (x));
        }
    }
    return audio;
}

// A metronome: a 1 kHz click of 10 ms, decaying, on every beat from the first
// frame. Mono.
juce::AudioBuffer<float> clickTrack (double bpm, double seconds, double rate);

// A drum machine and a band, reproducible from the seed: a kick falling from
// 150 to 50 Hz on every beat, a snare on 2 and 4, hi-hats of varying strength
// on the eighths, a bass note on every off-beat (pitches from the seed), under a
// held two-note pad and a little hiss. Mono.
juce::AudioBuffer<float> grooveTrack (double bpm, double seconds, double rate, juce::uint32 seed = 1);

// A dub loop, stereo: a kick on every beat, an A-minor chord stabbed on every
// off-beat (80 ms, a tone of four harmonics per note) and a bass held on A1 under all.
juce::AudioBuffer<float> dubLoop (double bpm, double seconds, double rate);

// A chord: a bass note and a triad, as MIDI note numbers.
struct Chord
{
    std::vector<int> notes;
};

// Each chord for `chordSeconds`, every note a sine of equal level, stereo. A note
// held into the next chord keeps its phase, as a sustained string would.
inline juce::AudioBuffer<float> chordTrack (std::initializer_list<Chord> chords, double rate, double chordSeconds = 2.5)
{
    constexpr float notePeak = 0.15f;
    const auto chordFrames = static_cast<int> (chordSeconds * rate);
    juce::AudioBuffer<float> audio (2, chordFrames * static_cast<int> (chords.size()));
    audio.clear();
    int start = 0;
    for (const auto& chord : chords)
    {
        for (const auto note : chord.notes)
        {
            const auto hz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
            for (int i = 0; i < chordFrames; ++i)
            {
                const auto x = notePeak * std::sin (juce::MathConstants<double>::twoPi * hz * (start + i) / rate);
                for (int ch = 0; ch < 2; ++ch)
                    audio.addSample (ch, start + i, static_cast<float> (x));
            }
        }
        start += chordFrames;
    }
    return audio;
}

// How a rendered cadence departs from the ideal: every note starts up to
// jitterMs late (drawn from the seed) and is tuned detuneCents away from equal
// temperament at A = 440 Hz.
struct Playing
{
    double jitterMs = 0.0;
    double detuneCents = 0.0;
    juce::uint32 seed = 1;
};

// Ten seconds of a cadence in the key (0..11 major C..B, 12..23 minor): I-IV-V-I
// in major, i-iv-V-i in minor (the dominant major, as harmonic minor has it), a
// chord every 2.5 s. The tonic chords have four notes (root in octave 3 under a
// triad in octave 4), the subdominant three (the triad), the dominant two (its
// root and the leading tone). Every note is a tone of six harmonics falling as
// 1/harmonic, with a 10 ms rise and a 30 ms fall. Mono.
juce::AudioBuffer<float> cadence (int key, double rate, const Playing& playing = {});

// The same as a playlist file of the audio would give, read from a 32-bit float
// WAV in memory, so nothing is rounded and nothing touches the disk.
TrackAnalyser::Result analyseInMemory (const juce::AudioBuffer<float>& audio, double rate);

// Writes the audio as a 32-bit float WAV into HOME, so it may hold any float.
juce::File writeFloatWavFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate);

// Analyses the file as the playlist does: through a reader it opens and closes.
inline TrackAnalyser::Result analyseFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    return TrackAnalyser::analyse (openAudioFileReader (formats, file).get());
}
}   // namespace test
