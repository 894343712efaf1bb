// The MIDI learn and key-assign menus, the SETTINGS menu's MIDI items, the
// mapping editor window and the learn audit of the full-control face: pick a
// target by name instead of by a click, see what it is mapped to, and re-learn
// or clear it.
#include "ui/main/LearnMenus.h"

#include "ui/main/MainMenuItems.h"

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
    { "Deck 1", { "d1_" } },
    { "Deck 2", { "d2_" } },
    { "Crossover", { "xover_" } },
    { "Effects", { "delay_", "reverb_", "limiter_" } },
    { "Siren", { "siren_" } },
    { "Mic / Master", { "mic_", "master_" } },
    { "Sample Pads", { "sample_" } },
    { "Playlist", { "pl_" } },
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

juce::String countsText (const LearnAudit::Report& report)
{
    return "\n\nA (menu-only): " + juce::String (report.menuOnly) + "\nB (dead ids): " + juce::String (report.deadIds)
           + "\nC (unmapped controls): " + juce::String (report.unmapped);
}
}   // namespace

LearnMenus::LearnMenus (juce::Component& faceToUse, HeaderBar& headerToUse, MidiMapper& mapperToUse,
                        LearnController& learnToUse)
    : face (faceToUse), header (headerToUse), mapper (mapperToUse), learn (learnToUse)
{
}

LearnMenus::~LearnMenus() { closeMappingEditor(); }

juce::PopupMenu LearnMenus::buildMidiLearnMenu (std::vector<juce::String>& itemIds) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("MIDI Learn (" + juce::String ((int) mapper.midiInputs.size()) + " devices)");
    menu.addSeparator();
    addGroupedTargets (
        menu, mapper.getAllTargets(),
        [this] (const juce::String& id) { return mapper.getMappingLabel (id); }, itemIds);
    menu.addSeparator();
    menu.addItem (clearAllItem, "Clear All Mappings");
    menu.addItem (refreshDevicesItem, "Refresh MIDI Devices");
    menu.addItem (runAuditItem, "Run MIDI Audit (dev) -> Desktop");
    return menu;
}

juce::PopupMenu LearnMenus::buildKeyAssignMenu (std::vector<juce::String>& itemIds) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Key Assign (buttons only)");
    menu.addSeparator();
    addGroupedTargets (
        menu, mapper.getButtonTargets(),
        [this] (const juce::String& id) { return mapper.getKeyLabel (id); }, itemIds);
    menu.addSeparator();
    menu.addItem (clearAllItem, "Clear All Key Assignments");
    return menu;
}

juce::PopupMenu LearnMenus::buildMidiRowMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MappingRowMenuItem::assignAgain, "Re-learn");
    menu.addItem (MappingRowMenuItem::clear, "Clear mapping");
    return menu;
}

juce::PopupMenu LearnMenus::buildKeyRowMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MappingRowMenuItem::assignAgain, "Re-assign");
    menu.addItem (MappingRowMenuItem::clear, "Clear key");
    return menu;
}

void LearnMenus::showMidiLearnMenu()
{
    // With no controller open yet, the menu opens them so its count is true.
    if (mapper.midiInputs.empty())
        mapper.openMidiInputs();
    std::vector<juce::String> itemIds;
    auto menu = buildMidiLearnMenu (itemIds);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.midiLearnButton),
                        [safe = juce::WeakReference<LearnMenus> (this), itemIds] (int result) {
                            if (auto* self = safe.get())
                                self->handleMidiLearnMenuResult (result, itemIds);
                        });
}

void LearnMenus::showKeyAssignMenu()
{
    std::vector<juce::String> itemIds;
    auto menu = buildKeyAssignMenu (itemIds);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&header.keyAssignButton),
                        [safe = juce::WeakReference<LearnMenus> (this), itemIds] (int result) {
                            if (auto* self = safe.get())
                                self->handleKeyAssignMenuResult (result, itemIds);
                        });
}

void LearnMenus::handleMidiLearnMenuResult (int result, const std::vector<juce::String>& itemIds)
{
    if (result == clearAllItem)
        learn.clearAllMidiMappings();
    else if (result == refreshDevicesItem)
        learn.reopenDevicesLater (true);
    else if (result == runAuditItem)
        runMidiLearnAudit();
    else if (const auto id = itemIdOf (result, itemIds); id.isNotEmpty())
        offerRowMenu (id, false);
}

