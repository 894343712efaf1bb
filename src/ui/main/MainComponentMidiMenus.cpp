// The MIDI learn and key-assign menus: pick a target by name instead of by a
// click, see what it is mapped to, and re-learn or clear it. Each opening
// rebuilds its items from the mapper; a result acts only while this component
// lives, and on the list of ids its own menu was built with.
#include "ui/main/MainComponent.h"

namespace
{
enum FixedItem
{
    clearAllItem = 9000,
    refreshDevicesItem = 9001,
    runAuditItem = 9002
};

struct TargetGroup
{
    const char* name;
    std::initializer_list<const char*> prefixes;
};

// A target belongs to the first group one of whose prefixes its id starts with.
const TargetGroup targetGroups[] = {
    { "Deck 1", { "d1_" } },         { "Deck 2", { "d2_" } },
    { "Crossover", { "xover_" } },   { "Effects", { "delay_", "reverb_", "limiter_" } },
    { "Siren", { "siren_" } },       { "Mic / Master", { "mic_", "master_" } },
    { "Sample Pads", { "sample_" } }, { "Playlist", { "pl_" } },
};
constexpr int groupCount = (int) std::size (targetGroups);

// The group's index, or -1 for "Other".
int findTargetGroup (const juce::String& id)
{
    for (int g = 0; g < groupCount; ++g)
        for (const auto* prefix : targetGroups[g].prefixes)
            if (id.startsWith (prefix))
                return g;
    return -1;
}

using Targets = std::vector<std::pair<juce::String, juce::String>>;
using LabelOf = std::function<juce::String (const juce::String& id)>;

// One submenu per group that holds targets, in table order, then "Other"; every
// target item numbered from 1 in the order it is added.
void addGroupedTargets (juce::PopupMenu& menu, const Targets& targets, const LabelOf& labelOf,
                        std::vector<juce::String>& itemIds)
{
    std::vector<juce::PopupMenu> groups (groupCount + 1);   // the last one is "Other"
    std::vector<std::vector<const std::pair<juce::String, juce::String>*>> members (groupCount + 1);
    for (const auto& target : targets)
    {
        const auto g = findTargetGroup (target.first);
        members[(size_t) (g < 0 ? groupCount : g)].push_back (&target);
    }
    for (size_t g = 0; g < members.size(); ++g)
    {
        if (members[g].empty())
            continue;
        juce::PopupMenu submenu;
        for (const auto* target : members[g])
        {
            const auto label = labelOf (target->first);
            itemIds.push_back (target->first);
            submenu.addItem ((int) itemIds.size(), label.isEmpty() ? target->second : target->second + "  " + label);
        }
        menu.addSubMenu (g < (size_t) groupCount ? targetGroups[g].name : "Other", submenu);
    }
}

// The id of item `result`, or empty when it is no target item.
juce::String itemIdOf (int result, const std::vector<juce::String>& itemIds)
{
    return result >= 1 && result <= (int) itemIds.size() ? itemIds[(size_t) result - 1] : juce::String();
}
} // namespace

juce::PopupMenu MainComponent::buildMidiLearnMenu (std::vector<juce::String>& itemIds) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("MIDI Learn (" + juce::String ((int) midiMapper.midiInputs.size()) + " devices)");
    menu.addSeparator();
    addGroupedTargets (menu, midiMapper.getAllTargets(),
                       [this] (const juce::String& id) { return midiMapper.getMappingLabel (id); }, itemIds);
    menu.addSeparator();
    menu.addItem (clearAllItem, "Clear All Mappings");
    menu.addItem (refreshDevicesItem, "Refresh MIDI Devices");
    menu.addItem (runAuditItem, "Run MIDI Audit (dev) -> Desktop");
    return menu;
}

juce::PopupMenu MainComponent::buildKeyAssignMenu (std::vector<juce::String>& itemIds) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Key Assign (buttons only)");
    menu.addSeparator();
    addGroupedTargets (menu, midiMapper.getButtonTargets(),
                       [this] (const juce::String& id) { return midiMapper.getKeyLabel (id); }, itemIds);
    menu.addSeparator();
    menu.addItem (clearAllItem, "Clear All Key Assignments");
    return menu;
}

