#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How the look-and-feel tells buttons apart: by component ID and by text, which
// doubles as a colour key. Shared by the button faces and their legends, so a
// word lights its lamp and its legend in the same colour.
// Message thread only (the colours read the live palette).

// The colour of a button word: its lamp on the standard face and its legend.
juce::Colour colourForButtonText (const juce::String& text);
// The lamp colour of a lens button (crossover kills and solos, limiter modes, dub gestures).
juce::Colour lensFaceColour (const juce::Button& button);
// The lamp colour of a siren pad, and the tint of a siren slot keycap, by ID.
juce::Colour sirenLampColour (const juce::Button& button);
juce::Colour sirenKeyColour (const juce::Button& button);

bool isSirenPadButton (const juce::Button& button);
// Also true for the siren pads, which are tested first.
bool isSirenSlotButton (const juce::Button& button);
bool isLensButton (const juce::Button& button);
bool isTransportWord (const juce::String& text);
// Words whose lamp lights while the button is held, toggled or not.
bool isPressLitWord (const juce::String& text);
