/*
 * Builds an effect's preset menu, shows it and carries out the answer. The id comes back later to
 * handleResult, which decodes it against menuFiles, the list stored by the last build. Factory
 * rows and saved files go straight to the effect, while the save and load items first pass through
 * a file chooser.
 */
#include "ui/effects/PresetMenu.h"

#include "ui/effects/PresetFiles.h"

namespace
{
// Above every fixed and factory id: however many files, no saved-preset item meets another.
constexpr PresetFileMenuIds savedFileIds { 1000 };
}   // namespace

// Keeps a reference to the owning pointer, so a call uses the dialogs it holds at that moment.
PresetMenu::PresetMenu (juce::Component& panel, std::unique_ptr<PresetDialogs>& dialogs, PresetControls& controls,
                        juce::String noun, std::vector<int> firstRowIds)
    : owner (panel), presetDialogs (dialogs), effect (controls), effectNoun (std::move (noun)), rowIds (std::move (firstRowIds))
{
}

void PresetMenu::show (juce::Component& target)
{
    // The guard watches the panel, not this object, which therefore has to live as long as the
    // panel does.
    presetDialogs->showMenu (build(), target, [safe = juce::Component::SafePointer<juce::Component> (&owner), this] (int id) {
        if (safe != nullptr)
            handleResult (id);
    });
}

juce::PopupMenu PresetMenu::build()
{
    menuFiles = effect.presetLibrary().list();
    auto menu = startPresetMenu();
    const auto tables = effect.factoryTables();
    // Row ids count up from the table's first id: with 100, row 4 is 104, and applyRow takes the
    // 100 off again. These ranges must not meet each other, the fixed ids or the saved-file ids
    // from 1000.
    for (size_t t = 0; t < tables.size() && t < rowIds.size(); ++t)
    {
        juce::PopupMenu rows;
        for (int row = 0; row < tables[t].rows.size(); ++row)
            rows.addItem (rowIds[t] + row, tables[t].rows[row], true, row == tables[t].ticked);
        menu.addSubMenu (tables[t].title, rows);
    }
    addSavedPresetItems (menu, menuFiles, savedFileIds);
    return menu;
}

// A factory row's id: applied, and true; false for any other id.
bool PresetMenu::applyRow (int id)
{
    // Asked for anew, so an id fits only while the tables keep the order and row counts they had
    // in build.
    const auto tables = effect.factoryTables();
    for (size_t t = 0; t < tables.size() && t < rowIds.size(); ++t)
    {
        if (id >= rowIds[t] && id < rowIds[t] + tables[t].rows.size())
        {
            effect.applyTableRow ((int) t, id - rowIds[t]);
            return true;
        }
    }
    return false;
}

void PresetMenu::handleResult (int id)
{
    // The braces fill PresetMenuActions by position; save, load and reset share a type, so
    // swapping them would still compile.
    dispatchPresetMenuResult (id, menuFiles, savedFileIds,
                              { [this] { chooseAndSave(); }, [this] { chooseAndLoad(); }, [this] { effect.resetFromMenu(); },
                                [this] (int item) { return applyRow (item); },
                                [this] (const juce::File& f) { effect.loadSavedPreset (f); },
                                [this] (const juce::File& f) { askToDeletePreset (*presetDialogs, f); } });
}

void PresetMenu::chooseAndSave()
{
    choose (true);
}

void PresetMenu::chooseAndLoad()
{
    choose (false);
}

void PresetMenu::choose (bool saving)
{
    const auto title = juce::String (saving ? "Save " : "Load ") + effectNoun + " Preset";
    presetDialogs->chooseFile (makePresetChooser (title, effect.presetLibrary().extension(), saving),
                               [safe = juce::Component::SafePointer<juce::Component> (&owner), this, saving] (const juce::File& chosen) {
                                   if (safe == nullptr)
                                       return;
                                   // A cancelled chooser arrives here as an empty File and is
                                   // passed on too.
                                   if (saving)
                                       effect.savePresetFileLater (chosen);
                                   else
                                       effect.loadPresetFile (chosen);
                               });
}
