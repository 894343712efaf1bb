#include "engine/MasterLimiter.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// An attack as long as the look-ahead (or longer) smooths over all of it.
constexpr double lookAheadMs = MasterLimiter::lookAheadSeconds * 1000.0;
// A coefficient of 1 would hold the gain down for ever.
const float largestReleaseCoeff = std::nextafter (1.0f, 0.0f);

float limitedOrDefault (float value, float lowest, float highest, float fallback) noexcept
{
    return std::isnan (value) ? fallback : juce::jlimit (lowest, highest, value);
}

float releaseCoefficientFor (float releaseMs, double rate) noexcept
{
    const auto releaseSamples = static_cast<float> (releaseMs * rate * 0.001);
    return std::exp (-1.0f / releaseSamples);
}

float finiteOrSilent (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// index % size for 0 <= index < 2 size, without the division every sample would wait on.
int wrapped (int index, int size) noexcept
{
    return index < size ? index : index - size;
}
}   // namespace

void MasterLimiter::prepare (double newSampleRate)
{
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0)
        return;

    preparedRate = newSampleRate;
    sampleRate = newSampleRate;
    length = std::max (minLookAheadSamples, static_cast<int> (std::ceil (lookAheadSeconds * newSampleRate)));

    leftDelay.assign (static_cast<size_t> (length), 0.0f);
    rightDelay.assign (static_cast<size_t> (length), 0.0f);
    gainHistory.assign (static_cast<size_t> (length), 1.0f);
    queueGains.assign (static_cast<size_t> (length + 1), 1.0f);
    queueTimes.assign (static_cast<size_t> (length + 1), 0);

    writeIndex = 0;
    windowSum = 1.0;
    windowLength = 1;
    smoothedGain = 1.0;
    queueHead = queueCount = 0;
    sampleCounter = 0;

    const auto release = limitedOrDefault (releaseMs.load(), minReleaseMs, maxReleaseMs, defaultReleaseMs);
    releaseCoeff = releaseCoefficientFor (release, newSampleRate);
    gainReduction = inputPeak = outputPeak = 0.0f;
    lookAhead = length;
}

void MasterLimiter::setReleaseMs (float ms)
{
    if (std::isnan (ms))
        return;
    const auto limited = juce::jlimit (minReleaseMs, maxReleaseMs, ms);
    releaseMs = limited;
    releaseCoeff = releaseCoefficientFor (limited, sampleRate.load());
}

//==============================================================================
MasterLimiter::BlockSettings MasterLimiter::readBlockSettings() const noexcept
{
    // Sessions and panels may store anything here; the limit must hold whatever they wrote.
    BlockSettings s;
    s.ceiling = limitedOrDefault (ceiling.load (std::memory_order_relaxed), minCeiling, maxCeiling, defaultCeiling);
    s.enabled = enabled.load (std::memory_order_relaxed);

    auto coefficient = releaseCoeff.load (std::memory_order_relaxed);
    if (! std::isfinite (coefficient))
        coefficient = releaseCoefficientFor (
            limitedOrDefault (releaseMs.load (std::memory_order_relaxed), minReleaseMs, maxReleaseMs, defaultReleaseMs),
            preparedRate);
    s.releaseCoeff = juce::jlimit (0.0f, largestReleaseCoeff, coefficient);
    return s;
}

void MasterLimiter::adoptWindowLength (float attack) noexcept
{
    const auto limitedAttack = limitedOrDefault (attack, minAttackMs, maxAttackMs, defaultAttackMs);
    const auto wanted = limitedAttack >= lookAheadMs
                            ? length
                            : juce::jlimit (1, length, static_cast<int> (std::lround (preparedRate * 0.001 * limitedAttack)));
    if (wanted == windowLength)
        return;

    // The sum of the newest `wanted` gains, going back from the last one written.
    windowLength = wanted;
    windowSum = 0.0;
    for (int back = 1; back <= windowLength; ++back)
        windowSum += gainHistory[static_cast<size_t> ((writeIndex - back + length) % length)];
}

