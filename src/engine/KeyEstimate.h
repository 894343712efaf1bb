#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// The musical key of the start of a track, for the playlist's KEY column: the
// energy of each pitch class over three octaves (C3 to B5), matched against the
// major and minor key profiles.
//
// The energy is measured frame by frame (about 0.37 s, half overlapping) in a
// band reaching a quarter tone either side of each pitch, and the frames'
// energies are added: a note counts once however its phase lines up with the
// other notes, and a note up to a quarter tone off counts for its own pitch.
//
// Any thread, one object per analysis and one thread at a time: construction
// makes every buffer and the transform; push() and finish() allocate nothing.
class ChromaMeter
{
public:
    // A rate outside 8 kHz..768 kHz (those a file may have) counts as the
    // nearest of them, and one that is not a number as 44.1 kHz.
    explicit ChromaMeter (double fileRate);

    // The next samples of the signal, mono. A value that is not a number counts
    // as silence; one beyond what an audio file can hold counts as that limit.
    void push (const double* samples, int numSamples) noexcept;

    // Energy per pitch class C..B over everything pushed, the samples of a last
    // partial frame included (the frame padded with silence). Call once, at the end.
    std::array<double, 12> finish() noexcept;

private:
    // One bin's share of one pitch class.
    struct BinShare
    {
        int bin = 0;
        size_t pitchClass = 0;
        double weight = 0.0;
    };

    void addReduced (double x) noexcept;
    void measureFrame() noexcept;
    void addBands();

    double sampleRate = 0.0;

    // Low-pass and thinning to the reduced rate.
    int decimation = 1;
    int untilNextKept = 0;
    std::vector<juce::dsp::IIR::Filter<double>> antiAlias;

    // Frames at the reduced rate and their spectra.
    int frameLength = 0, overlap = 0;
    juce::dsp::FFT transform;
    std::vector<float> window;
    std::vector<double> frame;   // the samples of the frame being filled
    int filled = 0;
    int framesMeasured = 0;
    std::vector<float> spectrum;   // the transform's input and output, twice its size
    std::vector<BinShare> shares;
    std::array<double, 12> chroma {};
};

// Key number for a chroma: tonic 0..11 for the major keys C..B, plus 12 for minor.
// The best profile match wins; equal scores keep the earlier tonic, and major
// before minor on one tonic, so a silent (all-zero) chroma reads C major.
int keyForChroma (std::array<double, 12> chroma);

// "C" .. "B" for a major key, with "m" for minor ("Am").
juce::String keyText (int key);
