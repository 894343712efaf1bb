/*
 * Handles unusable times first, so the integer cast sees only finite values below 1000.
 */
#include "ui/effects/EchoTimeText.h"

#include <cmath>

juce::String formatEchoTime (double ms)
{
    if (! std::isfinite (ms) || ms < 0.0)
        return "0 ms";
    if (ms < 1000.0)
        return juce::String (static_cast<int> (ms)) + " ms";
    return juce::String (ms / 1000.0, 2) + " s";
}
