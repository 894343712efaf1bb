#pragma once

#include "ui/decks/DeckPadButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class PadController;

// The deck's eight pad buttons as a row: built and wired here, they show the
// pads' names, levels and playing flags as the pads' controls hold them.
// Triggers, loads, clears and drops leave through the reports given; a level
// set on a button goes straight to the pads' controls. The buttons, the
// reports and the pointer to the pads' controls belong to the deck panel,
// which outlives this object.
// Message thread only.
class DeckPadRow
{
public:
    using Buttons = std::array<DeckPadButton, 8>;
    struct Reports
    {
        const std::function<void (int pad)>& onTriggered;
        const std::function<void (int pad)>& onLoadRequested;
        const std::function<void (int pad, juce::File)>& onFileDropped;
        const std::function<void (int pad)>& onCleared;
    };

    // `pads`: the panel's pointer to the pads' controls, null until the main
    // component sets it. `onDragActivity` runs while a file drag moves over a button.
    DeckPadRow (Buttons& buttons, PadController* const& pads, Reports reports, std::function<void()> onDragActivity);

    // The buttons, wired and added to `owner`.
    void build (juce::Component& owner);
    // The buttons show the pads' names and levels; nothing before the pads are set.
    void refreshNames();
    // Playing flags and levels as the pads hold them; a playing pad repaints
    // at every call, as it animates.
    void follow();

    // A file drag is over one of the buttons.
    bool anyDragOver() const;
    // Every button's drag highlight off.
    void endDragOver();
    // The button `component` is or lies in (-1: none), searching up to `owner`.
    int padAt (const juce::Component* component, const juce::Component& owner) const;

private:
    void wire (DeckPadButton& pad);

    Buttons& buttons;
    PadController* const& pads;
    Reports reports;
    std::function<void()> dragActivity;
};
