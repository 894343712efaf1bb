#include "engine/Phaser.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
constexpr float switchFadeSeconds = 0.04f;   // on/off fade of the phased part
constexpr float bypassBelowWet = 0.0001f;    // faded out: skip the block
constexpr float maxMix = 0.45f;              // share of the phased signal when fully on
constexpr float feedbackGoal = 0.72f;
constexpr float feedbackGlide = 0.001f;   // per sample
constexpr float sweepLowHz = 200.0f;
constexpr float sweepOctaves = 4.13f;   // 200 Hz .. about 3.5 kHz
constexpr float minStageHz = 20.0f;
constexpr float maxStageHz = 18000.0f;
constexpr float maxCoefficient = 0.95f;
constexpr float blockerPole = 0.999f;   // keeps direct current out of the feedback
constexpr float lfoTwoPi = 6.2832f;
constexpr float quarterCycle = 0.25f;
constexpr double phaserRingOutSeconds = 0.1;   // the blocker's and the stages' memory, many times over
}   // namespace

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
    BlockRun run;
    if (! beginBlock (block, run))
        return;
    Phaser* const phasers[] { this };
    const BlockRun* const runs[] { &run };
    runBlocks (phasers, runs);
    endBlock (run);
}

void Phaser::processPair (Phaser& first, const juce::dsp::AudioBlock<float>& firstBlock, Phaser& second,
                          const juce::dsp::AudioBlock<float>& secondBlock) noexcept
{
    BlockRun firstRun, secondRun;
    const auto firstRuns = first.beginBlock (firstBlock, firstRun);
    const auto secondRuns = second.beginBlock (secondBlock, secondRun);
    if (firstRuns && secondRuns && firstRun.numSamples == secondRun.numSamples)
    {
        Phaser* const phasers[] { &first, &second };
        const BlockRun* const runs[] { &firstRun, &secondRun };
        runBlocks (phasers, runs);
    }
    else
    {
        for (auto [phaser, run, runs] : { std::tuple { &first, &firstRun, firstRuns }, std::tuple { &second, &secondRun, secondRuns } })
            if (runs)
            {
                Phaser* const one[] { phaser };
                const BlockRun* const oneRun[] { run };
                runBlocks (one, oneRun);
            }
    }
    if (firstRuns)
        first.endBlock (firstRun);
    if (secondRuns)
        second.endBlock (secondRun);
}

bool Phaser::beginBlock (const juce::dsp::AudioBlock<float>& block, BlockRun& run) noexcept
{
    const auto on = enabled.load() || phaseHeld.load();
    if (! on && wet <= bypassBelowWet)
    {
        wet = 0.0f;
        return false;
    }
    if (! (sampleRate > 0.0) || block.getNumChannels() == 0)
        return false;

    auto rateHz = rate.load (std::memory_order_relaxed);
    rateHz = std::isnan (rateHz) ? defaultRateHz : juce::jlimit (minRateHz, maxRateHz, rateHz);
    const auto fs = static_cast<float> (sampleRate);
    run.settings = { rateHz / fs, 1.0f / (switchFadeSeconds * fs), on ? 1.0f : 0.0f, FastMath::tanhForThisBlock() };

    // The left side takes a mono block; channels past the second are left alone.
    run.left = block.getChannelPointer (0);
    run.right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    run.numSamples = static_cast<int> (block.getNumSamples());
    run.silentInput = SilenceWatch::isSilent (run.left, run.numSamples)
                      && (run.right == nullptr || SilenceWatch::isSilent (run.right, run.numSamples));
    if (! run.silentInput)
        silence.wake();
    if (silence.isAsleep())
    {
        sleepThrough (run.numSamples, run.settings);
        return false;
    }
    phasedPeak = 0.0f;
    return true;
}

void Phaser::endBlock (const BlockRun& run) noexcept
{
    silence.noteBlock (run.silentInput && SilenceWatch::isQuiet (phasedPeak), run.numSamples,
                       static_cast<int> (phaserRingOutSeconds * sampleRate));
}

