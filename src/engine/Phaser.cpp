#include "engine/Phaser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float switchFadeSeconds = 0.04f;       // on/off fade of the phased part
constexpr float bypassBelowWet = 0.0001f;  // faded out: skip the block
constexpr float maxMix = 0.45f;            // share of the phased signal when fully on
constexpr float feedbackGoal = 0.72f;
constexpr float feedbackGlide = 0.001f;    // per sample
constexpr float sweepLowHz = 200.0f;
constexpr float sweepOctaves = 4.13f;      // 200 Hz .. about 3.5 kHz
constexpr float minStageHz = 20.0f;
constexpr float maxStageHz = 18000.0f;
constexpr float maxCoefficient = 0.95f;
constexpr float blockerPole = 0.999f;      // keeps direct current out of the feedback
constexpr float lfoTwoPi = 6.2832f;
constexpr float quarterCycle = 0.25f;
constexpr double phaserRingOutSeconds = 0.1;     // the blocker's and the stages' memory, many times over
} // namespace

void Phaser::prepare (double sampleRateHz)
{
    sampleRate = sampleRateHz;
    lfoPhase = 0.0f;
    sweepCountdown = 0;
    wet = 0.0f;
    // The feedback keeps its glide across device restarts; everything that holds sound is cleared.
    const auto nothing = Lanes::expand (0.0);
    std::fill (std::begin (chain.stageOut), std::end (chain.stageOut), nothing);
    chain.firstInput = chain.feedbackSample = chain.blockerIn = chain.blockerOut = nothing;
    silence = {};
}

void Phaser::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto on = enabled.load() || phaseHeld.load();
    if (! on && wet <= bypassBelowWet)
    {
        wet = 0.0f;
        return;
    }
    if (! (sampleRate > 0.0) || block.getNumChannels() == 0)
        return;

    auto rateHz = rate.load (std::memory_order_relaxed);
    rateHz = std::isnan (rateHz) ? defaultRateHz : juce::jlimit (minRateHz, maxRateHz, rateHz);
    const auto fs = static_cast<float> (sampleRate);
    const BlockSettings s { rateHz / fs, 1.0f / (switchFadeSeconds * fs), on ? 1.0f : 0.0f, FastMath::tanhForThisBlock() };

    // The left side takes a mono block; channels past the second are left alone.
    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    const auto numSamples = static_cast<int> (block.getNumSamples());
    const auto silentInput = SilenceWatch::isSilent (left, numSamples)
                             && (right == nullptr || SilenceWatch::isSilent (right, numSamples));
    if (! silentInput)
        silence.wake();
    if (silence.isAsleep())
    {
        sleepThrough (numSamples, s);
        return;
    }

    phasedPeak = 0.0f;
    for (int done = 0; done < numSamples;)
    {
        if (sweepCountdown <= 0)
            startGlide (s.increment);
        const auto run = juce::jmin (sweepCountdown, numSamples - done);
        processRun (left + done, right != nullptr ? right + done : nullptr, run, s);
        done += run;
    }
    silence.noteBlock (silentInput && SilenceWatch::isQuiet (phasedPeak), numSamples,
                       static_cast<int> (phaserRingOutSeconds * sampleRate));
}

// Asleep, the sweep, the fade and the feedback glide still move as if the chain
// had run, so the phaser wakes where it would have been.
void Phaser::sleepThrough (int numSamples, const BlockSettings& s) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        wet = wet < s.wetTarget ? std::min (s.wetTarget, wet + s.wetStep) : std::max (s.wetTarget, wet - s.wetStep);
        lfoPhase += s.increment;
        lfoPhase = lfoPhase >= 1.0f ? lfoPhase - 1.0f : lfoPhase;
        feedback += feedbackGlide * (feedbackGoal - feedback);
    }
    sweepCountdown = 0;   // the next glide starts from where the sweep stands now
}

void Phaser::startGlide (float increment) noexcept
{
    auto endPhase = lfoPhase + static_cast<float> (sweepStride) * increment;
    endPhase -= std::floor (endPhase);
    const auto end = sweepAt (endPhase);
    sweepNow = sweepAt (lfoPhase);
    sweepStep = { (end.left - sweepNow.left) / sweepStride, (end.right - sweepNow.right) / sweepStride };
    sweepCountdown = sweepStride;
}