juce::PopupMenu MainComponent::buildMidiRowMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MappingRowMenuItem::assignAgain, "Re-learn");
    menu.addItem (MappingRowMenuItem::clear, "Clear mapping");
    return menu;
}

juce::PopupMenu MainComponent::buildKeyRowMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MappingRowMenuItem::assignAgain, "Re-assign");
    menu.addItem (MappingRowMenuItem::clear, "Clear key");
    return menu;
}

void MainComponent::showMidiLearnMenu()
{
    // With no controller open yet, the menu opens them so its count is true.
    if (midiMapper.midiInputs.empty())
        midiMapper.openMidiInputs();
    std::vector<juce::String> itemIds;
    auto menu = buildMidiLearnMenu (itemIds);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.midiLearnButton),
                        [safe = juce::Component::SafePointer<MainComponent> (this), itemIds] (int result) {
                            if (auto* self = safe.getComponent())
                                self->handleMidiLearnMenuResult (result, itemIds);
                        });
}

void MainComponent::showKeyAssignMenu()
{
    std::vector<juce::String> itemIds;
    auto menu = buildKeyAssignMenu (itemIds);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.keyAssignButton),
                        [safe = juce::Component::SafePointer<MainComponent> (this), itemIds] (int result) {
                            if (auto* self = safe.getComponent())
                                self->handleKeyAssignMenuResult (result, itemIds);
                        });
}

void MainComponent::handleMidiLearnMenuResult (int result, const std::vector<juce::String>& itemIds)
{
    if (result == clearAllItem)
    {
        midiMapper.clearMidiMappings();
        saveMidiMappings (true);
    }
    else if (result == refreshDevicesItem)
        reopenMidiDevicesLater (true);
    else if (result == runAuditItem)
        runMidiLearnAudit();
    else if (const auto id = itemIdOf (result, itemIds); id.isNotEmpty())
    {
        if (! midiMapper.hasMidiMapping (id))
            return handleMidiRowMenuResult (id, MappingRowMenuItem::assignAgain);
        buildMidiRowMenu().showMenuAsync ({}, [safe = juce::Component::SafePointer<MainComponent> (this), id] (int choice) {
            if (auto* self = safe.getComponent())
                self->handleMidiRowMenuResult (id, choice);
        });
    }
}

void MainComponent::handleKeyAssignMenuResult (int result, const std::vector<juce::String>& itemIds)
{
    if (result == clearAllItem)
    {
        midiMapper.clearKeyMappings();
        saveMidiMappings (true);
    }
    else if (const auto id = itemIdOf (result, itemIds); id.isNotEmpty())
    {
        if (! midiMapper.hasKeyMapping (id))
            return handleKeyRowMenuResult (id, MappingRowMenuItem::assignAgain);
        buildKeyRowMenu().showMenuAsync ({}, [safe = juce::Component::SafePointer<MainComponent> (this), id] (int choice) {
            if (auto* self = safe.getComponent())
                self->handleKeyRowMenuResult (id, choice);
        });
    }
}

// Re-learn drops the target's first mapping and arms the learn; the next
// controller move completes it and replaces any other mapping of the target.
void MainComponent::handleMidiRowMenuResult (const juce::String& id, int choice)
{
    if (choice != MappingRowMenuItem::assignAgain && choice != MappingRowMenuItem::clear)
        return;
    midiMapper.removeMappingFor (id);
    if (choice == MappingRowMenuItem::clear)
        return saveMidiMappings (false);
    midiMapper.startLearn (id);
    header.midiLearnButton.setToggleState (true, juce::dontSendNotification);
}

void MainComponent::handleKeyRowMenuResult (const juce::String& id, int choice)
{
    if (choice != MappingRowMenuItem::assignAgain && choice != MappingRowMenuItem::clear)
        return;
    midiMapper.removeKeyMappingFor (id);
    if (choice == MappingRowMenuItem::clear)
        return saveMidiMappings (false);
    midiMapper.startKeyAssign (id);
    header.keyAssignButton.setToggleState (true, juce::dontSendNotification);
    // The next key press must reach this component's key handler.
    grabKeyboardFocus();
}
