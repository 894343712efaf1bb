#include "engine/DeckFilter.h"

#include <cmath>

namespace
{
constexpr size_t glideStepSamples = 16;     // the design is refreshed this often
constexpr float glideFraction = 0.4f;       // share of the remaining distance covered per step
constexpr float unscaledResonance = 2.0f;   // above this Q the signal is scaled down before the clip
constexpr double ringOutSeconds = 0.1;      // several periods of the lowest cutoff, ringing at the highest Q

// A cutoff at or above Nyquist would make the design unstable (tan() turns
// negative); at low device rates the fixed top of the range is limited here.
constexpr double maxDesignShareOfRate = 0.49;

bool isFinite (float value) noexcept { return std::isfinite (value); }
}   // namespace

DeckFilter::DeckFilter() = default;   // both sides pass their input until the first design

void DeckFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    left = right = {};
    designedFor = {};
    silence = {};
    currentCutoff = goalCutoff = cutoff;
    currentResonance = goalResonance = resonance;
    designedHighPass = highPass.load();
    design();
}

void DeckFilter::setCutoff (float hz) noexcept
{
    if (std::isnan (hz))
        return;
    cutoff = juce::jlimit (minCutoffHz, maxCutoffHz, hz);
    targetCutoff.store (cutoff);
    coefficientsDirty.store (true);
}

void DeckFilter::setResonance (float q) noexcept
{
    if (std::isnan (q))
        return;
    resonance = juce::jlimit (minResonance, maxResonance, q);
    targetResonance.store (resonance);
}

void DeckFilter::setEnabled (bool shouldBeOn) noexcept
{
    // The jump and the clear are raised before the switch, so the audio thread can
    // never run a block on the old state and clear it a block later (a click).
    if (shouldBeOn && ! enabled.load())
    {
        coefficientsDirty.store (true);
        resetPending.store (true);
    }
    enabled.store (shouldBeOn);
}

void DeckFilter::setHighPass (bool shouldBeHighPass) noexcept
{
    // The audio thread clears the state itself in the block that first sees the new mode.
    highPass.store (shouldBeHighPass);
    coefficientsDirty.store (true);
}

void DeckFilter::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (! enabled.load())
        return;

    // Take the jump request before reading the targets, so a jump always lands on
    // the value stored with it.
    const auto jump = coefficientsDirty.exchange (false);
    readTargets();
    const auto modeChanged = adoptMode();
    if (jump)
    {
        currentCutoff = goalCutoff;
        currentResonance = goalResonance;
        design();
    }
    // The old mode's state would ring through the new design.
    if (resetPending.exchange (false) || modeChanged)
    {
        left.reset();
        right.reset();
    }

    const auto numChannels = juce::jmin (block.getNumChannels(), size_t { 2 });
    float* channels[2] = { nullptr, nullptr };
    for (size_t ch = 0; ch < numChannels; ++ch)
        channels[ch] = block.getChannelPointer (ch);

    const auto numSamples = block.getNumSamples();
    const auto silentInput = isSilent (channels, numChannels, numSamples);
    if (! silentInput)
        silence.wake();
    // Asleep, the glide still moves, so the filter wakes where it would have been.
    const auto asleep = silence.isAsleep();
    const auto saturate = FastMath::tanhForThisBlock();
    for (size_t start = 0; start < numSamples; start += glideStepSamples)
    {
        currentCutoff = juce::jlimit (minCutoffHz, maxCutoffHz, currentCutoff + glideFraction * (goalCutoff - currentCutoff));
        currentResonance = juce::jlimit (minResonance, maxResonance,
                                         currentResonance + glideFraction * (goalResonance - currentResonance));
        design();
        if (! asleep)
            filterRun (channels, numChannels, start, juce::jmin (glideStepSamples, numSamples - start), saturate);
    }
    if (! asleep)
        silence.noteBlock (silentInput && isSilent (channels, numChannels, numSamples), static_cast<int> (numSamples),
                           static_cast<int> (ringOutSeconds * sampleRate));
}

