// The deck's four siren slot buttons S1..S4: held they play the slot, a right
// click offers to store the siren's current sound into it, and a stored slot
// flashes. The deck only reports; the main component plays and stores.
#include "ui/decks/PlayerPanel.h"

namespace
{
constexpr juce::uint32 flashLengthMs = 1100;
constexpr int storeItemId = 1;

bool isSlotIndex (int slot) { return (unsigned) slot < 4u; }
}   // namespace

void PlayerPanel::wireSirenSlots()
{
    for (int slot = 0; slot < (int) sirenSlotButtons.size(); ++slot)
        sirenSlotButtons[(size_t) slot].onMouseDown = [this, slot] (const juce::MouseEvent& e) {
            if (e.mods.isRightButtonDown())
                showSirenSlotMenu (slot);
        };
}

juce::PopupMenu PlayerPanel::buildSirenSlotMenu (int slot)
{
    juce::PopupMenu menu;
    menu.addItem (storeItemId, "SET S" + juce::String (slot + 1));
    return menu;
}

void PlayerPanel::showSirenSlotMenu (int slot)
{
    if (! isSlotIndex (slot))
        return;
    // The result may come after the panel is gone (the window closed with the
    // menu open): it then does nothing.
    const juce::Component::SafePointer<PlayerPanel> safe (this);
    buildSirenSlotMenu (slot).showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&sirenSlotButtons[(size_t) slot]),
        [safe, slot] (int result) {
            if (auto* panel = safe.getComponent())
                panel->handleSirenSlotMenuResult (slot, result);
        });
}

void PlayerPanel::handleSirenSlotMenuResult (int slot, int result)
{
    if (result == storeItemId && isSlotIndex (slot) && onSirenSlotStore)
        onSirenSlotStore (slot);
}

void PlayerPanel::setSirenSlotHeld (int slot, bool held)
{
    if (isSlotIndex (slot))
    {
        auto& button = sirenSlotButtons[(size_t) slot];
        button.setToggleState (held, juce::dontSendNotification);
        button.repaint();
    }
    // Reported whatever the slot: the receiver decides what a slot means.
    if (held && onSirenSlotDown)
        onSirenSlotDown (slot);
    if (! held && onSirenSlotUp)
        onSirenSlotUp (slot);
}

void PlayerPanel::showSirenSlotHeld (int slot)
{
    for (int i = 0; i < (int) sirenSlotButtons.size(); ++i)
        showToggle (sirenSlotButtons[(size_t) i], i == slot);
}

void PlayerPanel::flashSirenSlot (int slot)
{
    if (! isSlotIndex (slot))
        return;
    flashSlot = slot;
    flashUntilMs = panelClock() + flashLengthMs;
    repaint();
}

// The flash fades as the counter runs; paintOverChildren ends it.
void PlayerPanel::keepSirenFlashPainted()
{
    if (! isSlotIndex (flashSlot))
        return;
    repaint (sirenSlotButtons[(size_t) flashSlot].getBounds().expanded (4));
    // A slot with no size is never painted: the flash must end here too.
    if (panelClock() >= flashUntilMs)
        flashSlot = -1;
}
