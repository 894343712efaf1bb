#pragma once

#include <juce_graphics/juce_graphics.h>

// Text a performer can read on its ground: a contrast ratio of at least 3 to 1
// between the ink as it shows and what lies under it, from the colours'
// relative luminance. Dim legends (a send that is off, an unlit lamp, an empty
// pad) stay dim, just not dimmer than that.
// Any thread; pure functions.

// (lighter + 0.05) / (darker + 0.05) of two opaque colours: 1 (the same) to 21.
double contrastRatio (juce::Colour a, juce::Colour b);

// `ink` itself when it reads on `ground` (both taken as they show: the ink laid
// over the ground); otherwise the shown ink moved towards white (or black, on
// a ground too light for white to read) just far enough to read, opaque.
// `wanted` is the ratio the colours must reach: well above 3 to 1, since the
// renderer draws small type's thin strokes fainter than their colour; the
// thinnest type (a 7 to 9 px legend, or one under a glass) asks more.
constexpr double readableRatio = 4.5, thinTypeRatio = 6.5;
juce::Colour readableOn (juce::Colour ink, juce::Colour ground, double wanted = readableRatio);
