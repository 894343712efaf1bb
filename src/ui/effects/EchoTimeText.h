#pragma once

#include <juce_core/juce_core.h>

#include <array>

// What the small echo strips (the siren's, the microphone's) show for an echo
// time, and the note divisions their SYNC mode offers. Pure; any thread.

// Below 1000 ms the whole milliseconds ("375 ms", fraction cut off); from 1000
// on seconds with two decimals ("1.50 s"). Negative or non-finite reads "0 ms".
juce::String formatEchoTime (double ms);

// One note division of the SYNC mode: its menu text and its length in beats.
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
