/*
 * Turns a preset menu's items into ids and back, and runs the file questions behind them. A menu
 * begins with startPresetMenu, gets its files from addSavedPresetItems, and its answer goes
 * through dispatchPresetMenuResult. Building and dispatching need the same file list and the same
 * PresetFileMenuIds, because an id carries only a position in that list.
 */
#include "ui/effects/PresetFiles.h"

#include "controls/PresetLibrary.h"
#include "platform/AppFolders.h"
#include "platform/PathBytes.h"

PresetDialogs::Chooser makePresetChooser (const juce::String& title, const juce::String& extension, bool saving)
{
    const auto folder = getPresetFolder();
    folder.createDirectory();
    return { title, folder, "*." + extension, saving };
}

PresetFileMenuIds::Item PresetFileMenuIds::decode (int id, int fileCount) const noexcept
{
    // With `first` at 1000 and two files, 1003 has offset 3, which is odd, and index 1: remove
    // file 1. 1004 would be index 2 and means nothing. Ids below `first` leave here, so the offset
    // is never negative.
    if (id < first)
        return {};
    const auto offset = id - first;
    const auto index = offset / 2;
    if (index >= fileCount)
        return {};
    return { offset % 2 == 0 ? Action::load : Action::remove, index };
}

juce::PopupMenu startPresetMenu()
{
    juce::PopupMenu menu;
    menu.addItem (presetSaveItemId, "Save Preset...");
    menu.addItem (presetLoadItemId, "Load Preset...");
    menu.addSeparator();
    menu.addItem (presetResetItemId, "Reset to Default (INIT)");
    menu.addSeparator();
    return menu;
}

void dispatchPresetMenuResult (int id, const juce::Array<juce::File>& menuFiles, PresetFileMenuIds ids,
                               const PresetMenuActions& actions)
{
    // Calling an empty std::function throws, so an action the panel leaves out is skipped.
    const auto run = [] (const std::function<void()>& action) {
        if (action)
            action();
    };
    // The order matters: 0 and less leave before the panel is asked, and factoryRow applies its
    // row as part of the test.
    if (id == presetSaveItemId)
        run (actions.save);
    else if (id == presetLoadItemId)
        run (actions.load);
    else if (id == presetResetItemId)
        run (actions.reset);
    else if (id <= 0 || (actions.factoryRow && actions.factoryRow (id)))
        return;
    else if (const auto item = ids.decode (id, menuFiles.size()); item.action == PresetFileMenuIds::Action::load)
    {
        if (actions.loadFile)
            actions.loadFile (menuFiles[item.index]);
    }
    else if (item.action == PresetFileMenuIds::Action::remove && actions.deleteFile)
        actions.deleteFile (menuFiles[item.index]);
}

void addSavedPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files, PresetFileMenuIds ids)
{
    if (files.isEmpty())
        return;
    // JUCE adds no separator straight after another, so a menu without factory rows shows a single
    // line here.
    menu.addSeparator();
    menu.addSectionHeader ("Saved Presets");
    juce::PopupMenu deleteMenu;
    for (int i = 0; i < files.size(); ++i)
    {
        const auto name = readableFileName (files.getReference (i).getFullPathName(), true);
        menu.addItem (ids.loadId (i), name);
        deleteMenu.addItem (ids.deleteId (i), name);
    }
    menu.addSeparator();
    menu.addSubMenu ("Delete Preset", deleteMenu);
}

void askToDeletePreset (PresetDialogs& dialogs, const juce::File& file, std::function<void (bool)> afterwards)
{
    const auto name = readableFileName (file.getFullPathName(), true);
    dialogs.ask ({ "Delete Preset", "Delete \"" + name + "\"?", "Delete", "Cancel" },
                 [file, afterwards = std::move (afterwards)] (bool confirmed) {
                     // The file is removed only after a yes; `afterwards` runs on a cancel too,
                     // with false.
                     const auto deleted = confirmed && PresetLibrary::remove (file);
                     if (afterwards)
                         afterwards (deleted);
                 });
}
