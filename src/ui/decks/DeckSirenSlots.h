#pragma once

#include "ui/decks/DeckHoldButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

// The deck's four siren slot buttons S1..S4 as a performer plays them: held
// they play the slot, a right click offers to store the siren's current sound
// into it. The slots only report, through the reports they are given; the
// main component plays and stores. The buttons and the reports belong to the
// deck panel, which outlives this object.
// Message thread only.
class DeckSirenSlots
{
public:
    using Buttons = std::array<RightClickTextButton, 4>;
    using SlotReport = std::function<void (int slot)>;

    DeckSirenSlots (Buttons& slotButtons, const SlotReport& down, const SlotReport& up, const SlotReport& store);

    // The buttons S1..S4, added to `owner`, which hears their presses and
    // releases and hands them to reportPress and reportRelease.
    void build (juce::Component& owner);
    // The theme's colours on the buttons.
    void colour();
    // The slot held now lit (-1: none), the others dark; nothing is reported.
    void showHeld (int slot);

    // The right-click store menu of slot 0..3, and what its result does (1
    // stores the slot, anything else nothing).
    static juce::PopupMenu buildMenu (int slot);
    void handleMenuResult (int slot, int result);

    // Slot 0..3 lights S1..S4; any slot value is reported down or up.
    void setHeld (int slot, bool held);

    // A left press or a release the deck panel heard on one of the buttons,
    // reported down or up; nothing when `e` was on none of them.
    void reportPress (const juce::MouseEvent& e) const;
    void reportRelease (const juce::MouseEvent& e) const;

    static bool isSlot (int slot) { return (unsigned) slot < 4u; }

private:
    void showMenu (int slot);
    // The slot whose button `e` happened on, -1 for none.
    int slotOf (const juce::MouseEvent& e) const;

    Buttons& buttons;
    const SlotReport &onDown, &onUp, &onStore;
};
