#include "engine/Phaser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float fadeSeconds = 0.04f;       // on/off fade of the phased part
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
constexpr float twoPi = 6.2832f;
constexpr float quarterCycle = 0.25f;
} // namespace

void Phaser::prepare (double sampleRateHz)
{
    sampleRate = sampleRateHz;
    lfoPhase = 0.0f;
    sweepCountdown = 0;
    wet = 0.0f;
    // The feedback keeps its glide across device restarts; everything that holds sound is cleared.
    std::fill (&stageIn[0][0], &stageIn[0][0] + 2 * numStages, 0.0f);
    std::fill (&stageOut[0][0], &stageOut[0][0] + 2 * numStages, 0.0f);
    std::fill (std::begin (feedbackSample), std::end (feedbackSample), 0.0f);
    std::fill (std::begin (blockerIn), std::end (blockerIn), 0.0f);
    std::fill (std::begin (blockerOut), std::end (blockerOut), 0.0f);
}

void Phaser::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto on = enabled.load() || phaseHeld.load();
    if (! on && wet <= bypassBelowWet)
    {
        wet = 0.0f;
        return;
    }
    if (! (sampleRate > 0.0))
        return;

    auto rateHz = rate.load (std::memory_order_relaxed);
    rateHz = std::isnan (rateHz) ? defaultRateHz : juce::jlimit (minRateHz, maxRateHz, rateHz);
    const auto fs = static_cast<float> (sampleRate);
    const auto increment = rateHz / fs;
    const auto wetStep = 1.0f / (fadeSeconds * fs);
    const auto wetTarget = on ? 1.0f : 0.0f;
    const auto numChannels = static_cast<int> (std::min (block.getNumChannels(), size_t { 2 }));
    const auto saturate = FastMath::tanhForThisBlock();

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        wet = wet < wetTarget ? std::min (wetTarget, wet + wetStep) : std::max (wetTarget, wet - wetStep);
        const auto wetShare = maxMix * wet;
        const auto sweep = nextSweepCoefficients (increment);
        feedback += feedbackGlide * (feedbackGoal - feedback);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* sample = block.getChannelPointer (static_cast<size_t> (ch)) + i;
            *sample = processChannel (ch, *sample, ch == 0 ? sweep.left : sweep.right, wetShare, saturate);
        }
    }
}

Phaser::Sweep Phaser::nextSweepCoefficients (float increment) noexcept
{
    if (sweepCountdown <= 0)
    {
        auto endPhase = lfoPhase + static_cast<float> (sweepStride) * increment;
        endPhase -= std::floor (endPhase);
        const auto end = sweepAt (endPhase);
        sweepNow = sweepAt (lfoPhase);
        sweepStep = { (end.left - sweepNow.left) / sweepStride, (end.right - sweepNow.right) / sweepStride };
        sweepCountdown = sweepStride;
    }
    const auto sweep = sweepNow;
    sweepNow.left += sweepStep.left;
    sweepNow.right += sweepStep.right;
    --sweepCountdown;

    lfoPhase += increment;
    if (lfoPhase >= 1.0f)
        lfoPhase -= 1.0f;
    return sweep;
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
    return { coefficientFor (0.5f + 0.5f * std::sin (twoPi * phase)), coefficientFor (0.5f + 0.5f * std::sin (twoPi * rightPhase)) };
}

float Phaser::processChannel (int channel, float input, float coefficient, float wetShare, FastMath::Tanh saturate) noexcept
{
    auto u = input + feedback * feedbackSample[channel];
    auto* x1 = stageIn[channel];
    auto* y1 = stageOut[channel];
    for (int stage = 0; stage < numStages; ++stage)
    {
        const auto y = coefficient * u + x1[stage] - coefficient * y1[stage];
        x1[stage] = u;
        y1[stage] = y;
        u = y;
    }
    const auto phased = u;
    const auto blocked = phased - blockerIn[channel] + blockerPole * blockerOut[channel];
    blockerIn[channel] = phased;
    blockerOut[channel] = blocked;
    feedbackSample[channel] = saturate (blocked);
    return (1.0f - wetShare) * input + wetShare * phased;
}
