/*
 * Turns presses on four siren buttons into slot reports and shows which slot is held. Left presses
 * and releases reach the owner as a mouse listener, which passes them back to be matched to a
 * slot; right presses are caught on the button itself and open a menu whose result may report a
 * store. Lighting a button never triggers a report by itself.
 */
#include "ui/decks/DeckSirenSlots.h"

#include "ui/decks/QuietShow.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"

namespace
{
constexpr int storeItemId = 1;
}   // namespace

// The reports are kept as references and tested at each use, so callbacks assigned after
// construction still take effect.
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

void DeckSirenSlots::build (juce::Component& owner)
{
    const char* const builtWith[] = { "SRN M", "SRN F", "SRN 3", "SRN 4" };
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& slot = buttons[i];
        const auto name = "S" + juce::String ((int) i + 1);
        slot.setButtonText (builtWith[i]);
        slot.setButtonText (name);
        slot.setComponentID ("siren_slot" + juce::String ((int) i + 1));
        slot.setTooltip ("Siren preset " + name + " - hold to play, right-click to configure");
        // A click must not flip the button: its lit state means held and is set by showHeld and
        // setHeld.
        slot.setClickingTogglesState (false);
        // The owner receives these events with the button as eventComponent, which slotOf relies
        // on. It has to remove itself as listener before it goes.
        slot.addMouseListener (&owner, false);
        owner.addAndMakeVisible (slot);
    }
}

void DeckSirenSlots::colour()
{
    for (auto& slot : buttons)
        setButtonColours (slot, {}, {}, Palette::colour (Palette::text), {});
}

void DeckSirenSlots::showHeld (int slot)
{
    // Slot -1 matches no index, so every button goes dark.
    for (int i = 0; i < (int) buttons.size(); ++i)
        showToggleQuietly (buttons[(size_t) i], i == slot);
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
                                        // A dismissed menu gives result 0, which handleMenuResult
                                        // ignores because it differs from storeItemId.
                                        if (safe != nullptr)
                                            handleMenuResult (slot, result);
                                    });
}

void DeckSirenSlots::handleMenuResult (int slot, int result)
{
    if (result == storeItemId && isSlot (slot) && onStore)
        onStore (slot);
}

// Plays a slot from code rather than from the mouse: setHeld (2, true) lights S3 without a click
// notification, then calls onDown (2).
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

// Unlike a press, a release is reported for either mouse button, so onUp can arrive without an
// onDown before it.
void DeckSirenSlots::reportRelease (const juce::MouseEvent& e) const
{
    const auto slot = slotOf (e);
    if (slot >= 0 && onUp)
        onUp (slot);
}
