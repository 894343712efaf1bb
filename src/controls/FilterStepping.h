#pragma once

#include <array>

// What a filter knob position means: the cutoff to run, whether it is a
// high-pass, and whether the filter runs at all (false: bypass it). The deck
// filter and the reverb's output filter both map their knobs to this.
// Plain value; any thread.
struct FilterSetting
{
    float cutoffHz = 20000.0f;
    bool highPass = false;
    bool active = false;
};

// The detents of a stepped filter knob, lowest first. Index 0 is the darkest
// low-pass and the gentlest high-pass step; index 7 the brightest low-pass and
// the steepest high-pass step.
inline constexpr std::array<float, 8> filterStepFrequencies { 50.0f, 120.0f, 330.0f, 1030.0f,
                                                              2200.0f, 3300.0f, 4700.0f, 8100.0f };
