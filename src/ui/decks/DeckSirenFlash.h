#pragma once

#include "ui/decks/DeckHoldButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The flash that marks a stored siren slot: a pulsing green frame over the
// slot's button that fades over 1100 ms. Set here, kept painted by the deck
// timer, drawn over the deck panel's children. The panel, its slot buttons
// and its clock outlive this object.
// Message thread only.
class DeckSirenFlash
{
public:
    using Buttons = std::array<RightClickTextButton, 4>;

    // `clock`: now, in millisecond-counter units.
    DeckSirenFlash (juce::Component& panel, const Buttons& slotButtons, const std::function<juce::uint32()>& clock);

    // Highlights slot 0..3 for 1100 ms, replacing any flash; other values are ignored.
    void flash (int slot);
    // The flash fades as the counter runs: its slot repaints until it ends.
    void keepPainted();
    // Over the panel's children; a flash whose time is over ends here.
    void paint (juce::Graphics& g);

    // The slot 0..3 being flashed (-1: none) until the clock reaches untilMs.
    int slot = -1;
    juce::uint32 untilMs = 0;

private:
    juce::Component& panel;
    const Buttons& buttons;
    const std::function<juce::uint32()>& clock;
};
