/*
 * Builds each time text from a whole, non-negative count of seconds made by wholeSeconds(), then
 * divides out hours and minutes. formatClock(), and formatSummary() through it, round to the
 * nearest second while the others truncate: 59.6 reads 0:59 as a duration and 1:00 on the clock.
 */
#include "ui/playlist/PlaylistTexts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Seconds beyond this would not fit a 64-bit count; no file is that long.
constexpr double mostSeconds = 9.0e18;

juce::String twoDigits (juce::int64 value) { return juce::String (value).paddedLeft ('0', 2); }

juce::String countOfTracks (int n) { return juce::String (n) + (n == 1 ? " track" : " tracks"); }
}   // namespace

juce::int64 PlaylistTexts::wholeSeconds (double seconds)
{
    if (! std::isfinite (seconds) || seconds <= 0.0)
        return 0;
    // Limited before the cast, since converting a double too large for the integer type is
    // undefined.
    return static_cast<juce::int64> (std::min (seconds, mostSeconds));
}

juce::String PlaylistTexts::formatRemaining (juce::int64 seconds)
{
    return "-" + juce::String (seconds / 60) + ":" + twoDigits (seconds % 60);
}

juce::String PlaylistTexts::formatDuration (double seconds)
{
    const auto s = wholeSeconds (seconds);
    return juce::String (s / 60) + ":" + twoDigits (s % 60);
}

juce::String PlaylistTexts::formatClock (double seconds)
{
    // Rounded before it is split, so the carry reaches the hours: 3599.6 becomes 3600 and reads
    // 1:00:00.
    const auto s = wholeSeconds (seconds + 0.5);   // rounded
    const auto secondsText = ":" + twoDigits (s % 60);
    if (s < 3600)
        return juce::String (s / 60) + secondsText;
    return juce::String (s / 3600) + ":" + twoDigits (s % 3600 / 60) + secondsText;
}

juce::String PlaylistTexts::formatTotal (double seconds, int numEntries)
{
    // Without a usable length only the count is shown, and nothing for an empty list.
    if (! std::isfinite (seconds) || seconds <= 0.0)
        return numEntries > 0 ? countOfTracks (numEntries) : juce::String();
    // 754.9 reads 12m 34s; from an hour on the seconds are dropped, so 3725 reads 1h 02m.
    const auto s = wholeSeconds (seconds);
    if (s < 3600)
        return "TOTAL  " + juce::String (s / 60) + "m " + twoDigits (s % 60) + "s";
    return "TOTAL  " + juce::String (s / 3600) + "h " + twoDigits (s % 3600 / 60) + "m";
}

juce::String PlaylistTexts::formatSummary (int numEntries, double seconds, int numPlayed)
{
    const juce::String separator = juce::String ("   ") + juce::String::charToString (0x00b7) + "   ";
    auto text = countOfTracks (numEntries) + separator + formatClock (seconds) + " total";
    if (numPlayed > 0)
        text << separator << numPlayed << " played";
    return text;
}
