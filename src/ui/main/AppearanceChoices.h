#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The appearance choices kept for the next start: each changes the palette or
// the waveform colours at once and writes its keys into settings.xml, keeping
// every other key. They touch no component; the caller repaints.
// Message thread only.
namespace AppearanceChoices
{
// The single waveform colours the menus offer: Amber, Green, Cyan, Blue, Magenta, White.
inline constexpr std::array<juce::uint32, 6> singleWaveformColours { 0xffe08040, 0xff40d070, 0xff30c8d8,
                                                                     0xff5080f0, 0xffd050c0, 0xffe8dcc8 };
// The dark themes 0..3 that are stored by name: "Black" to "SunsetDub".
inline constexpr int numNamedThemes = 4;
extern const char* const namedThemes[numNamedThemes];

// Named theme 0..3 made current and stored; others do nothing.
void chooseNamedTheme (int theme);
// Amber gold (or phosphor green) knob rings, stored.
void chooseKnobRings (bool amber);
// 0 Spectrum (keeping the colour for the next single choice), 1..6 a single
// colour; others do nothing.
void chooseWaveformColour (int item);
// The Custom theme and its colours in one write, so the file never holds the
// Custom theme without its colours; nothing when Custom is not current.
void storeCustomTheme();
}   // namespace AppearanceChoices
