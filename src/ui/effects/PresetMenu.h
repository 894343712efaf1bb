#pragma once

#include "controls/PresetLibrary.h"
#include "ui/effects/PresetDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// An effect panel's preset menu and choosers over its control object
// (PresetControls): "Save Preset...", "Load Preset...", "Reset to Default
// (INIT)", one sub-menu per factory table (its row ticked when the controls
// say so), then the saved files with "Delete Preset". What each item does to
// the sound is the controls'; this only asks and forwards. Message thread only.
// Every answer comes through the panel's `dialogs` later and does nothing once
// the panel is gone.
class PresetMenu
{
public:
    // `noun` names the effect in the choosers' titles ("EQ": "Save EQ Preset");
    // table t's rows take the ids firstRowIds[t] + row. `panel` owns this
    // object, `dialogs` and `controls` outlive it.
    PresetMenu (juce::Component& panel, std::unique_ptr<PresetDialogs>& dialogs, PresetControls& controls,
                juce::String noun, std::vector<int> firstRowIds);

    // The menu under `target`; its answer goes to handleResult().
    void show (juce::Component& target);
    // Lists the files anew: a result refers to the list of the last menu built.
    juce::PopupMenu build();
    void handleResult (int id);
    void chooseAndSave();
    void chooseAndLoad();

private:
    void choose (bool saving);
    bool applyRow (int id);

    juce::Component& owner;
    std::unique_ptr<PresetDialogs>& presetDialogs;
    PresetControls& effect;
    const juce::String effectNoun;
    const std::vector<int> rowIds;
    juce::Array<juce::File> menuFiles;

    JUCE_DECLARE_NON_COPYABLE (PresetMenu)
};
