/*
 * Resamples each channel with its own interpolator while one shared position tracks how far they
 * have all stepped. The two counting methods run that position forward on a copy, so a caller can
 * size its buffers first; process() then moves the real one.
 */
#include "engine/DeviceRateConverter.h"

#include <cmath>

double DeviceRateConverter::ratioBetween (double inputRate, double outputRate) noexcept
{
    const auto known = [] (double rate) { return std::isfinite (rate) && rate > 0.0; };
    if (! known (inputRate) || ! known (outputRate))
        return 1.0;
    const auto ratio = inputRate / outputRate;
    // Both limits are included: 768000 to 48000 is exactly 16 and still converts.
    return ratio <= maxRatio && ratio >= 1.0 / maxRatio ? ratio : 0.0;
}

void DeviceRateConverter::setRatio (double inputFramesPerOutputFrame) noexcept
{
    // A ratio of 0 (too far apart) is ignored and the old one stays. An unchanged ratio must not
    // reset, or repeated calls would break the stream.
    if (inputFramesPerOutputFrame > 0.0 && inputFramesPerOutputFrame != ratio)
    {
        ratio = inputFramesPerOutputFrame;
        reset();
    }
}

void DeviceRateConverter::reset() noexcept
{
    for (auto& interpolator : interpolators)
        interpolator.reset();
    position = 1.0;   // where a freshly reset interpolator starts
}

// Both counts step exactly as the interpolator does: before each output it takes
// one input for every whole step its position has passed.
int DeviceRateConverter::inputFramesFor (int numOutputFrames) const noexcept
{
    // At ratio 2 from a fresh start, three outputs take 1 + 2 + 2 = 5 inputs.
    auto pos = position;
    int used = 0;
    for (int i = 0; i < numOutputFrames; ++i)
    {
        while (pos >= 1.0)
        {
            ++used;
            pos -= 1.0;
        }
        pos += ratio;
    }
    return used;
}

int DeviceRateConverter::outputFramesFrom (int numInputFrames, int maxOutputFrames) const noexcept
{
    auto pos = position;
    int used = 0, made = 0;
    while (made < maxOutputFrames)
    {
        auto next = pos;
        int needed = 0;
        while (next >= 1.0)
        {
            ++needed;
            next -= 1.0;
        }
        // Four inputs at ratio 2 make two outputs and leave one input over. An output needing no
        // new input is still made when all are used.
        if (used + needed > numInputFrames)
            break;
        used += needed;
        pos = next + ratio;
        ++made;
    }
    return made;
}

int DeviceRateConverter::process (const float* const* input, float* const* output, int numChannels,
                                  int numOutputFrames) noexcept
{
    // Counted before the position moves below.
    const auto used = inputFramesFor (numOutputFrames);
    const auto channels = juce::jmin (numChannels, maxChannels);
    for (int ch = 0; ch < channels; ++ch)
        interpolators[static_cast<size_t> (ch)].process (ratio, input[ch], output[ch], numOutputFrames);

    for (int i = 0; i < numOutputFrames; ++i)
    {
        while (position >= 1.0)
            position -= 1.0;
        position += ratio;
    }
    return used;
}
