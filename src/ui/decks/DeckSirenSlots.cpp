#include "ui/decks/DeckSirenSlots.h"

namespace
{
constexpr int storeItemId = 1;
}   // namespace

DeckSirenSlots::DeckSirenSlots (Buttons& slotButtons, const SlotReport& down, const SlotReport& up,
                                const SlotReport& store)
    : buttons (slotButtons), onDown (down), onUp (up), onStore (store)
{
    for (int slot = 0; slot < (int) buttons.size(); ++slot)
        buttons[(size_t) slot].onMouseDown = [this, slot] (const juce::MouseEvent& e) {
            if (e.mods.isRightButtonDown())
                showMenu (slot);
        };
}

juce::PopupMenu DeckSirenSlots::buildMenu (int slot)
{
    juce::PopupMenu menu;
    menu.addItem (storeItemId, "SET S" + juce::String (slot + 1));
    return menu;
}

void DeckSirenSlots::showMenu (int slot)
{
    if (! isSlot (slot))
        return;
    // The result may come after the panel is gone (the window closed with the
    // menu open): it then does nothing. The button goes with this object.
    auto& button = buttons[(size_t) slot];
    const juce::Component::SafePointer<juce::Component> safe (&button);
    buildMenu (slot).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                                    [this, safe, slot] (int result) {
                                        if (safe != nullptr)
                                            handleMenuResult (slot, result);
                                    });
}

void DeckSirenSlots::handleMenuResult (int slot, int result)
{
    if (result == storeItemId && isSlot (slot) && onStore)
        onStore (slot);
}

void DeckSirenSlots::setHeld (int slot, bool held)
{
    if (isSlot (slot))
    {
        auto& button = buttons[(size_t) slot];
        button.setToggleState (held, juce::dontSendNotification);
        button.repaint();
    }
    // Reported whatever the slot: the receiver decides what a slot means.
    if (held && onDown)
        onDown (slot);
    if (! held && onUp)
        onUp (slot);
}

int DeckSirenSlots::slotOf (const juce::MouseEvent& e) const
{
    for (int slot = 0; slot < (int) buttons.size(); ++slot)
        if (e.eventComponent == &buttons[(size_t) slot])
            return slot;
    return -1;
}

void DeckSirenSlots::reportPress (const juce::MouseEvent& e) const
{
    const auto slot = slotOf (e);
    // A right press belongs to the slot's own menu.
    if (slot >= 0 && ! e.mods.isRightButtonDown() && onDown)
        onDown (slot);
}

void DeckSirenSlots::reportRelease (const juce::MouseEvent& e) const
{
    const auto slot = slotOf (e);
    if (slot >= 0 && onUp)
        onUp (slot);
}
