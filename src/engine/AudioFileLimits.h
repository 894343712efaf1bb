#pragma once

#include <juce_core/juce_core.h>

// What an audio file has to declare before any reader of the program plays it.
// Any thread.
namespace audioFileLimits
{
// More channels than any music file carries. The framework's WAV and AIFF readers
// read through a fixed slice of 5760 bytes and never return when one frame is
// larger than that; 64 channels of 32 bits fit.
constexpr unsigned int maxChannels = 64;
// Beyond this range a header is damaged rather than unusual.
constexpr double minRateHz = 1000.0;
constexpr double maxRateHz = 768000.0;

// Why a file declaring these cannot be played (a clause such as "it declares 0
// channels"), or an empty string.
juce::String checkChannelsAndRate (unsigned int channels, double rateHz);
}   // namespace audioFileLimits
