#pragma once

#include "ui/effects/SirenDisplayValues.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// The siren panel's scope: two histories sampled once per timer tick (where in
// its sweep the siren is, and how loud), and the five views and the mini scope
// drawn from them and from the voice's settings. Every value comes through
// SirenDisplayValues, so nothing a session leaves in the voice can make a view
// loop without end or draw non-finite points. Message thread only.
namespace SirenScope
{
constexpr int historySize = 256;
using History = std::array<float, historySize>;

// The views, as the scope's menu names them (3 is not used).
enum Mode
{
    pitchOverTime = 0,
    scrollingWave = 1,
    splitWavePitch = 2,
    classic = 4,
    noteLadder = 5
};

// The shapes every view draws: an oscillator wave at p in 0..1 (-1..1), and an
// LFO at q in 0..2 (0..1); 0 sine, 1 triangle, 2 saw, 3 pulse.
float waveValue (int shape, float p) noexcept;
float lfoValue (int shape, float q) noexcept;

// One tick: at a gate-on edge the pitch history drops to 0 and the level
// history rises to 1; while the siren sounds both take a new sample at the end.
void sample (History& pitch, History& level, bool& lastGate, const SirenDisplayValues& d) noexcept;

// What a view needs to draw.
struct State
{
    const SirenDisplayValues& voice;
    float phase;   // the panel's animation phase, 0..1
    const History& pitch;
    const History& level;
    int mode;   // a Mode
};

// The expanded screen in `screen` (nothing when it is 20 px wide or less):
// its still face (the dark glass and the grid), then the view over it.
void paintScreen (juce::Graphics& g, juce::Rectangle<int> screen, const State& s);
void paintGraticule (juce::Graphics& g, juce::Rectangle<int> screen);
void paintViews (juce::Graphics& g, juce::Rectangle<int> screen, const State& s);
// The collapsed strip's picture inside `box` (nothing while the siren is silent).
void paintMini (juce::Graphics& g, juce::Rectangle<int> box, const State& s);

// The note ladder's rows, lowest and highest note, for a base pitch and depth.
struct LadderRange
{
    int lowest, highest;
};
LadderRange ladderRange (float pitchHz, float modDepth) noexcept;
}   // namespace SirenScope
