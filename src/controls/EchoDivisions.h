#pragma once

#include <array>

// The note divisions the small echo strips (the siren's, the microphone's)
// offer under SYNC, and the echo time each gives. Pure; any thread.

// One note division: its menu text and its length in beats.
struct EchoDivision
{
    const char* text;
    double beats;
};

// Item ids 1..9 in this order; "1/8 D" (id 7) is selected at start.
inline constexpr std::array<EchoDivision, 9> echoDivisions { {
    { "1/1", 4.0 },
    { "1/2", 2.0 },
    { "1/2 D", 3.0 },
    { "1/4", 1.0 },
    { "1/4 D", 1.5 },
    { "1/8", 0.5 },
    { "1/8 D", 0.75 },
    { "1/16", 0.25 },
    { "1/16 D", 0.375 },
} };
inline constexpr int defaultEchoDivisionId = 7;
inline constexpr int numEchoDivisions = static_cast<int> (echoDivisions.size());
// What the strips' TIME reaches in milliseconds.
inline constexpr double shortestStripEchoMs = 20.0, longestStripEchoMs = 2000.0;

// The echo time of division `id` (1..9) at `bpm` (below 1 counts as 1),
// limited to what TIME reaches; 0 for an id outside 1..9.
inline double echoDivisionMs (int id, double bpm)
{
    if (id < 1 || id > numEchoDivisions)
        return 0.0;
    const auto ms = 60000.0 / (bpm > 1.0 ? bpm : 1.0) * echoDivisions[(size_t) (id - 1)].beats;
    return ms < shortestStripEchoMs ? shortestStripEchoMs : ms > longestStripEchoMs ? longestStripEchoMs
                                                                                    : ms;
}
