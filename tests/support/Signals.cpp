/*
 * Builds the audio buffers that tests feed in or compare against. The generators fill a new buffer
 * of the asked shape; since AudioBuffer does not zero its samples when constructed, the functions
 * that write only some of them clear it first. mix() and delayed() derive a new buffer and leave
 * their sources untouched.
 */
#include "support/Signals.h"

#include <cmath>
#include <random>

namespace test
{
juce::AudioBuffer<float> sine (double freqHz, float peak, int numFrames, double rate, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    // Radians per frame. The phase is step * i, not a running sum, so rounding errors do not pile
    // up. 1000 Hz at 48000 repeats every 48 frames and peaks at frame 12.
    const double step = juce::MathConstants<double>::twoPi * freqHz / rate;
    for (int i = 0; i < numFrames; ++i)
    {
        const auto v = static_cast<float> (peak * std::sin (step * i));
        for (int ch = 0; ch < numChannels; ++ch)
            out.setSample (ch, i, v);
    }
    return out;
}

juce::AudioBuffer<float> whiteNoise (float peak, int numFrames, int numChannels, std::uint32_t seed)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-peak, peak);
    // One generator fills channel after channel, so the channels differ from each other, and
    // channel 0 is the same for a given seed however many channels follow.
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            out.setSample (ch, i, uniform (generator));
    return out;
}

juce::AudioBuffer<float> impulse (int numFrames, int at, float height, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    out.clear();
    // A position outside the buffer gives plain silence.
    if (at >= 0 && at < numFrames)
        for (int ch = 0; ch < numChannels; ++ch)
            out.setSample (ch, at, height);
    return out;
}

juce::AudioBuffer<float> constant (float value, int numFrames, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (out.getWritePointer (ch), value, numFrames);
    return out;
}

juce::AudioBuffer<float> mix (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // The loop below takes its channels and length from `a` and reads `b` at the same places. The
    // shapes are checked in debug builds only.
    jassert (a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples());
    juce::AudioBuffer<float> out (a);
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        out.addFrom (ch, 0, b, ch, 0, out.getNumSamples());
    return out;
}

juce::AudioBuffer<float> delayed (const juce::AudioBuffer<float>& source, int delaySamples)
{
    juce::AudioBuffer<float> out (source.getNumChannels(), source.getNumSamples());
    out.clear();
    // The frames that still fit: 512 delayed by 100 keeps the first 412. A delay of the full
    // length or more leaves silence; it must not be negative.
    const int n = source.getNumSamples() - delaySamples;
    if (n > 0)
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, delaySamples, source, ch, 0, n);
    return out;
}
}   // namespace test
