#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The learn glows the button faces and legends draw around a control that MIDI
// learn or key assignment can take: two rounded outlines at a pulsing alpha.
enum class LearnGlow
{
    A,
    B,
    C,
    D
};

// Blue while MIDI learn waits, violet in key-assign mode.
juce::Colour learnGlowColour();
void drawLearnGlow (juce::Graphics&, LearnGlow, int w, int h);
// Draws the glow only when the highlight test reports the button.
void drawLearnGlowIfTarget (juce::Graphics&, juce::Button&, LearnGlow);
