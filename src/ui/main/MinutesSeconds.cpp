/*
 * Splits whole seconds into padded minutes and seconds.
 */
#include "ui/main/MinutesSeconds.h"

juce::String formatMinutesSeconds (double seconds)
{
    // NaN fails this comparison too and gives 0.
    const auto whole = seconds > 0.0 ? (juce::int64) seconds : (juce::int64) 0;
    return juce::String (whole / 60).paddedLeft ('0', 2) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}
