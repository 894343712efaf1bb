#pragma once

#include "controls/FilterStepping.h"

#include <juce_core/juce_core.h>

// How a filter knob's position becomes a cutoff, and back. The deck filter and
// the reverb's output filter turn the same knob, so one position sounds and
// reads the same on both. Positions run from -1 to +1: MORPH is open around
// the centre and closes a low-pass downwards and a high-pass upwards; LP and HP
// use the whole travel for their one type, open at one end (+1 and -1).
// Plain functions; any thread.
enum class FilterKnobMode
{
    morph,
    lowPass,
    highPass
};

namespace FilterKnobLaw
{
// MORPH: this close to the centre the filter is open.
inline constexpr double morphOpenZone = 0.03;
// LP or HP, continuous: below this share of the travel from the open end the
// filter stays open, so a knob resting a hair off its end runs no filter.
inline constexpr double lockedOpenShare = 0.01;

// The filter at `knob` (non-finite reads as the centre, outside -1..1 as the
// nearer end). Stepped, the knob falls on the nearest of the shared detents;
// an open filter rests at 20 kHz as a low-pass and at 38 Hz as a high-pass.
FilterSetting settingAt (double knob, FilterKnobMode mode, bool stepped);

// The share of one type's travel (0 open .. 1 fully closed) at which it runs
// at `cutoffHz` on the continuous law; stepped, the share of the detent whose
// cutoff lies nearest in pitch.
double shareFor (bool highPass, float cutoffHz, bool stepped);

// What a readout shows of a setting: "OPEN", "871 Hz LP", "8.1k HP".
juce::String describe (const FilterSetting& setting);

// The LP or HP knob position `share` of the travel in from the open end.
double knobAt (bool highPass, double share);

// A stepped knob's detent in `mode`: 0.25 in LP and HP, 0.125 in MORPH (one
// table point each); 0 when it is not stepped.
double detentFor (FilterKnobMode mode, bool stepped);
// `knob` on the nearest detent (ties upwards, as a knob's range snaps) within
// -1..1; a detent of 0 only limits it.
double onDetent (double knob, double detent);
}   // namespace FilterKnobLaw
