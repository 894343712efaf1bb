// The siren slot menu: a factory sound or one of the quick slots S1..S4 into
// the siren, through its SirenSlotHost.
#include "ui/main/MainComponent.h"

#include "ui/effects/SirenPresets.h"

namespace
{
constexpr int firstFactoryItem = 100, numSlots = 4;

// The factory table's rows, grouped as the menu lists them.
struct FactoryGroup
{
    const char* title;
    int firstRow, numRows;
};
constexpr FactoryGroup factoryGroups[] = { { "Classics", 0, 5 }, { "Soundsystem", 5, 11 }, { "VIVizer Session", 16, 47 } };
static_assert (factoryGroups[2].firstRow + factoryGroups[2].numRows == numFactorySirenPresets);
} // namespace

// At the mouse: it is asked for from the compact player, away from any header button.
void MainComponent::showSirenSlotMenu()
{
    if (core.gestures.sirenSlotHost == nullptr)
        return;
    buildSirenSlotMenu().showMenuAsync (juce::PopupMenu::Options(),
                                        [safe = SafePointer<MainComponent> (this)] (int id) {
                                            if (safe != nullptr)
                                                safe->handleSirenSlotMenuResult (id);
                                        });
}

juce::PopupMenu MainComponent::buildSirenSlotMenu() const
{
    juce::PopupMenu menu;
    if (core.gestures.sirenSlotHost == nullptr)
        return menu;
    const auto names = core.gestures.sirenSlotHost->factoryPresetNames();
    for (const auto& group : factoryGroups)
    {
        juce::PopupMenu rows;
        for (int row = group.firstRow; row < juce::jmin (group.firstRow + group.numRows, names.size()); ++row)
            rows.addItem (firstFactoryItem + row, names[row], true, false);
        menu.addSubMenu (group.title, rows);
    }
    menu.addSeparator();
    menu.addSectionHeader ("Deck Slots");
    for (int slot = 0; slot < numSlots; ++slot)
        menu.addItem (slot + 1, "S" + juce::String (slot + 1) + "  " + (core.gestures.sirenSlotHost->isSlotStored (slot) ? "Assigned" : "Default"),
                      true, false);
    return menu;
}

// A slot is recalled even when it is the current one: the performer asked for
// it again, so live tweaks since go.
void MainComponent::handleSirenSlotMenuResult (int id)
{
    if (core.gestures.sirenSlotHost == nullptr)
        return;
    if (id >= firstFactoryItem && id < firstFactoryItem + numFactorySirenPresets)
        core.gestures.sirenSlotHost->applyFactoryPreset (id - firstFactoryItem);
    else if (id >= 1 && id <= numSlots)
        core.gestures.sirenSlotHost->recallSlot (id - 1, true);
}