// The blocks (all of one length) in runs that end where any phaser's sweep is
// redesigned: a run split where another's glide ends goes on as it was.
template <size_t N>
void Phaser::runBlocks (Phaser* const (&phasers)[N], const BlockRun* const (&runs)[N]) noexcept
{
    const auto numSamples = runs[0]->numSamples;
    for (int done = 0; done < numSamples;)
    {
        auto length = numSamples - done;
        for (size_t k = 0; k < N; ++k)
        {
            auto& phaser = *phasers[k];
            if (phaser.sweepCountdown <= 0)
                phaser.startGlide (runs[k]->settings.increment);
            length = juce::jmin (length, phaser.sweepCountdown);
        }
        processRuns (phasers, runs, done, length);
        done += length;
    }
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

// Inlined into processRuns(), so the chain stays in registers from one frame to the next.
__attribute__ ((always_inline)) inline Phaser::Lanes Phaser::processFrame (Chain& chain, Lanes input, Lanes coefficient, Lanes feedbackGain,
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

// Samples up to the next redesign of the sweep: every step is the same for both
// sides, and for every phaser. The chains and the glides are worked on in local
// copies, which the compiler can keep in registers (the samples written could
// otherwise be the members).
template <size_t N>
void Phaser::processRuns (Phaser* const (&phasers)[N], const BlockRun* const (&runs)[N], int offset,
                          int numSamples) noexcept
{
    Chain chains[N];
    Lanes peaks[N];
    float wets[N], phases[N], feedbacks[N];
    Sweep sweeps[N];
    for (size_t k = 0; k < N; ++k)
    {
        const auto& phaser = *phasers[k];
        chains[k] = phaser.chain;
        peaks[k] = Lanes::expand (phaser.phasedPeak);
        wets[k] = phaser.wet;
        phases[k] = phaser.lfoPhase;
        feedbacks[k] = phaser.feedback;
        sweeps[k] = phaser.sweepNow;
    }
    for (int i = offset; i < offset + numSamples; ++i)
    {
#pragma GCC unroll 2
        for (size_t k = 0; k < N; ++k)
        {
            const auto& s = runs[k]->settings;
            auto& wet = wets[k];
            auto& sweep = sweeps[k];
            wet = wet < s.wetTarget ? std::min (s.wetTarget, wet + s.wetStep) : std::max (s.wetTarget, wet - s.wetStep);
            const auto wetShare = static_cast<double> (maxMix * wet);
            const auto coefficient = StereoBiquad::frame (sweep.left, sweep.right);
            sweep.left += phasers[k]->sweepStep.left;
            sweep.right += phasers[k]->sweepStep.right;
            phases[k] += s.increment;
            phases[k] = phases[k] >= 1.0f ? phases[k] - 1.0f : phases[k];
            feedbacks[k] += feedbackGlide * (feedbackGoal - feedbacks[k]);
            const auto feedbackGain = Lanes::expand (feedbacks[k]);

            auto* left = runs[k]->left;
            auto* right = runs[k]->right;
            const auto input = StereoBiquad::frame (left[i], right != nullptr ? right[i] : 0.0f);
            const auto phased = processFrame (chains[k], input, coefficient, feedbackGain, s.saturate);
            peaks[k] = Lanes::max (Lanes::abs (phased), peaks[k]);   // a NaN leaves the peak as it was
            const auto output = Lanes::expand (1.0 - wetShare) * input + Lanes::expand (wetShare) * phased;
            left[i] = StereoBiquad::left (output);
            if (right != nullptr)
                right[i] = StereoBiquad::right (output);
        }
    }
    for (size_t k = 0; k < N; ++k)
    {
        auto& phaser = *phasers[k];
        phaser.chain = chains[k];
        phaser.wet = wets[k];
        phaser.lfoPhase = phases[k];
        phaser.feedback = feedbacks[k];
        phaser.sweepNow = sweeps[k];
        // Each side as the output rounds it to float.
        phaser.phasedPeak = std::max (StereoBiquad::left (peaks[k]), StereoBiquad::right (peaks[k]));
        phaser.sweepCountdown -= numSamples;
    }
}
