#pragma once

#include "controls/SirenControls.h"
#include "controls/SirenPresets.h"
#include "ui/effects/PresetDialogs.h"
#include "ui/effects/PresetMenu.h"
#include "ui/look/CustomButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The siren panel's presets: the PRESET screen with its menu of saved files
// (PresetMenu), the arrows that step through the factory presets, and the
// quick, SAVE, LOAD, INIT and factory buttons the face keeps hidden. Every
// press calls the siren's controls; show() sets what they hold. The panel
// that holds it adds its buttons (addTo) and places them.
//
// Message thread only. A menu's answer does nothing once the panel is gone.
class SirenPresetControls
{
public:
    static constexpr int numQuickPresets = SirenControls::numQuickPresets;

    // `panel` owns this and hosts the dialogs; `controls` outlives it.
    SirenPresetControls (juce::Component& panel, SirenControls& controls);

    // Adds the buttons to `host`, in the order they stack.
    void addTo (juce::Component& host);
    // The lit quick preset and the screen's text, as `c` holds them, without notifying.
    void show (const SirenControls& c);

    // The factory menu of the (hidden) factory button, and what a result does.
    juce::PopupMenu buildFactoryPresetMenu() const;
    void showFactoryPresetMenu();
    void handleFactoryPresetMenuResult (int id);

    // ".twsiren" files in the shared preset folder, through the controls and
    // the preset menu (PresetMenu.h) under PRESET; factory rows take the ids
    // 700 and up.
    void showPresetMenu() { presetMenu.show (presetDisplay); }
    juce::PopupMenu buildPresetMenu() { return presetMenu.build(); }
    void handlePresetMenuResult (int id) { presetMenu.handleResult (id); }
    void openSavePresetDialog() { presetMenu.chooseAndSave(); }
    void openLoadPresetDialog() { presetMenu.chooseAndLoad(); }

    std::array<juce::TextButton, numQuickPresets> quickPresetButtons;
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton loadButton { "LOAD" };
    juce::TextButton initButton { "INIT" };
    juce::TextButton presetDisplay { "PRESET" };
    twh::StepArrowButton prevPresetArrow { false };
    twh::StepArrowButton nextPresetArrow { true };
    juce::TextButton factoryPresetButton { "PRESET: DEEP  v" };
    // The preset menu, file choosers and delete question; tests put scripted ones here.
    std::unique_ptr<PresetDialogs> presetDialogs;

private:
    SirenControls& controls;
    PresetMenu presetMenu;

    JUCE_DECLARE_NON_COPYABLE (SirenPresetControls)
};