bool DeckFilter::isSilent (float* const* channels, size_t numChannels, size_t numSamples) noexcept
{
    for (size_t ch = 0; ch < numChannels; ++ch)
        if (! SilenceWatch::isSilent (channels[ch], static_cast<int> (numSamples)))
            return false;
    return true;
}

bool DeckFilter::adoptMode() noexcept
{
    const auto hp = highPass.load();
    const auto changed = hp != designedHighPass;
    designedHighPass = hp;
    return changed;
}

void DeckFilter::readTargets() noexcept
{
    // A session file or a controller can deliver anything: keep the last good target.
    const auto hz = targetCutoff.load (std::memory_order_relaxed);
    if (isFinite (hz))
        goalCutoff = juce::jlimit (minCutoffHz, maxCutoffHz, hz);
    const auto q = targetResonance.load (std::memory_order_relaxed);
    if (isFinite (q))
        goalResonance = juce::jlimit (minResonance, maxResonance, q);
}

void DeckFilter::design() noexcept
{
    if (! (sampleRate > 0.0))
        return;

    // A glide that has arrived asks for the same design every 16 samples.
    if (currentCutoff == designedFor.cutoff && currentResonance == designedFor.resonance
        && designedHighPass == designedFor.highPass)
        return;
    designedFor = { currentCutoff, currentResonance, designedHighPass };

    const auto designHz = juce::jmin (static_cast<double> (currentCutoff), maxDesignShareOfRate * sampleRate);
    const auto k = std::tan (juce::MathConstants<double>::pi * designHz / sampleRate);
    const auto q = static_cast<double> (currentResonance);
    std::array<float, 5> c;

    if (designedHighPass)
    {
        const auto norm = 1.0 / (1.0 + k / q + k * k);
        c[0] = static_cast<float> (norm);
        c[1] = static_cast<float> (-2.0 * norm);
        c[2] = static_cast<float> (norm);
        c[3] = static_cast<float> (2.0 * norm * (k * k - 1.0));
        c[4] = static_cast<float> (norm * (1.0 - k / q + k * k));
    }
    else
    {
        const auto n = 1.0 / k;
        const auto norm = 1.0 / (1.0 + n / q + n * n);
        c[0] = static_cast<float> (norm);
        c[1] = static_cast<float> (2.0 * norm);
        c[2] = static_cast<float> (norm);
        c[3] = static_cast<float> (2.0 * norm * (1.0 - n * n));
        c[4] = static_cast<float> (norm * (1.0 - n / q + n * n));
    }
    left.setCoefficients (c);
    right.setCoefficients (c);
}

void DeckFilter::filterRun (float* const* channels, size_t numChannels, size_t start, size_t length,
                            FastMath::Tanh saturate) noexcept
{
    // High resonance peaks are tamed before the clip so Q 10 still sounds, not just distorts.
    const auto gain = 1.0f / juce::jmax (1.0f, std::sqrt (currentResonance / unscaledResonance));
    if (numChannels == 2)
    {
        // The two sides' recursions share nothing: run side by side, each one's
        // wait on its last output is spent on the other's.
        auto l = left, r = right;
        auto* samplesL = channels[0] + start;
        auto* samplesR = channels[1] + start;
        for (size_t i = 0; i < length; ++i)
        {
            samplesL[i] = gain * l.processSample (samplesL[i]);
            samplesR[i] = gain * r.processSample (samplesR[i]);
        }
        left = l;
        right = r;
    }
    else if (numChannels == 1)
    {
        auto* samples = channels[0] + start;
        for (size_t i = 0; i < length; ++i)
            samples[i] = gain * left.processSample (samples[i]);
    }
    for (size_t ch = 0; ch < numChannels; ++ch)
        saturate.run (channels[ch] + start, length);
}