void LearnMenus::handleKeyAssignMenuResult (int result, const std::vector<juce::String>& itemIds)
{
    if (result == clearAllItem)
        learn.clearAllKeyMappings();
    else if (const auto id = itemIdOf (result, itemIds); id.isNotEmpty())
        offerRowMenu (id, true);
}

// A target without a mapping (or key) of the menu's kind is assigned at once;
// a mapped one offers its row menu.
void LearnMenus::offerRowMenu (const juce::String& id, bool keys)
{
    const auto handle = [keys] (LearnMenus& menus, const juce::String& target, int choice) {
        keys ? menus.handleKeyRowMenuResult (target, choice) : menus.handleMidiRowMenuResult (target, choice);
    };
    if (! (keys ? mapper.hasKeyMapping (id) : mapper.hasMidiMapping (id)))
        return handle (*this, id, MappingRowMenuItem::assignAgain);
    (keys ? buildKeyRowMenu() : buildMidiRowMenu())
        .showMenuAsync ({}, [safe = juce::WeakReference<LearnMenus> (this), id, handle] (int choice) {
            if (auto* self = safe.get())
                handle (*self, id, choice);
        });
}

void LearnMenus::handleMidiRowMenuResult (const juce::String& id, int choice)
{
    if (choice == MappingRowMenuItem::assignAgain)
        learn.relearn (id);
    else if (choice == MappingRowMenuItem::clear)
        learn.clearMidiMapping (id);
}

void LearnMenus::handleKeyRowMenuResult (const juce::String& id, int choice)
{
    if (choice == MappingRowMenuItem::clear)
        learn.clearKeyMapping (id);
    if (choice != MappingRowMenuItem::assignAgain)
        return;
    learn.reassignKey (id);
    // The next key press must reach this component's key handler.
    face.grabKeyboardFocus();
}

void LearnMenus::handleMidiSettingsItem (int id)
{
    if (id == SettingsMenuItem::refreshMidiDevices)
        learn.reopenDevicesLater (true);
    else if (id == SettingsMenuItem::clearMidiMappings)
        learn.clearAllMidiMappings();
    else if (id == SettingsMenuItem::resendMidiState)
        learn.reopenDevicesLater (false);
    else if (id == SettingsMenuItem::mappingEditor)
        showMappingEditor();
    else if (id == SettingsMenuItem::clearKeyAssignments)
        learn.clearAllKeyMappings();
    else if (id == SettingsMenuItem::midiLearn)
        showMidiLearnMenu();
    else if (id == SettingsMenuItem::keyAssign)
        showKeyAssignMenu();
}

void LearnMenus::showMappingEditor()
{
    if (mappingWindow != nullptr)
    {
        // The editor opened the inputs when it was made; a device may have come since.
        if (mapper.midiInputs.empty())
            mapper.openMidiInputs();
        mappingWindow->show();
        return;
    }
    // The editor opens the inputs first when none is open.
    mappingWindow = std::make_unique<MidiMappingWindow> (mapper, [this] { learn.pendingSave.changed(); });
    mappingWindow->onHidden = [this] { learn.pendingSave.flush(); };
}

void LearnMenus::closeMappingEditor()
{
    mappingWindow = nullptr;
    learn.pendingSave.flush();
}

void LearnMenus::runMidiLearnAudit()
{
    if (refreshControlMap)
        refreshControlMap();
    LearnAudit audit (targetOfControl, { &header.midiLearnButton, &header.keyAssignButton });
    // The whole tree, hidden drawers and sections included, but not the
    // separate tool windows.
    audit.collect (face);
    const auto report = audit.makeReport (mapper.getAllTargets(), auditClock());
    const auto file = learnAuditReportFile();
    RecordingDialogs::Box box { juce::MessageBoxIconType::InfoIcon, "MIDI Audit complete", "Report written to:\n" + file.getFullPathName() + countsText (report), { { "OK", 0 } } };
    if (! writeLearnAuditReport (file, report.text))
        box = { juce::MessageBoxIconType::WarningIcon, "MIDI Audit failed", "Report could not be written to:\n" + file.getFullPathName() + countsText (report), { { "OK", 0 } } };
    if (showBox)
        showBox (box);
}
