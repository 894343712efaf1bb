#pragma once

#include "controls/EchoDivisions.h"

#include <juce_core/juce_core.h>

// What the small echo strips (the siren's, the microphone's) show for an echo
// time (their SYNC divisions come from below). Pure; any thread.

// Below 1000 ms the whole milliseconds ("375 ms", fraction cut off); from 1000
// on seconds with two decimals ("1.50 s"). Negative or non-finite reads "0 ms".
juce::String formatEchoTime (double ms);
