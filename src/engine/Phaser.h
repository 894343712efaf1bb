#pragma once

#include "engine/FastMath.h"
#include "engine/Biquad.h"
#include "engine/SilenceWatch.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// Eight-stage stereo phaser for one deck: a slow sine sweeps the all-pass chain
// from 200 Hz to about 3.5 kHz, the right side a quarter cycle apart from the
// left. Switching it on or off fades the phased part over 40 ms; once faded out
// the block costs nothing and passes the deck untouched; so it does, asleep
// (SilenceWatch.h), once the deck has been silent and the phased part quiet for
// a while. Both sides run side by side in one SIMD register, in double
// precision, with no branch per sample.
//
// Message or MIDI thread, any time, lock-free: enabled, phaseHeld, rate.
// Audio thread: process(), processPair().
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
    // Two phasers (the two decks') over blocks of the same length, their frames
    // side by side: each sounds exactly as its own process() would make it, and
    // each one's wait on its feedback is spent on the other's. Audio thread.
    static void processPair (Phaser& first, const juce::dsp::AudioBlock<float>& firstBlock, Phaser& second,
                             const juce::dsp::AudioBlock<float>& secondBlock) noexcept;

    std::atomic<bool> enabled { false };         // the deck's phaser switch
    std::atomic<bool> phaseHeld { false };       // engaged while the phase button is held
    std::atomic<float> rate { defaultRateHz };   // LFO rate, Hz; NaN counts as the default

private:
    using Lanes = StereoBiquad::Lanes;
    struct Sweep
    {
        float left, right;
    };
    // What one block holds fixed.
    struct BlockSettings
    {
        float increment = 0.0f, wetStep = 0.0f, wetTarget = 0.0f;
        FastMath::Tanh saturate;
    };

    // The sweep moves slowly (at most 3 Hz), so its coefficients are designed only
    // every sweepStride samples and glide in a straight line between: the sines,
    // powers and tangents stay out of the per-sample loop. The stride counts
    // samples, not blocks, so any split into blocks renders the same.
    static constexpr int sweepStride = 16;
    void startGlide (float increment) noexcept;
    Sweep sweepAt (float phase) const noexcept;
    // What the chain remembers from one frame to the next. A stage's last input is
    // the last output of the stage before it, so only the first stage keeps its own.
    struct Chain
    {
        Lanes firstInput, stageOut[numStages];
        Lanes feedbackSample, blockerIn, blockerOut;
    };

    // One block as the chain runs it: its sides (right is nullptr for a mono
    // block) and what it holds fixed.
    struct BlockRun
    {
        float* left = nullptr;
        float* right = nullptr;
        int numSamples = 0;
        bool silentInput = false;
        BlockSettings settings;
    };
    // False when the block passes untouched (switched off, faded out or asleep).
    bool beginBlock (const juce::dsp::AudioBlock<float>& block, BlockRun& run) noexcept;
    void endBlock (const BlockRun& run) noexcept;
    template <size_t N>
    static void runBlocks (Phaser* const (&phasers)[N], const BlockRun* const (&runs)[N]) noexcept;
    template <size_t N>
    static void processRuns (Phaser* const (&phasers)[N], const BlockRun* const (&runs)[N], int offset,
                             int numSamples) noexcept;
    static Lanes processFrame (Chain& chain, Lanes input, Lanes coefficient, Lanes feedbackGain,
                               FastMath::Tanh saturate) noexcept;
    void sleepThrough (int numSamples, const BlockSettings& s) noexcept;

    double sampleRate = 44100.0;
    float lfoPhase = 0.0f;    // cycles, 0..1
    float feedback = 0.0f;    // glides toward its working value
    float wet = 0.0f;         // 0 dry .. 1 fully phased
    int sweepCountdown = 0;   // samples left on the current glide
    Sweep sweepNow {}, sweepStep {};

    Chain chain;   // left in lane 0, right in lane 1

    SilenceWatch silence;
    float phasedPeak = 0.0f;   // over the block being processed
};
