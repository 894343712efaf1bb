/*
 * Records a deck into a ring buffer and, on request, replaces its output with that recording read
 * backwards at a falling speed. writeHistory() notes where the block begins before storing it, and
 * process(), later in the same block, needs that position to place the read head. Recording goes
 * on during a rewind, so the two heads move apart in one buffer. The request crosses from
 * trigger() to the audio thread in an atomic flag; active and done report back.
 */
#include "engine/DeckRewind.h"

#include <cmath>

namespace
{
constexpr double decaySeconds = 0.32;
constexpr double fastDecaySeconds = 0.08;
constexpr double restSpeed = 0.008;              // below this the rewind is over
constexpr double fadeShareOfStartSpeed = 0.08;   // fades out below 0.64 x normal speed
constexpr int startBehindNewest = 2;

// Raised-cosine fade at the slow end: speed 0.64 (0.08 x 8) gives 1, 0.32 gives 0.5, and close to
// rest the gain nears 0, so the final step to silence is tiny.
float gainForSpeed (double speed) noexcept
{
    const auto s = std::abs (speed);
    const auto edge = fadeShareOfStartSpeed * DeckRewind::startSpeed;
    if (s > edge)
        return 1.0f;
    return static_cast<float> ((1.0 - std::cos (juce::MathConstants<double>::pi * s / edge)) / 2.0);
}
}   // namespace

void DeckRewind::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    // At least one frame, since the wraps divide by this length; 48 kHz gives 1,440,000.
    historyLength = juce::jmax (1, static_cast<int> (historySeconds * spec.sampleRate));
    history.setSize (static_cast<int> (spec.numChannels), historyLength);
    history.clear();
    writePosition = blockStartPosition = 0;
    readPosition = 0.0;
    active.store (0);
    triggerRequested.store (false);
    speed = 1.0;
    // Applied once per sample, this shrinks the speed to 1/e in 0.32 s. From 8 to 0.008 is a
    // factor of 1000, so a rewind lasts about 2.2 s, or 0.55 s if hurried from the start.
    decay = std::exp (-1.0 / (sampleRate * decaySeconds));
    fastDecay = std::exp (-1.0 / (sampleRate * fastDecaySeconds));
}

void DeckRewind::trigger() noexcept
{
    // A running rewind is not restarted, nor is its hurry cancelled.
    if (active.load() != 0)
        return;
    // Cleared before the request is posted, so the new rewind cannot start with the last one's
    // hurry.
    fastStop.store (false);
    triggerRequested.store (true);
}

void DeckRewind::writeHistory (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto numChannels = juce::jmin (static_cast<int> (block.getNumChannels()), history.getNumChannels(), 2);
    blockStartPosition = writePosition;
    if (historyLength == 0 || numChannels == 0)
        return;

    const auto numSamples = static_cast<int> (block.getNumSamples());
    for (int written = 0; written < numSamples;)
    {
        // Copy in up to two runs: up to the end of the history, then from its start.
        const auto run = juce::jmin (numSamples - written, historyLength - writePosition);
        for (int ch = 0; ch < numChannels; ++ch)
            history.copyFrom (ch, writePosition, block.getChannelPointer (static_cast<size_t> (ch)) + written, run);
        writePosition = (writePosition + run) % historyLength;
        written += run;
    }
}

void DeckRewind::startIfTriggered() noexcept
{
    // The exchange comes first, so a request is used up even while a rewind runs and cannot start
    // another one later.
    if (! triggerRequested.exchange (false) || active.load() != 0 || historyLength == 0)
        return;
    // Counted from the last sample heard, not from the end of the block just
    // recorded: the spin starts where the deck was, whatever the block length.
    speed = -startSpeed;
    readPosition = static_cast<double> ((blockStartPosition + historyLength - startBehindNewest) % historyLength);
    done.store (false);
    active.store (1);
}

void DeckRewind::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    startIfTriggered();
    if (active.load() == 0)
        return;

    const auto numChannels = juce::jmin (static_cast<int> (block.getNumChannels()), history.getNumChannels(), 2);
    const auto numSamples = block.getNumSamples();
    const auto length = static_cast<double> (historyLength);

    for (size_t i = 0; i < numSamples; ++i)
    {
        speed *= fastStop.load (std::memory_order_relaxed) ? fastDecay : decay;
        if (std::abs (speed) < restSpeed)
        {
            speed = 0.0;
            for (int ch = 0; ch < numChannels; ++ch)
                juce::FloatVectorOperations::clear (block.getChannelPointer (static_cast<size_t> (ch)) + i, static_cast<int> (numSamples - i));
            // active falls before done rises, so a reader that sees done finds the rewind over.
            active.store (0);
            done.store (true);
            return;
        }
        readPosition += speed;
        // Wraps negative positions too: -3 in a history of 100 becomes 97.
        readPosition -= length * std::floor (readPosition / length);

        // Rounding in the wrap can give exactly the history length, which the modulo brings back
        // to 0.
        const auto i0 = static_cast<int> (readPosition) % historyLength;
        const auto i1 = (i0 + 1) % historyLength;
        const auto frac = static_cast<float> (readPosition - std::floor (readPosition));
        const auto gain = gainForSpeed (speed);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* past = history.getReadPointer (ch);
            block.getChannelPointer (static_cast<size_t> (ch))[i] = (past[i1] * frac + past[i0] * (1.0f - frac)) * gain;
        }
    }
}