// targetGainFor, slidingMinimum, smoothGain and movingAverage run once a sample in
// process(): inlined there, nothing is saved and reloaded round their calls.
__attribute__ ((always_inline)) inline float MasterLimiter::targetGainFor (float peak, const BlockSettings& s) const noexcept
{
    return s.enabled && peak > s.ceiling ? s.ceiling / peak : 1.0f;
}

// The smallest target gain of the last L + 1 samples: the ones still in the
// delay line and the one leaving it now, so the leaving sample's own gain is
// never dropped before it is applied.
__attribute__ ((always_inline)) inline float MasterLimiter::slidingMinimum (float target) noexcept
{
    const auto capacity = length + 1;
    while (queueCount > 0 && queueTimes[static_cast<size_t> (queueHead)] < sampleCounter - length)
    {
        queueHead = queueHead + 1 < capacity ? queueHead + 1 : 0;
        --queueCount;
    }
    while (queueCount > 0)
    {
        const auto tail = wrapped (queueHead + queueCount - 1, capacity);
        if (target > queueGains[static_cast<size_t> (tail)])
            break;
        --queueCount;
    }
    const auto slot = static_cast<size_t> (wrapped (queueHead + queueCount, capacity));
    queueGains[slot] = target;
    queueTimes[slot] = sampleCounter;
    ++queueCount;
    ++sampleCounter;
    return queueGains[static_cast<size_t> (queueHead)];
}

// Falls at once, recovers exponentially. Kept in double: in single precision a
// slow release stalls where one step is less than half a rounding step, about
// 0.02 dB below the target with a one-second release.
__attribute__ ((always_inline)) inline float MasterLimiter::smoothGain (float minimum, float releaseCoefficient) noexcept
{
    const auto target = static_cast<double> (minimum);
    smoothedGain = smoothedGain > target ? target
                                         : (1.0 - releaseCoefficient) * target + releaseCoefficient * smoothedGain;
    return static_cast<float> (smoothedGain);
}

// The mean of the last m smoothed gains, as a running sum over the history ring.
__attribute__ ((always_inline)) inline float MasterLimiter::movingAverage (float smoothed) noexcept
{
    const auto oldest = static_cast<size_t> (wrapped (length + writeIndex - windowLength, length));
    windowSum += static_cast<double> (smoothed) - static_cast<double> (gainHistory[oldest]);
    gainHistory[static_cast<size_t> (writeIndex)] = smoothed;
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (windowSum / windowLength));
}

void MasterLimiter::process (float* left, float* right, int count) noexcept
{
    if (length < 1 || left == nullptr || count <= 0)
        return;

    const auto s = readBlockSettings();
    adoptWindowLength (attackMs.load (std::memory_order_relaxed));

    float blockInputPeak = 0.0f, blockOutputPeak = 0.0f, largestReduction = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto x = finiteOrSilent (left[i]);
        const auto y = right != nullptr ? finiteOrSilent (right[i]) : x;
        const auto peak = std::max (std::abs (x), std::abs (y));
        blockInputPeak = std::max (blockInputPeak, peak);

        const auto gain = movingAverage (smoothGain (slidingMinimum (targetGainFor (peak, s)), s.releaseCoeff));

        // Rounding in the running sum must never let a sample through the ceiling.
        const auto w = static_cast<size_t> (writeIndex);
        const auto limit = s.enabled ? s.ceiling : std::numeric_limits<float>::max();
        const auto outLeft = juce::jlimit (-limit, limit, leftDelay[w] * gain);
        leftDelay[w] = x;
        left[i] = outLeft;
        auto outPeak = std::abs (outLeft);
        if (right != nullptr)
        {
            const auto outRight = juce::jlimit (-limit, limit, rightDelay[w] * gain);
            rightDelay[w] = y;
            right[i] = outRight;
            outPeak = std::max (outPeak, std::abs (outRight));
        }

        writeIndex = writeIndex + 1 < length ? writeIndex + 1 : 0;
        largestReduction = std::max (largestReduction, 1.0f - gain);
        blockOutputPeak = std::max (blockOutputPeak, outPeak);
    }

    gainReduction.store (largestReduction, std::memory_order_relaxed);
    inputPeak.store (blockInputPeak, std::memory_order_relaxed);
    outputPeak.store (blockOutputPeak, std::memory_order_relaxed);
}
