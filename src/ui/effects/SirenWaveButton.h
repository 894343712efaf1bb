#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A glyph button of the siren panel (oscillator wave, sub-octave, LFO shape):
// it reports presses only; its owner decides which one is lit. A small face
// showing the shape, lit in the button's colour when selected, ringed while a
// learn mode waits. Message thread only.
class SirenWaveButton final : public juce::Component
{
public:
    // Glyphs: 0 sine, 1 triangle, 2 saw, 3 pulse, 4 sine an octave down.
    SirenWaveButton (int glyph, juce::Colour ownColour);

    const int wave;
    bool selected = false;
    std::function<void()> onClick;
    const juce::Colour colour;
    // The learn ring's pulse, 0.1..0.8 (the shared pulse; tests hold it still).
    std::function<float()> ringPulse;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
};
