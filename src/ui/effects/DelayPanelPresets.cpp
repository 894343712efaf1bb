// The delay panel's preset block: the factory rows and their arrows, the
// preset menu, SAVE, LOAD and INIT. What each does to the echo is the
// controls' (app/DelayControls.h, DelayControlsPresets.cpp); the panel shows
// the name they hold.

#include "ui/effects/DelayPanel.h"

#include "app/AppFolders.h"
#include "app/DelayFactoryPresets.h"
#include "ui/effects/PresetFiles.h"

namespace
{
// Connects the preset buttons, arrows and menu to the actions behind them. Opening the menu lists
// the saved files, builds items whose ids encode a factory row or a file, and later turns the
// chosen id back into an action. The file list is kept in the panel between those two steps,
// because the ids only make sense against the list they were built from. Save, load and init from
// the menu run the handlers of the hidden buttons, so wirePresetBlock() must have run first.
const juce::String presetExtension ("twdelay");
constexpr int firstFactoryId = 800;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds fileItemIds { 1000 };

// Factory ids start at 800 and the file items are given 1000, so there is room for 200 factory
// rows before the two ranges meet.
bool isFactoryRow (int row)
{
    return row >= 0 && row < DelayFactoryPresets::numRows;
}
} // namespace

// The menu calls the save, load and init handlers directly, and calling an empty std::function
// throws, so these must be set before a menu result arrives.
void DelayPanel::wirePresetBlock()
{
    presetDisplay.onClick = [this] { showPresetMenu(); };
    saveButton.onClick = [this] { showSavePresetDialog(); };
    loadButton.onClick = [this] { showLoadPresetDialog(); };
    initButton.onClick = [this] { resetToInit(); };
    prevPresetArrow.onClick = [this] { stepFactoryPreset (-1); };
    nextPresetArrow.onClick = [this] { stepFactoryPreset (1); };
}

void DelayPanel::showPresetName()
{
    const auto& name = controls.presetName();
    presetDisplay.setButtonText (name.isEmpty() ? juce::String ("PRESET") : shortenPresetName (name));
}

void DelayPanel::showPresetMenu()
{
    showPresetMenuFor (*this, buildPresetMenu(), presetDisplay, [] (DelayPanel& panel, int id) { panel.handlePresetMenuResult (id); });
}

// Refreshes menuFiles on each opening, so files added or deleted since then show up. Row 2 of the
// factory list gets id 802.
juce::PopupMenu DelayPanel::buildPresetMenu()
{
    menuFiles = listPresetFiles (presetExtension);
    auto menu = startPresetMenu();
    juce::PopupMenu factory;
    for (int row = 0; row < DelayFactoryPresets::numRows; ++row)
        factory.addItem (firstFactoryId + row, DelayFactoryPresets::rows[(size_t) row].name);
    menu.addSubMenu ("Factory Presets", factory);
    addSavedPresetItems (menu, menuFiles, fileItemIds);
    return menu;
}

void DelayPanel::handlePresetMenuResult (int id)
{
    // Returns false for an id outside the factory rows, and true once it has applied one: 803
    // applies row 3.
    const auto factoryRow = [this] (int item) {
        if (! isFactoryRow (item - firstFactoryId))
            return false;
        applyFactoryPreset (item - firstFactoryId);
        return true;
    };
    // The handlers are matched by position. Save, load and init have the same form, so swapping
    // them would still compile but run the wrong action.
    dispatchPresetMenuResult (id, menuFiles, fileItemIds,
                              { [this] { saveButton.onClick(); }, [this] { loadButton.onClick(); },
                                [this] { initButton.onClick(); }, factoryRow,
                                [this] (const juce::File& f) { loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

// The callback captures nothing and works on the panel it is handed, so it holds no pointer of its
// own to this one.
void DelayPanel::showSavePresetDialog()
{
    choosePresetFileFor (*this, makePresetChooser ("Save Delay Preset", presetExtension, true),
                         [] (DelayPanel& panel, const juce::File& chosen) { panel.savePresetFile (chosen); });
}

void DelayPanel::showLoadPresetDialog()
{
    choosePresetFileFor (*this, makePresetChooser ("Load Delay Preset", presetExtension, false),
                         [] (DelayPanel& panel, const juce::File& chosen) { panel.loadPresetFile (chosen); });
}
