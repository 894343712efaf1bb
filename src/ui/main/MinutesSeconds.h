#pragma once

#include <juce_core/juce_core.h>

// "mm:ss" of whole seconds (the fraction dropped, negative counts as 0), each
// part at least two digits: 61.9 gives "01:01", 6000 gives "100:00".
// Any thread.
juce::String formatMinutesSeconds (double seconds);
