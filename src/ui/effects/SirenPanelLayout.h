#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where every control of the siren panel goes, as a pure function of the
// panel's size and face. Collapsed: one row with the title, the preset screen
// and its arrows, TRIGGER and HOLD, and a mini scope between. Expanded: a header
// with the slot buttons over the OSCILLATOR, LFO, DELAY and EFFECTS boxes, the
// TRIGGER / HOLD column and the scope at the right. Slots shrink to the space
// left, so a narrow panel degrades without negative sizes; what a face does
// not show gets empty bounds. Any thread (no state).
namespace SirenPanelLayout
{
struct Input
{
    int width = 0, height = 0;
    bool expanded = false;
    // buttonWidthForText of "DELAY" and "REVERB" at a height of 20.
    int delayToggleWidth = 0, reverbToggleWidth = 0;
};

struct Result
{
    // False for a panel smaller than 20 x 20: its children keep their places.
    bool laidOut = false;

    // Both faces.
    juce::Rectangle<int> presetDisplay, prevArrow, nextArrow, trigger, hold;
    // Collapsed only.
    juce::Rectangle<int> miniScope;
    // Expanded only.
    std::array<juce::Rectangle<int>, 4> setSlots;
    juce::Rectangle<int> scope, oscillatorBox, lfoBox, echoBox, effectsBox;
    juce::Rectangle<int> retrigger, manual, bend;
    std::array<juce::Rectangle<int>, 4> waveButtons, lfoShapeButtons;
    juce::Rectangle<int> sub, modPitch, modAmp;
    std::array<juce::Rectangle<int>, 4> oscillatorKnobs;   // PITCH, GLIDE, TONE, DECAY
    std::array<juce::Rectangle<int>, 4> lfoKnobs;          // MOD RATE, MOD DEPTH, WOB RATE, WOBBLE
    juce::Rectangle<int> delaySendToggle, reverbSendToggle, outputLabel;
    std::array<juce::Rectangle<int>, 3> effectKnobs;   // DELAY send, REVERB send, OUTPUT
    juce::Rectangle<int> echoStrip, spin;              // SPIN sits where the strip's ON button is
};

Result compute (const Input& input);

// The expand / collapse box at the top right: 24 x 26, 6 px in from the right.
juce::Rectangle<int> toggleBox (int width, int height, bool expanded);
}   // namespace SirenPanelLayout
