#pragma once

#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <juce_graphics/juce_graphics.h>

// The waveform display's ground and how its played part is dimmed, shared by the
// code that draws the detail in layers and the code that lays single columns.
// Any thread that paints (the message thread).
namespace waveformLook
{
inline juce::Colour background() { return towardsBlack (Palette::colour (Palette::bg), 1.3f); }

// How the played part of the detail view is dimmed, so the eye finds the
// playhead: the waveform's opacity there and the veil laid over it. On a dark
// ground, a faint waveform under a dark blue veil; on a light theme's ground
// that same dimming leaves a flat grey, the ground's own, so there the waveform
// keeps more of its colour under a veil of the ground's.
struct PlayedPart
{
    float waveformOpacity;
    juce::Colour veil;
};

inline PlayedPart playedPart (juce::Colour ground)
{
    if (ground.getPerceivedBrightness() < 0.5f)
        return { 0.2f, juce::Colour (0xff1a2030u).withAlpha (0.32f) };
    return { 0.6f, ground.withAlpha (0.35f) };
}
}   // namespace waveformLook
