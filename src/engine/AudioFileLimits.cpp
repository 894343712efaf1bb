/*
 * Tests the channel count before the rate, so a file failing both reports only its channels.
 */
#include "engine/AudioFileLimits.h"

#include <cmath>

juce::String audioFileLimits::checkChannelsAndRate (unsigned int channels, double rateHz)
{
    if (channels == 0 || channels > maxChannels)
        return "it declares " + juce::String (channels) + " channels";
    // Negated so that NaN, which fails both comparisons, is refused too.
    if (! (rateHz >= minRateHz && rateHz <= maxRateHz))
    {
        // llround needs a finite value that fits its integer type, so NaN, infinity and huge rates
        // are printed as doubles.
        const auto shown = std::isfinite (rateHz) && std::abs (rateHz) < 1.0e15 ? juce::String (std::llround (rateHz))
                                                                                : juce::String (rateHz);
        return "it declares a sample rate of " + shown + " Hz";
    }
    return {};
}
