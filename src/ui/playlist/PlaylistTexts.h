#pragma once

#include <juce_core/juce_core.h>

// The playlist's texts of times and counts: a row's length, the clock of a
// set, the total label and the summary line. Negative and non-finite times
// read 0. Plain functions of their arguments: any thread.
class PlaylistTexts
{
public:
    static juce::String formatDuration (double seconds);                // "62:05"; no hour field
    static juce::String formatClock (double seconds);                   // "59:59", "1:02:05", rounded
    static juce::String formatTotal (double seconds, int numEntries);   // the total label's text
    static juce::String formatSummary (int numEntries, double seconds, int numPlayed);
    // A deck's time left, "-3:07", from whole seconds.
    static juce::String formatRemaining (juce::int64 seconds);
    // Whole seconds, truncated.
    static juce::int64 wholeSeconds (double seconds);
};
