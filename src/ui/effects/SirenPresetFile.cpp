// The siren's preset menu and its file dialogs; the siren's controls read and
// write the ".twsiren" files.

#include "ui/effects/SirenPanel.h"

#include "app/AppFolders.h"
#include "ui/effects/PresetFiles.h"

namespace
{
const juce::String sirenPresetExtension ("twsiren");
// Factory row 2 is item 702. The rows stay clear of the saved files' ids from 1000 as long as
// there are at most 300 of them.
constexpr int firstFactoryRowId = 700;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds sirenFileItemIds { 1000 };
} // namespace

// The answer may come after the panel has been deleted, so the callback holds a SafePointer and
// drops the id if that has become null.
void SirenPanel::showPresetMenu()
{
    presetDialogs->showMenu (buildPresetMenu(), presetDisplay, [safe = SafePointer<SirenPanel> (this)] (int id) {
        if (safe != nullptr)
            safe->handlePresetMenuResult (id);
    });
}

juce::PopupMenu SirenPanel::buildPresetMenu()
{
    // The list is read afresh for each menu and kept in menuFiles, because
    // handlePresetMenuResult() needs the same list to interpret the id. Refilling it while a menu
    // is open could make an id mean another file.
    menuFiles = listPresetFiles (sirenPresetExtension);
    auto menu = startPresetMenu();
    juce::PopupMenu factory;
    for (int row = 0; row < numFactorySirenPresets; ++row)
        factory.addItem (firstFactoryRowId + row, factorySirenPresets[(size_t) row].name, true, row == controls.currentFactoryPreset);
    menu.addSubMenu ("Factory Presets", factory);
    addSavedPresetItems (menu, menuFiles, sirenFileItemIds);
    return menu;
}

void SirenPanel::handlePresetMenuResult (int id)
{
    const auto reset = [this] { controls.resetToInit(); };
    // Returns false for an id outside the factory rows, so the dispatcher can tell it was not
    // taken; 702 chooses row 2.
    const auto factoryRow = [this] (int item) {
        if (item < firstFactoryRowId || item >= firstFactoryRowId + numFactorySirenPresets)
            return false;
        controls.chooseFactoryPreset (item - firstFactoryRowId);
        return true;
    };
    dispatchPresetMenuResult (id, menuFiles, sirenFileItemIds,
                              { [this] { openSavePresetDialog(); }, [this] { openLoadPresetDialog(); }, reset, factoryRow,
                                [this] (const juce::File& f) { controls.loadPresetFile (f); },
                                [this] (const juce::File& f) { confirmDeletePreset (f); } });
}

void SirenPanel::openSavePresetDialog()
{
    // The callback captures nothing and is given the panel as an argument, so it carries no
    // pointer of its own that could go stale.
    choosePresetFileFor (*this, makePresetChooser ("Save Siren Preset", sirenPresetExtension, true),
                         [] (SirenPanel& panel, const juce::File& chosen) { panel.controls.savePresetFile (chosen); });
}

void SirenPanel::openLoadPresetDialog()
{
    choosePresetFileFor (*this, makePresetChooser ("Load Siren Preset", sirenPresetExtension, false),
                         [] (SirenPanel& panel, const juce::File& chosen) { panel.controls.loadPresetFromDialog (chosen); });
}

void SirenPanel::confirmDeletePreset (const juce::File& file)
{
    askToDeletePreset (*presetDialogs, file);
}
