#include "engine/TapTempo.h"

TapTempo::TapTempo()
    : TapTempo ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
}

TapTempo::TapTempo (MillisecondClock millisecondClock)
    : clock (std::move (millisecondClock))
{
}

void TapTempo::tap()
{
    const auto nowMs = clock();
    const auto intervalMs = nowMs - lastTapMs;
    const auto inSeries = lastTapMs > 0.0 && intervalMs < seriesTimeoutMs;

    if (! inSeries)
    {
        // A first tap or one after a long pause opens a new series; the tempo
        // stays on show until the new series has an interval.
        intervals.clear();
    }
    else if (intervalMs > 0.0)
    {
        intervals.add (intervalMs);
        while (intervals.size() > maxIntervals)
            intervals.remove (0);

        double sumMs = 0.0;
        for (const auto ms : intervals)
            sumMs += ms;
        bpm = 60000.0 * intervals.size() / sumMs;
    }
    // Otherwise two taps fell on one clock reading (or the clock stepped back):
    // there is no interval to time, so the series goes on unchanged rather than
    // reading an infinite or negative tempo.

    lastTapMs = nowMs;
}
