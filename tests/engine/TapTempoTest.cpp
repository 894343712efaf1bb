#include "engine/AudioEngine.h"
#include "engine/TapTempo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A tap tempo on a clock the test moves by hand. The clock starts well above 0,
// as the program's millisecond counter does.
struct Taps
{
    double nowMs = 10000.0;
    TapTempo tempo { [this] { return nowMs; } };

    // Taps once at the current time, then once after each of the gaps.
    void play (const std::vector<double>& gapsMs)
    {
        tempo.tap();
        for (const auto gap : gapsMs)
            after (gap);
    }

    void after (double gapMs)
    {
        nowMs += gapMs;
        tempo.tap();
    }
};
}   // namespace

TEST (TapTempo, TempoIsTheMeanOfTheLastFourIntervals)
{
    struct Case
    {
        const char* what;
        std::vector<double> gapsMs;
        double bpm;
    };
    const Case cases[] = {
        { "one tap", {}, 0.0 },
        { "two taps 500 ms apart", { 500 }, 120.0 },
        { "uneven taps", { 400, 600 }, 120.0 },
        { "four intervals", { 400, 500, 500, 500 }, 60000.0 / 475.0 },
        { "a fifth interval pushes out the first", { 400, 500, 500, 500, 500 }, 120.0 },
        { "only the last four count", { 250, 250, 1000, 1000, 1000, 1000 }, 60.0 },
        { "just under the 3 s pause", { 2999 }, 60000.0 / 2999.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Taps taps;
        taps.play (c.gapsMs);
        EXPECT_NEAR (taps.tempo.bpm, c.bpm, 1e-9);
        EXPECT_LE (taps.tempo.intervals.size(), 4);
    }
}

TEST (TapTempo, APauseOfThreeSecondsStartsANewSeriesAndKeepsTheTempoUntilTheNextTap)
{
    Taps taps;
    taps.play ({ 500, 500, 500 });
    ASSERT_DOUBLE_EQ (taps.tempo.bpm, 120.0);

    taps.after (3000);
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 120.0);
    EXPECT_TRUE (taps.tempo.intervals.isEmpty());

    // The old intervals are gone: the new series alone sets the tempo.
    taps.after (600);
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 100.0);
    taps.after (400);
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 120.0);
}

TEST (TapTempo, TapsOnOneClockReadingOrABackwardClockNeverGiveAnEndlessTempo)
{
    Taps taps;
    taps.play ({ 500 });
    taps.after (0);   // a double trigger: same reading
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 120.0);
    taps.after (-200);   // the clock stepped back
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 120.0);

    // The series goes on from the latest reading.
    taps.after (1000);
    EXPECT_DOUBLE_EQ (taps.tempo.bpm, 60000.0 / 750.0);

    // Two taps on one reading as the very first taps give no tempo at all.
    Taps fresh;
    fresh.play ({ 0, 0 });
    EXPECT_EQ (fresh.tempo.bpm, 0.0);
}

TEST (TapTempo, TheEnginesTapTempoTimesTapsInMilliseconds)
{
    AudioEngine engine;
    EXPECT_EQ (engine.tapTempo.bpm, 0.0);
    engine.tapTempo.tap();
    juce::Thread::sleep (200);
    engine.tapTempo.tap();
    // 200 ms or a little more, however loaded the machine: at most 300 BPM,
    // and far from what a clock in seconds or microseconds would read.
    EXPECT_GT (engine.tapTempo.bpm, 20.0);
    EXPECT_LE (engine.tapTempo.bpm, 300.5);
}
