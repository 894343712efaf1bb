#pragma once

#include "engine/HandOverLock.h"
#include "engine/Biquad.h"
#include "engine/SilenceWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

// The master equaliser: eight parametric bands (low shelf, six peaks, high
// shelf) followed by thirty-one third-octave graphic peaks, all second-order
// sections on the stereo mix, both sides in one SIMD register and in double
// precision (Biquad.h), several sections per pass over the block. The graphic
// peaks keep their third-octave width up to the top band (matchedPeak in the
// .cpp); the parametric bands use the framework's designs. Both
// sets always run; graphicMode only records which face the panel shows. A band
// within 0.05 dB of flat (or a disabled parametric band) is skipped, so an
// untouched equaliser costs two flag scans.
//
// Message thread: the setters, updateParametricBand(), updateGraphicBand(),
//   setBandEnabled() and resetFlat(). Each band is designed here and its five
//   coefficients are staged under coefficientLock; bands and graphicGainsDb are
//   plain fields that only this thread writes (callers that write them directly
//   call the matching update afterwards).
// Message thread, audio stopped: prepare(), applyPendingNow (true).
// Audio thread: process(), applyPendingNow (false). Staged sets are adopted
//   with one try of the lock per block; when it is busy the previous
//   coefficients stay for that block. Never designs, allocates or waits. The
//   caller keeps denormals flushed (the engine does, once per callback). Silent
//   in and quiet out for longer than its lowest band rings, it sleeps
//   (SilenceWatch.h) until the mix sounds again.
// Any thread: enabled, the active and pending flags (atomics).
class ParametricEqualiser
{
public:
    static constexpr int numParametricBands = 8;
    static constexpr int numGraphicBands = 31;
    static constexpr int numBands = numParametricBands + numGraphicBands;

    static constexpr int lowShelf = 0;
    static constexpr int peak = 1;   // also used for any type outside 0..2
    static constexpr int highShelf = 2;

    // Below this distance from 0 dB a band counts as flat and does not run.
    static constexpr float activeThresholdDb = 0.05f;
    static constexpr float graphicQ = 4.3f;

    struct Band
    {
        int type = peak;
        float frequencyHz = 1000.0f;
        float gainDb = 0.0f;
        float q = 0.707f;
        bool enabled = true;
    };

    ParametricEqualiser();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::dsp::AudioBlock<float> block) noexcept;

    void updateParametricBand (int band);
    void updateGraphicBand (int band);

    void setBandFrequency (int band, float frequencyHz);
    void setBandGain (int band, float gainDb);
    void setBandQ (int band, float q);
    void setBandEnabled (int band, bool shouldBeEnabled);
    void setGraphicGain (int band, float gainDb);

    // Every gain to 0 dB, the parametric face, and all filter states cleared at
    // the audio thread's next block. Types, frequencies, q and enabled flags stay.
    void resetFlat();

    // Adopts any staged sets. wait = false tries the lock once (audio thread);
    // wait = true spins and yields until it holds it (only while audio is stopped).
    void applyPendingNow (bool wait) noexcept;

    static float graphicFrequencyHz (int band) noexcept;
    static Band defaultBand (int band) noexcept;

    std::array<Band, numParametricBands> bands;
    std::array<float, numGraphicBands> graphicGainsDb {};
    bool graphicMode = false;

    HandOverLock coefficientLock;
    std::array<std::atomic<bool>, numBands> coefficientsPending {};
    std::array<std::atomic<bool>, numParametricBands> parametricActive {};
    std::array<std::atomic<bool>, numGraphicBands> graphicActive {};
    std::atomic<bool> enabled { true };

private:
    using CoefficientSet = StereoBiquad::Coefficients;
    using Lanes = StereoBiquad::Lanes;

    CoefficientSet designParametric (const Band& band) const noexcept;
    CoefficientSet designGraphic (int band, float gainDb) const noexcept;
    void stage (int slot, const CoefficientSet& set);
    void applyPendingCoefficients() noexcept;
    void clearFilterStates() noexcept;
    bool anyPending() const noexcept;
    int collectActiveSections() noexcept;
    void runActiveSections (int numActive, float* left, float* right, size_t numFrames) noexcept;

    // Slots 0..7 are the parametric bands, 8..38 the graphic bands, in every
    // per-band array below.
    std::array<CoefficientSet, numBands> staged {};
    std::array<StereoBiquad, numBands> sections;
    std::array<StereoBiquad*, numBands> activeSections {};   // this block's, in slot order
    std::vector<Lanes> frames;                               // the block as stereo frames, sized in prepare()

    // The last values each band was designed from: a non-finite field written
    // directly into a band record is put back to these instead of being designed.
    std::array<Band, numParametricBands> designedBands;
    std::array<float, numGraphicBands> designedGraphicGainsDb {};

    SilenceWatch silence;   // audio thread
    std::atomic<bool> clearStatesRequested { false };
    double sampleRateHz = 44100.0;
};
