#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

// Splits one or two channels into four bands with fourth-order Linkwitz-Riley
// pairs (two identical Butterworth sections, Q 0.7071) arranged so that the bands
// add up flat: each band below the last split carries the all-pass of every later
// split, so all four share the phase of AP0·AP1·AP2 whatever the split order.
//   band 0 = LP0·AP1·AP2, band 1 = HP0·LP1·AP2, band 2 = HP0·HP1·LP2, band 3 = HP0·HP1·HP2
// Message thread: design() (allocates nothing shared).
// Message thread, audio stopped: prepare().
// Audio thread: adoptCoefficients(), reset(), split(), getBand().
class LinkwitzRileyTree
{
public:
    enum Kind
    {
        lowPass0,
        highPass0,
        lowPass1,
        highPass1,
        lowPass2,
        highPass2,
        allPass1,
        allPass2,
        numKinds
    };
    static constexpr int numBands = 4;
    static constexpr int maxChannels = 2;

    using CoefficientSet = std::array<float, 5>;   // b0, b1, b2, a1, a2, normalised by a0
    using CoefficientSets = std::array<CoefficientSet, numKinds>;

    // Three split frequencies (already sane) into the eight sets, in Kind order.
    static CoefficientSets design (double sampleRate, const std::array<float, 3>& splitsHz);

    // Sizes the band buffers; every section starts as a pass-through with clear state.
    void prepare (int maxBlockSize);

    // Copies the sets into the sections' coefficients; the filter states stay.
    void adoptCoefficients (const CoefficientSets& sets) noexcept;

    void reset() noexcept;

    // Filters numSamples (<= the prepared size) of one channel into the four bands.
    void split (int channel, const float* input, int numSamples) noexcept;

    const float* getBand (int band) const noexcept { return bands[static_cast<size_t> (band)].data(); }

private:
    using Filter = juce::dsp::IIR::Filter<float>;

    // Every section of one channel, in the order the signal meets them.
    struct Sections
    {
        Filter lowPass0a, lowPass0b, allPass1Low, allPass2Low;
        Filter highPass0a, highPass0b, lowPass1a, lowPass1b, allPass2Bass;
        Filter highPass1a, highPass1b, lowPass2a, lowPass2b, highPass2a, highPass2b;
    };

    template <typename Visit>
    static void visitSections (Sections& s, Visit&& visit);

    std::array<juce::dsp::IIR::Coefficients<float>::Ptr, numKinds> coefficients;
    std::array<Sections, maxChannels> sections;
    std::array<std::vector<float>, numBands> bands;
    std::vector<float> highOfSplit0;
};
