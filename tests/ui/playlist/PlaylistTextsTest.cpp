/*
 * Pins the wording the playlist uses for lengths of time and track counts. One table gives the
 * same seconds to three formatters, so their different rounding stands side by side; the second
 * test covers the count and the joined summary.
 */
#include "ui/playlist/PlaylistTexts.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();
// Built from the code point, so the expected text does not hang on this file's encoding.
const juce::String dot = juce::String ("   ") + juce::String::charToString (0x00b7) + "   ";
}   // namespace

TEST (PlaylistTexts, DurationsClocksAndTotals)
{
    struct Case
    {
        double seconds;
        const char* duration;
        const char* clock;
        const char* total;
    };
    // Duration and total cut the fraction while the clock rounds: 2831.6 s is 47:11 for those two
    // but 47:12 on the clock. From one hour the total drops its seconds. A negative or non-finite
    // length counts as none, and the total falls back to the track count.
    const Case cases[] = {
        { 59.99, "0:59", "1:00", "TOTAL  0m 59s" },
        { 3725.9, "62:05", "1:02:06", "TOTAL  1h 02m" },
        { 59.5, "0:59", "1:00", "TOTAL  0m 59s" },
        { 3599.6, "59:59", "1:00:00", "TOTAL  59m 59s" },
        { 3599.9, "59:59", "1:00:00", "TOTAL  59m 59s" },
        { 3600.0, "60:00", "1:00:00", "TOTAL  1h 00m" },
        { 2831.6, "47:11", "47:12", "TOTAL  47m 11s" },
        // A file may claim any length; whole seconds are 64-bit.
        { 1.0e12, "16666666666:40", "277777777:46:40", "TOTAL  277777777h 46m" },
        { -5.0, "0:00", "0:00", "3 tracks" },
        { notANumber, "0:00", "0:00", "3 tracks" },
        { infinity, "0:00", "0:00", "3 tracks" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        EXPECT_EQ (PlaylistTexts::formatDuration (c.seconds), c.duration);
        EXPECT_EQ (PlaylistTexts::formatClock (c.seconds), c.clock);
        EXPECT_EQ (PlaylistTexts::formatTotal (c.seconds, 3), c.total);
    }
}

TEST (PlaylistTexts, TrackCountsAndTheSummaryStrip)
{
    EXPECT_EQ (PlaylistTexts::formatTotal (0.0, 3), "3 tracks");
    EXPECT_EQ (PlaylistTexts::formatTotal (0.0, 1), "1 track");
    EXPECT_EQ (PlaylistTexts::formatTotal (0.0, 0), "");
    // The summary takes the rounded clock, and leaves out the played part at zero.
    EXPECT_EQ (PlaylistTexts::formatSummary (12, 2831.6, 3), "12 tracks" + dot + "47:12 total" + dot + "3 played");
    EXPECT_EQ (PlaylistTexts::formatSummary (1, 0.0, 0), "1 track" + dot + "0:00 total");
}
