#include "ui/effects/PresetFiles.h"

#include "app/AppFolders.h"
#include "app/FileReplace.h"
#include "app/XmlFileReader.h"

#include <cmath>

namespace
{
constexpr int shownNameLength = 16;
constexpr int shortenedNameLength = 14;

// Written as a number: a sign, a digit or a point first ("1e3", "-2.5", ".5").
bool looksLikeNumber (const juce::String& text)
{
    const auto first = text.trimStart()[0];
    return juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+' || first == '.';
}
} // namespace

PresetDialogs::Chooser makePresetChooser (const juce::String& title, const juce::String& extension, bool saving)
{
    const auto folder = getPresetFolder();
    folder.createDirectory();
    return { title, folder, "*." + extension, saving };
}

juce::String shortenPresetName (const juce::String& name)
{
    return name.length() <= shownNameLength ? name : name.substring (0, shortenedNameLength) + "..";
}

std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, const juce::String& rootTag)
{
    // Presets are written at a few kilobytes: the reader's default limits (1 MiB,
    // nesting 32) leave them ample room.
    auto result = readXmlFile (file);
    if (result.outcome != XmlReadResult::Outcome::parsed || ! result.root->getTagName().equalsIgnoreCase (rootTag))
        return nullptr;
    return std::move (result.root);
}

std::optional<double> readPresetNumber (const juce::XmlElement& preset, const juce::String& name,
                                        double lowest, double highest)
{
    if (! preset.hasAttribute (name))
        return std::nullopt;
    const auto text = preset.getStringAttribute (name);
    const auto value = text.getDoubleValue();
    if (! looksLikeNumber (text) || ! std::isfinite (value))
        return std::nullopt;
    return juce::jlimit (lowest, highest, value);
}

juce::File writePresetFile (const juce::File& chosen, const juce::String& extension, const juce::XmlElement& preset)
{
    if (chosen == juce::File())
        return {};
    const auto target = chosen.withFileExtension (extension);
    return replaceFileWithXml (target, preset) ? target : juce::File();
}

PresetFileMenuIds::Item PresetFileMenuIds::decode (int id, int fileCount) const noexcept
{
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
    const auto run = [] (const std::function<void()>& action) {
        if (action)
            action();
    };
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
    menu.addSeparator();
    menu.addSectionHeader ("Saved Presets");
    juce::PopupMenu deleteMenu;
    for (int i = 0; i < files.size(); ++i)
    {
        const auto name = files.getReference (i).getFileNameWithoutExtension();
        menu.addItem (ids.loadId (i), name);
        deleteMenu.addItem (ids.deleteId (i), name);
    }
    menu.addSeparator();
    menu.addSubMenu ("Delete Preset", deleteMenu);
}

void askToDeletePreset (PresetDialogs& dialogs, const juce::File& file, std::function<void (bool)> afterwards)
{
    const auto name = file.getFileNameWithoutExtension();
    dialogs.ask ({ "Delete Preset", "Delete \"" + name + "\"?", "Delete", "Cancel" },
                 [file, afterwards = std::move (afterwards)] (bool confirmed) {
                     const auto deleted = confirmed && file.existsAsFile() && file.deleteFile();
                     if (afterwards)
                         afterwards (deleted);
                 });
}
