#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Turns taps on TAP (or its MIDI target) into the program's one current tempo:
// the mean of the last four tap intervals. A pause of 3 s or more starts a new
// series and keeps the tempo until the series has an interval.
//
// Message thread only: tap(), and every read or write of bpm (the tempo
// controller also stores file and playlist tempi into it). Nothing here runs on
// the audio thread.
class TapTempo
{
public:
    using MillisecondClock = std::function<double()>;

    // Taps are timed by the high-resolution millisecond counter.
    TapTempo();
    // Taps are timed by the given clock (tests drive it by hand).
    explicit TapTempo (MillisecondClock clock);

    void tap();

    double bpm = 0.0;                // beats per minute; 0 while no tempo is known
    double lastTapMs = 0.0;          // clock reading of the previous tap; 0 before the first
    juce::Array<double> intervals;   // ms, oldest first, at most maxIntervals

    static constexpr int maxIntervals = 4;
    static constexpr double seriesTimeoutMs = 3000.0;

private:
    MillisecondClock clock;
};
