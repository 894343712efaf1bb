#pragma once

#include "engine/Biquad.h"
#include "engine/FastMath.h"
#include "engine/SilenceWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Resonant low-pass or high-pass for one deck (and a building block of other
// effects): one second-order section per channel followed by a soft clip, so a
// high resonance growls instead of overloading. A target store glides (each
// 16-sample step covers 40 % of the remaining distance), setCutoff() jumps.
//
// Message or MIDI thread, any time, lock-free: setCutoff(), setResonance(),
//     setEnabled(), setHighPass(), direct stores to targetCutoff/targetResonance.
//     cutoff and resonance (the stored settings) are read and written there only.
// Audio thread: process(). Silent in and quiet out for longer than it rings,
//     it sleeps (SilenceWatch.h) until the deck sounds again.
// Message thread, audio stopped: prepare().
class DeckFilter
{
public:
    static constexpr float minCutoffHz = 38.0f;
    static constexpr float maxCutoffHz = 20000.0f;
    static constexpr float minResonance = 0.1f;
    static constexpr float maxResonance = 10.0f;
    static constexpr float defaultResonance = 0.707f;

    DeckFilter();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    // Non-finite values are ignored; everything else is clamped into range.
    void setCutoff (float hz) noexcept;
    void setResonance (float q) noexcept;
    void setEnabled (bool shouldBeOn) noexcept;
    void setHighPass (bool shouldBeHighPass) noexcept;

    float cutoff = maxCutoffHz;           // stored setting, Hz
    float resonance = defaultResonance;   // stored setting, Q

    std::atomic<bool> enabled { false };
    std::atomic<bool> highPass { false };

    // The values the audio thread glides to. Non-finite stores are ignored there.
    std::atomic<float> targetCutoff { maxCutoffHz };
    std::atomic<float> targetResonance { defaultResonance };

private:
    void readTargets() noexcept;
    bool adoptMode() noexcept;
    void design() noexcept;
    void filterRun (float* const* channels, size_t numChannels, size_t start, size_t length,
                    FastMath::Tanh saturate) noexcept;
    static bool isSilent (float* const* channels, size_t numChannels, size_t numSamples) noexcept;

    Biquad left, right;   // one design serves both
    // What the current coefficients were designed from; the same again needs no design.
    struct DesignedFor
    {
        float cutoff = -1.0f, resonance = -1.0f;
        bool highPass = false;
    };
    DesignedFor designedFor;
    SilenceWatch silence;
    float currentCutoff = maxCutoffHz;
    float currentResonance = defaultResonance;
    float goalCutoff = maxCutoffHz;
    float goalResonance = defaultResonance;
    bool designedHighPass = false;
    double sampleRate = 44100.0;

    std::atomic<bool> coefficientsDirty { false };
    std::atomic<bool> resetPending { false };
};
