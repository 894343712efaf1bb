#pragma once

#include "engine/FastMath.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Eight-stage stereo phaser for one deck: a slow sine sweeps the all-pass chain
// from 200 Hz to about 3.5 kHz, the right side a quarter cycle apart from the
// left. Switching it on or off fades the phased part over 40 ms; once faded out
// the block costs nothing and passes the deck untouched.
//
// Message or MIDI thread, any time, lock-free: enabled, phaseHeld, rate.
// Audio thread: process().
// Message thread, audio stopped: prepare().
class Phaser
{
public:
    static constexpr float defaultRateHz = 0.2f;
    static constexpr float minRateHz = 0.1f;
    static constexpr float maxRateHz = 3.0f;
    static constexpr int numStages = 8;

    void prepare (double sampleRateHz);
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    std::atomic<bool> enabled { false };   // the deck's phaser switch
    std::atomic<bool> phaseHeld { false }; // engaged while the phase button is held
    std::atomic<float> rate { defaultRateHz }; // LFO rate, Hz; NaN counts as the default

private:
    struct Sweep { float left, right; };
    // The sweep moves slowly (at most 3 Hz), so its coefficients are designed only
    // every sweepStride samples and glide in a straight line between: the sines,
    // powers and tangents stay out of the per-sample loop. The stride counts
    // samples, not blocks, so any split into blocks renders the same.
    static constexpr int sweepStride = 16;
    Sweep nextSweepCoefficients (float increment) noexcept;
    Sweep sweepAt (float phase) const noexcept;
    float processChannel (int channel, float input, float coefficient, float wetShare, FastMath::Tanh saturate) noexcept;

    double sampleRate = 44100.0;
    float lfoPhase = 0.0f;   // cycles, 0..1
    float feedback = 0.0f;   // glides toward its working value
    float wet = 0.0f;        // 0 dry .. 1 fully phased
    int sweepCountdown = 0;  // samples left on the current glide
    Sweep sweepNow {}, sweepStep {};

    float stageIn[2][numStages] {};
    float stageOut[2][numStages] {};
    float feedbackSample[2] {};
    float blockerIn[2] {};
    float blockerOut[2] {};
};
