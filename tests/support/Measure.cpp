/*
 * Measures levels, tones, offsets, delays and differences in rendered audio. The level functions
 * first turn their channel and frame arguments into a clamped Range, then reduce those samples to
 * one linear amplitude and pass it to gainToDb, so they share one scale and one value for silence.
 * peakDb and rmsDb can pool channels, while toneDb and meanDb read just the first channel of the
 * range. Nothing is kept between calls.
 */
#include "support/Measure.h"

#include <cmath>

namespace test
{
namespace
{
// Both intervals are half-open: endChannel and end are one past the last item read.
struct Range
{
    int firstChannel, endChannel, start, end;
};

Range rangeOf (const juce::AudioBuffer<float>& buffer, int channel, int startFrame, int numFrames)
{
    Range r;
    r.firstChannel = channel < 0 ? 0 : channel;
    // Channel 1 of a stereo buffer gives 1 to 2. Channel 2 gives 2 to 2, an empty range that
    // callers see as silence.
    r.endChannel = channel < 0 ? buffer.getNumChannels() : juce::jmin (channel + 1, buffer.getNumChannels());
    r.start = juce::jlimit (0, buffer.getNumSamples(), startFrame);
    // Counted from the clamped start: startFrame -10 with 100 frames reads frames 0 to 99.
    r.end = numFrames < 0 ? buffer.getNumSamples() : juce::jmin (buffer.getNumSamples(), r.start + numFrames);
    return r;
}
}   // namespace

float gainToDb (float gain)
{
    return gain > 0.0f ? 20.0f * std::log10 (gain) : silenceDb;
}

float peakDb (const juce::AudioBuffer<float>& buffer, int channel, int startFrame, int numFrames)
{
    const auto r = rangeOf (buffer, channel, startFrame, numFrames);
    float peak = 0.0f;
    for (int ch = r.firstChannel; ch < r.endChannel; ++ch)
        for (int i = r.start; i < r.end; ++i)
            peak = std::max (peak, std::abs (buffer.getSample (ch, i)));
    return gainToDb (peak);
}

// Squares are summed in double so that long ranges keep their precision. A full-scale sine has a
// root mean square of 0.707 and reads about -3.01 dB; an empty range is silence, not a division by
// zero.
float rmsDb (const juce::AudioBuffer<float>& buffer, int channel, int startFrame, int numFrames)
{
    const auto r = rangeOf (buffer, channel, startFrame, numFrames);
    double sum = 0.0;
    long count = 0;
    for (int ch = r.firstChannel; ch < r.endChannel; ++ch)
        for (int i = r.start; i < r.end; ++i, ++count)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    return count == 0 ? silenceDb : gainToDb (static_cast<float> (std::sqrt (sum / static_cast<double> (count))));
}

float toneDb (const juce::AudioBuffer<float>& buffer, double freqHz, double rate, int channel, int startFrame, int numFrames)
{
    const auto r = rangeOf (buffer, channel, startFrame, numFrames);
    const int n = r.end - r.start;
    // The window divides by n - 1, so a single frame cannot be measured.
    if (n < 2 || r.firstChannel >= r.endChannel)
        return silenceDb;

    // The frequency goes in directly and need not fall on a whole bin of the range.
    const double omega = juce::MathConstants<double>::twoPi * freqHz / rate;
    const double coefficient = 2.0 * std::cos (omega);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    const auto* x = buffer.getReadPointer (r.firstChannel);
    for (int i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (n - 1));
        windowSum += w;
        const double s0 = w * x[r.start + i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos (omega);
    const double im = s2 * std::sin (omega);
    // A real sine splits its amplitude between a positive and a negative frequency, hence the 2;
    // dividing by windowSum undoes the window's own gain. A sine of peak 0.5 gives a magnitude
    // near 0.25 * windowSum, so the result is 0.5.
    const double amplitude = 2.0 * std::sqrt (re * re + im * im) / windowSum;
    return gainToDb (static_cast<float> (amplitude));
}

float meanDb (const juce::AudioBuffer<float>& buffer, int channel, int startFrame, int numFrames, bool windowed)
{
    const auto r = rangeOf (buffer, channel, startFrame, numFrames);
    const int n = r.end - r.start;
    if (n < 2 || r.firstChannel >= r.endChannel)
        return silenceDb;

    const auto* x = buffer.getReadPointer (r.firstChannel);
    double sum = 0.0, weights = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = juce::MathConstants<double>::twoPi * i / (n - 1);
        const double w = windowed ? 0.35875 - 0.48829 * std::cos (t) + 0.14128 * std::cos (2.0 * t) - 0.01168 * std::cos (3.0 * t)
                                  : 1.0;
        sum += w * x[r.start + i];
        weights += w;
    }
    // Dividing by the weights makes a constant signal read the same with or without the window.
    // The sign is dropped: an offset of -0.1 reads -20 dB. There is no factor of 2 as in toneDb,
    // since 0 Hz has no mirrored half.
    return gainToDb (static_cast<float> (std::abs (sum / weights)));
}

int findDelay (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& delayedSignal,
               int maxLag, int channel)
{
    const auto* a = reference.getReadPointer (channel);
    const auto* b = delayedSignal.getReadPointer (channel);
    const int n = juce::jmin (reference.getNumSamples(), delayedSignal.getNumSamples());
    int bestLag = 0;
    double best = -1.0e300;
    // Lags stop short of n so that at least one pair of samples overlaps. The sums are not
    // normalised, so a longer lag adds up fewer products.
    for (int lag = 0; lag <= maxLag && lag < n; ++lag)
    {
        double sum = 0.0;
        for (int i = 0; i + lag < n; ++i)
            sum += static_cast<double> (a[i]) * b[i + lag];
        // Strictly greater, so the smallest of several equal lags wins; two silent buffers give 0.
        if (sum > best)
        {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    const int channels = juce::jmin (a.getNumChannels(), b.getNumChannels());
    const int n = juce::jmin (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}
}   // namespace test
