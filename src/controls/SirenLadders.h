#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

// The fixed value tables behind the siren's stepped knobs: PITCH and MOD RATE
// hold a step index and play the table's value, MOD DEPTH plays whole
// semitones. Recalled sounds land on the step nearest to what they play.
// Pure functions; any thread.

inline constexpr std::array<double, 12> SirenPitchLadder { 82.41, 98, 110, 139, 165, 196, 220, 277, 330, 392, 440, 523.25 };
inline constexpr std::array<double, 12> SirenRateLadder { 0.33, 0.5, 0.75, 1, 1.5, 2, 3, 4, 6, 8, 12, 16 };
// Step n is n semitones.
inline constexpr std::array<double, 25> SirenDepthLadder { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 };

// The step a knob value stands for: rounded to the nearest whole number (halves
// away from zero) and kept within 0..numSteps - 1. A value that is not finite
// counts as step 0.
inline int sirenLadderStep (double knobValue, int numSteps) noexcept
{
    if (! std::isfinite (knobValue) || numSteps < 1)
        return 0;
    const auto rounded = std::round (juce::jlimit (-1.0e6, 1.0e6, knobValue));
    return juce::jlimit (0, numSteps - 1, static_cast<int> (rounded));
}

// The step whose value lies nearest to `value`, scanning upwards; a later step
// wins only when strictly nearer, so of two equally near steps the lower one
// wins. A value that is not finite gives step 0.
template <size_t N>
int nearestLadderStep (const std::array<double, N>& ladder, double value) noexcept
{
    int best = 0;
    for (int step = 1; step < static_cast<int> (N); ++step)
        if (std::abs (value - ladder[(size_t) step]) < std::abs (value - ladder[(size_t) best]))
            best = step;
    return best;
}

// "C4" for MIDI note 60, "A4" for 69; the octave is note / 12 - 1.
inline juce::String sirenNoteName (int note)
{
    static const char* const names[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const auto n = juce::jlimit (0, 127, note);
    return juce::String (names[n % 12]) + juce::String (n / 12 - 1);
}

// The name of the equal-tempered note nearest to `hz` (A4 = 440 Hz), notes
// kept within 0..127; anything below 1 Hz (or not finite) counts as 1 Hz.
inline juce::String sirenNoteNameOfFrequency (double hz)
{
    const auto f = std::isfinite (hz) ? juce::jmax (hz, 1.0) : 1.0;
    const auto note = std::round (12.0 * std::log2 (f / 440.0) + 69.0);
    return sirenNoteName (static_cast<int> (juce::jlimit (0.0, 127.0, note)));
}