Phaser::Sweep Phaser::sweepAt (float phase) const noexcept
{
    auto rightPhase = phase + quarterCycle;
    if (rightPhase >= 1.0f)
        rightPhase -= 1.0f;
    const auto coefficientFor = [this] (float lfo) {
        const auto hz = juce::jlimit (minStageHz, maxStageHz, sweepLowHz * std::exp2 (sweepOctaves * lfo));
        const auto t = std::tan (juce::MathConstants<float>::pi * hz / static_cast<float> (sampleRate));
        return juce::jlimit (-maxCoefficient, maxCoefficient, (t - 1.0f) / (t + 1.0f));
    };
    return { coefficientFor (0.5f + 0.5f * std::sin (lfoTwoPi * phase)), coefficientFor (0.5f + 0.5f * std::sin (lfoTwoPi * rightPhase)) };
}

// Samples up to the next redesign of the sweep: every step is the same for both sides.
// The chain is worked on in a local copy, which the compiler can keep in registers.
void Phaser::processRun (float* left, float* right, int numSamples, const BlockSettings& s) noexcept
{
    auto local = chain;
    auto peak = Lanes::expand (phasedPeak);
    for (int i = 0; i < numSamples; ++i)
    {
        wet = wet < s.wetTarget ? std::min (s.wetTarget, wet + s.wetStep) : std::max (s.wetTarget, wet - s.wetStep);
        const auto wetShare = static_cast<double> (maxMix * wet);
        const auto coefficient = StereoBiquad::frame (sweepNow.left, sweepNow.right);
        sweepNow.left += sweepStep.left;
        sweepNow.right += sweepStep.right;
        lfoPhase += s.increment;
        lfoPhase = lfoPhase >= 1.0f ? lfoPhase - 1.0f : lfoPhase;
        feedback += feedbackGlide * (feedbackGoal - feedback);
        const auto feedbackGain = Lanes::expand (feedback);

        const auto input = StereoBiquad::frame (left[i], right != nullptr ? right[i] : 0.0f);
        const auto phased = processFrame (local, input, coefficient, feedbackGain, s.saturate);
        peak = Lanes::max (Lanes::abs (phased), peak);   // a NaN leaves the peak as it was
        const auto output = Lanes::expand (1.0 - wetShare) * input + Lanes::expand (wetShare) * phased;
        left[i] = StereoBiquad::left (output);
        if (right != nullptr)
            right[i] = StereoBiquad::right (output);
    }
    chain = local;
    // Each side as the output rounds it to float.
    phasedPeak = std::max (StereoBiquad::left (peak), StereoBiquad::right (peak));
    sweepCountdown -= numSamples;
}

Phaser::Lanes Phaser::processFrame (Chain& chain, Lanes input, Lanes coefficient, Lanes feedbackGain,
                                    FastMath::Tanh saturate) noexcept
{
    // Every stage is y = c u + (its last input - c its last output): affine in its
    // input u, and so is the chain of them. What each stage adds that does not
    // wait for this frame is carried down the chain first; the frame's input then
    // reaches the last stage in one multiply and one add, and the feedback loop
    // through the saturation is not eight stages long but one.
    Lanes carried[numStages];
    auto sum = Lanes::expand (0.0);
#pragma GCC unroll 8
    for (int stage = 0; stage < numStages; ++stage)
    {
        const auto lastInput = stage == 0 ? chain.firstInput : chain.stageOut[stage - 1];
        sum = coefficient * sum + (lastInput - coefficient * chain.stageOut[stage]);
        carried[stage] = sum;
    }

    const auto u = input + feedbackGain * chain.feedbackSample;
    chain.firstInput = u;
    auto gain = coefficient;   // c to the power of the stages passed
#pragma GCC unroll 8
    for (int stage = 0; stage < numStages; ++stage)
    {
        chain.stageOut[stage] = gain * u + carried[stage];
        gain = gain * coefficient;
    }
    const auto last = chain.stageOut[numStages - 1];
    const auto blocked = last - chain.blockerIn + Lanes::expand (blockerPole) * chain.blockerOut;
    chain.blockerIn = last;
    chain.blockerOut = blocked;
    chain.feedbackSample = Lanes::fromNative (saturate.pair (blocked.value));
    return last;
}
