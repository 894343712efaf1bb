#pragma once

#include "controls/PresetFile.h"
#include "ui/effects/PresetDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// What the effect panels' preset boxes share above the files (app/PresetFile.h):
// the chooser in the shared preset folder, the saved-preset part of a preset
// menu with ids that can never mean two things, and the delete question.
// Message thread only.

// A chooser for "*.extension" in the shared preset folder, made when missing.
PresetDialogs::Chooser makePresetChooser (const juce::String& title, const juce::String& extension, bool saving);

// A panel's preset menu and chooser, through its `presetDialogs`: the answer
// reaches `then (panel, answer)` only while the panel still exists.
template <typename Panel, typename Then>
void showPresetMenuFor (Panel& panel, juce::PopupMenu menu, juce::Component& target, Then then)
{
    panel.presetDialogs->showMenu (std::move (menu), target,
                                   [safe = juce::Component::SafePointer<Panel> (&panel), then] (int id) {
                                       if (auto* p = safe.getComponent())
                                           then (*p, id);
                                   });
}

template <typename Panel, typename Then>
void choosePresetFileFor (Panel& panel, const PresetDialogs::Chooser& chooser, Then then)
{
    panel.presetDialogs->chooseFile (chooser, [safe = juce::Component::SafePointer<Panel> (&panel),
                                               then] (const juce::File& chosen) {
        if (auto* p = safe.getComponent())
            then (*p, chosen);
    });
}

// The ids of a menu's saved-preset items: file i of the menu's list loads at
// first + 2i and asks to be deleted at first + 2i + 1. Placed above every fixed
// id of the menu, no count of files makes two items share an id.
struct PresetFileMenuIds
{
    enum class Action
    {
        none,
        load,
        remove
    };

    struct Item
    {
        Action action = Action::none;
        int index = -1;
    };

    int first = 1000;

    int loadId (int index) const noexcept { return first + 2 * index; }
    int deleteId (int index) const noexcept { return first + 2 * index + 1; }
    // What `id` asks of a menu built from `fileCount` files; none for any other id.
    Item decode (int id, int fileCount) const noexcept;
};

// The items every preset menu starts with: "Save Preset...", "Load Preset..."
// and "Reset to Default (INIT)".
constexpr int presetSaveItemId = 1, presetLoadItemId = 2, presetResetItemId = 3;

// A new preset menu holding those three, each followed by a separator.
juce::PopupMenu startPresetMenu();

// What a panel does with each kind of item of its preset menu.
struct PresetMenuActions
{
    std::function<void()> save, load, reset;
    // Applies the factory row an id names and says true; false for any other id.
    std::function<bool (int id)> factoryRow;
    std::function<void (const juce::File&)> loadFile, deleteFile;
};

// Acts on a preset menu's result: the three fixed items, then the panel's
// factory rows, then the saved files of the list the menu was built from.
// A dismissed menu (0) and any unknown id do nothing.
void dispatchPresetMenuResult (int id, const juce::Array<juce::File>& menuFiles, PresetFileMenuIds ids,
                               const PresetMenuActions& actions);

// Appends, when there are files: a separator, the header "Saved Presets", one
// item per file (its name without extension, in list order), a separator and
// the sub-menu "Delete Preset" with the same names. Nothing without files.
void addSavedPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files, PresetFileMenuIds ids);

// The question "Delete "name"?" (title "Delete Preset", buttons "Delete" and
// "Cancel"); only "Delete" deletes the file. A file already gone changes nothing.
// `afterwards` runs with whether the file was deleted; the caller's callback must
// hold a safe pointer if it touches a component.
void askToDeletePreset (PresetDialogs& dialogs, const juce::File& file,
                        std::function<void (bool deleted)> afterwards = {});
