#include "engine/TapeStop.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double minStartSpeed = 0.01;    // a stop asked for at standstill still ramps
constexpr double fadeBelowSpeed = 0.15;   // raised-cosine fade to silence near standstill
constexpr double maxRatePerSecond = 1000.0;

float stopGainForSpeed (double speed) noexcept
{
    const auto s = std::abs (speed);
    if (s < fadeBelowSpeed)
        return static_cast<float> ((1.0 - std::cos (juce::MathConstants<double>::pi * s / fadeBelowSpeed)) / 2.0);
    return static_cast<float> (juce::jmin (1.0, s));
}
}   // namespace

void TapeStop::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto length = juce::jmax (1, static_cast<int> (ringSeconds * spec.sampleRate));
    ring.setSize (static_cast<int> (spec.numChannels), length);
    requests.store (none);
    resetNow();
}

void TapeStop::startStopping() noexcept
{
    requests.fetch_or (stopRequest);
}

void TapeStop::reset() noexcept
{
    // Replaces any pending start: a reset after a start cancels it.
    requests.store (resetRequest);
}

void TapeStop::resetNow() noexcept
{
    speed = 1.0;
    stopping.store (false);
    stopped.store (false);
    ring.clear();
    writePosition = 0;
    readPosition = 0.0;
}

void TapeStop::applyRequests() noexcept
{
    const auto pending = requests.exchange (none);
    if ((pending & resetRequest) != 0)
        resetNow();
    if ((pending & stopRequest) != 0)
        beginStop();
}

void TapeStop::beginStop() noexcept
{
    stopping.store (true);
    speed = juce::jmax (speed, minStartSpeed);
}

double TapeStop::readRate() const noexcept
{
    const auto perSecond = rate.load (std::memory_order_relaxed);
    if (std::isnan (perSecond) || perSecond <= 0.0)
        return defaultRatePerSecond;
    return juce::jmin (perSecond, maxRatePerSecond);
}

void TapeStop::recordWhole (float* const* samples, float* const* history, int numChannels, int numSamples) noexcept
{
    const auto length = ring.getNumSamples();
    for (int done = 0; done < numSamples;)
    {
        const auto run = juce::jmin (numSamples - done, length - writePosition);
        for (int ch = 0; ch < numChannels; ++ch)
            std::copy (samples[ch] + done, samples[ch] + done + run, history[ch] + writePosition);
        writePosition = (writePosition + run) % length;
        done += run;
    }
    readPosition = writePosition;
}

void TapeStop::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    applyRequests();

    const auto length = ring.getNumSamples();
    const auto numChannels = juce::jmin (static_cast<int> (block.getNumChannels()), ring.getNumChannels(), 2);
    if (length == 0 || numChannels == 0 || ! (sampleRate > 0.0))
        return;

    const auto speedStep = readRate() / sampleRate;
    auto isStopping = stopping.load();
    float* samples[2] = { block.getChannelPointer (0), numChannels > 1 ? block.getChannelPointer (1) : nullptr };
    float* history[2] = { ring.getWritePointer (0), numChannels > 1 ? ring.getWritePointer (1) : nullptr };
    if (! isStopping && speed == 1.0 && readPosition == static_cast<double> (writePosition))
    {
        // Full speed with the head on the sample just written: the loop below would
        // hand every sample back as it came, so only the ring is filled.
        recordWhole (samples, history, numChannels, static_cast<int> (block.getNumSamples()));
        return;
    }

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            history[ch][writePosition] = samples[ch][i];
        writePosition = (writePosition + 1) % length;

        if (isStopping)
        {
            speed -= speedStep;
            if (speed <= 0.0)
            {
                speed = 0.0;
                isStopping = false;
                stopping.store (false);
                stopped.store (true);
            }
        }

        const auto i0 = static_cast<int> (readPosition) % length;
        const auto i1 = (i0 + 1) % length;
        const auto frac = static_cast<float> (readPosition - std::floor (readPosition));
        const auto gain = stopGainForSpeed (speed);
        // On a whole sample (always at full speed) the next ring sample is left out,
        // so the deck passes bit for bit and an old bad sample is never mixed in.
        for (int ch = 0; ch < numChannels; ++ch)
            samples[ch][i] = frac > 0.0f ? (history[ch][i1] * frac + history[ch][i0] * (1.0f - frac)) * gain
                                         : history[ch][i0] * gain;

        readPosition += speed;
        if (readPosition >= length)
            readPosition -= length;
    }
}
