#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The deck's LIM lamp in its master box: dark, or lit with a glow while the
// limiter takes more than 0.5 % of the gain, and its caption. The deck panel
// owns the box (laid out by its resized) and outlives this object.
// Message thread only.
class DeckLimLamp
{
public:
    explicit DeckLimLamp (const juce::Rectangle<int>& masterArea);

    // Sets both flags; true when either changed.
    bool show (bool lit, bool hot);
    // Where the lamp draws, lit or dark, in the panel's coordinates.
    juce::Rectangle<int> area() const;
    void paint (juce::Graphics& g) const;

    // The limiter takes more than 0.5 % (lights the lamp) / 7 % of the gain.
    bool lit = false, hot = false;

private:
    const juce::Rectangle<int>& masterArea;
};
