// The reverb panel's preset block: the arrows, the preset menu and the
// choosers. The rows and the ".twverb" files are the reverb's controls'
// (app/ReverbControls.h, ReverbControlsPresets.cpp); the panel shows what they tell.

#include "ui/effects/ReverbPanel.h"

#include "app/AppFolders.h"
#include "app/ReverbFactoryPresets.h"
#include "ui/effects/PresetFiles.h"

namespace
{
const juce::String reverbPresetExtension ("twverb");

constexpr int firstFactoryReverbId = 10;
// Above every fixed id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds reverbFileItemIds { 1000 };

bool isFactoryReverb (int index)
{
    return index >= 0 && index < ReverbFactoryPresets::numRows;
}
} // namespace

void ReverbPanel::stepFactoryPreset (int delta)
{
    controls.stepFactoryRow (delta);
}

void ReverbPanel::showPresetName()
{
    const auto& name = controls.presetName();
    presetButton.setButtonText (name.isEmpty() ? juce::String ("PRESET") : shortenPresetName (name));
}

void ReverbPanel::showPresetMenu()
{
    showPresetMenuFor (*this, buildPresetMenu(), presetButton, [] (ReverbPanel& panel, int id) { panel.handlePresetMenuResult (id); });
}

juce::PopupMenu ReverbPanel::buildPresetMenu()
{
    menuFiles = listPresetFiles (reverbPresetExtension);
    auto menu = startPresetMenu();
    juce::PopupMenu factory;
    for (int row = 0; row < numFactoryRows; ++row)
        factory.addItem (firstFactoryReverbId + row, ReverbFactoryPresets::rows[(size_t) row].name, true,
                         controls.factoryRowHeard() && row == controls.factoryRow());
    menu.addSubMenu ("Factory Presets", factory);
    addSavedPresetItems (menu, menuFiles, reverbFileItemIds);
    return menu;
}

void ReverbPanel::handlePresetMenuResult (int id)
{
    const auto factoryRow = [this] (int item) {
        if (! isFactoryReverb (item - firstFactoryReverbId))
            return false;
        controls.applyFactoryRow (item - firstFactoryReverbId);
        return true;
    };
    dispatchPresetMenuResult (id, menuFiles, reverbFileItemIds,
                              { [this] { saveButton.onClick(); }, [this] { loadButton.onClick(); },
                                [this] { controls.resetToInitUnnamed(); }, factoryRow,
                                [this] (const juce::File& f) { controls.loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

void ReverbPanel::chooseAndSavePreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Save Reverb Preset", reverbPresetExtension, true),
                         [] (ReverbPanel& panel, const juce::File& chosen) { panel.controls.savePresetFile (chosen); });
}

void ReverbPanel::chooseAndLoadPreset()
{
    choosePresetFileFor (*this, makePresetChooser ("Load Reverb Preset", reverbPresetExtension, false),
                         [] (ReverbPanel& panel, const juce::File& chosen) { panel.controls.loadPresetFile (chosen); });
}
