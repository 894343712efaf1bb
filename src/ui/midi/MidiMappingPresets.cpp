/*
 * Keeps the editor's MIDI mapping presets as XML files in one folder, and moves mappings between
 * the mapper and files chosen elsewhere. presetFiles holds the folder's last listing and
 * currentPresetIndex points into it, with -1 for no preset, so the listing is refreshed before a
 * menu is built or a step is taken. Loading replaces the mapper's mappings first and rebuilds the
 * rows afterwards. Menu and dialog answers arrive in callbacks that first check whether the editor
 * still exists.
 */
#include "ui/midi/MidiMappingEditor.h"

#include "midi/MappingDocument.h"
#include "platform/FolderListing.h"
#include "platform/PathBytes.h"
#include "platform/UserFolders.h"

#include <algorithm>

namespace
{
// Load and delete items carry the preset's index on top of their base, so 102 loads presetFiles[2]
// and 1002 deletes it. The two ranges stay apart only while at most 900 presets are listed: index
// 899 gives 999. No item is 0, which JUCE reports for a dismissed menu.
constexpr int saveItem = 1, revealItem = 2, firstLoadItem = 100, firstDeleteItem = 1000;

// The name a typed preset name is stored under, or empty when nothing of it can
// name a file: no characters a file name cannot hold, and no leading dots, which
// would hide the file or climb out of the folder.
juce::String presetFileName (const juce::String& typed)
{
    // A typed "../set: 1" loses its slash and colon and becomes "..set 1", then loses the dots and
    // ends as "set 1". The last trim takes a space laid bare at the end, as in "set /".
    return juce::File::createLegalFileName (typed.trim()).trimCharactersAtStart (". ").trim();
}

juce::File documentsFolder() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
}   // namespace

juce::File MidiMappingEditor::getMidiPresetsFolder()
{
    const auto folder = getAppDataFolder().getChildFile ("MidiPresets");
    folder.createDirectory();
    return folder;
}

void MidiMappingEditor::refreshPresetList()
{
    presetFiles = filesWithExtension (getMidiPresetsFolder(), ".xml");
    // Index 4 with three files left becomes 2; with none left it becomes -1, and the displayed
    // name then stays as it was.
    if (currentPresetIndex >= presetFiles.size())
        currentPresetIndex = presetFiles.size() - 1;
    if (currentPresetIndex >= 0)
        currentPresetName = readableFileName (presetFiles[currentPresetIndex].getFullPathName(), true);
    repaint();
}

bool MidiMappingEditor::loadDocumentFrom (const juce::File& file)
{
    const auto root = readMappingDocument (file);
    if (root == nullptr)
        return false;
    mapper.readFromXml (*root);
    onMappingsChanged();
    return true;
}

void MidiMappingEditor::loadPreset (int index)
{
    // The index is checked before it is used, and a failed load leaves the selection, name and
    // rows alone.
    if (! juce::isPositiveAndBelow (index, presetFiles.size()) || ! loadDocumentFrom (presetFiles[index]))
        return;
    currentPresetIndex = index;
    currentPresetName = readableFileName (presetFiles[index].getFullPathName(), true);
    rebuildRows();
}

void MidiMappingEditor::stepPreset (int direction)
{
    refreshPresetList();
    if (presetFiles.isEmpty())
    {
        currentPresetIndex = -1;
        repaint();
        return;
    }
    const auto count = presetFiles.size();
    // With nothing selected, stepping back starts at the last preset and stepping forward at the
    // first. Adding count corrects C++'s negative remainder: index 0, direction -1 and five
    // presets give -1 + 5 = 4.
    const auto index = currentPresetIndex < 0 ? (direction < 0 ? count - 1 : 0)
                                              : ((currentPresetIndex + direction) % count + count) % count;
    // Set even if the load then fails, so the next step moves on from an unreadable preset instead
    // of trying it again.
    currentPresetIndex = index;
    loadPreset (index);
    repaint();
}

juce::PopupMenu MidiMappingEditor::buildPresetMenu()
{
    refreshPresetList();
    juce::PopupMenu menu;
    menu.addItem (saveItem, "Save current as...");
    if (! presetFiles.isEmpty())
    {
        juce::PopupMenu load, remove;
        const auto listed = juce::jmin (presetFiles.size(), maxListedPresets);
        for (int i = 0; i < listed; ++i)
        {
            const auto name = readableFileName (presetFiles[i].getFullPathName(), true);
            load.addItem (firstLoadItem + i, name, true, i == currentPresetIndex);
            remove.addItem (firstDeleteItem + i, name);
        }
        menu.addSeparator();
        menu.addSubMenu ("Load preset", load);
        menu.addSubMenu ("Delete preset", remove);
    }
    menu.addSeparator();
    menu.addItem (revealItem, "Reveal presets folder");
    return menu;
}

void MidiMappingEditor::handlePresetMenuResult (int id)
{
    // The larger base has to be tested first: a delete id such as 1002 would also pass the
    // firstLoadItem test.
    if (id == saveItem)
        showSavePresetDialog();
    else if (id == revealItem)
        dialogs->reveal (getMidiPresetsFolder());
    else if (id >= firstDeleteItem)
    {
        if (juce::isPositiveAndBelow (id - firstDeleteItem, presetFiles.size()))
            presetFiles[id - firstDeleteItem].deleteFile();
        // A deletion shifts the indexes after it, so the selection is dropped whichever preset
        // went. The mapper's mappings stay in use.
        currentPresetIndex = -1;
        currentPresetName = "select preset";
        refreshPresetList();
        repaint();
    }
    else if (id >= firstLoadItem)
        loadPreset (id - firstLoadItem);
}

void MidiMappingEditor::showPresetMenu()
{
    const auto options = juce::PopupMenu::Options().withTargetScreenArea (localAreaToGlobal (presetBoxArea));
    buildPresetMenu().showMenuAsync (options, [safe = safeThis()] (int id) {
        if (auto* self = safe.getComponent(); self != nullptr && id != 0)
            self->handlePresetMenuResult (id);
    });
}

void MidiMappingEditor::showSavePresetDialog()
{
    dialogs->askPresetName ([safe = safeThis()] (bool save, const juce::String& name) {
        if (auto* self = safe.getComponent(); self != nullptr && save)
            self->savePreset (name);
    });
}

void MidiMappingEditor::savePreset (const juce::String& typedName)
{
    const auto name = presetFileName (typedName);
    if (name.isEmpty())
        return;
    const auto file = getMidiPresetsFolder().getChildFile (name + ".xml");
    // Written beside and renamed over: a failed write keeps the preset that was there.
    replaceFileWithXml (file, *makeMappingDocument (mapper), renameForWrites);
    refreshPresetList();
    // The saved file can land anywhere in the new listing, so its index is found by path, without
    // regard to case.
    for (int i = 0; i < presetFiles.size(); ++i)
        if (presetFiles[i].getFullPathName().equalsIgnoreCase (file.getFullPathName()))
        {
            currentPresetIndex = i;
            currentPresetName = name;
        }
    repaint();
}

void MidiMappingEditor::writeExport (const juce::File& target)
{
    replaceFileWithXml (target, *makeMappingDocument (mapper), renameForWrites);
}

void MidiMappingEditor::exportMapping()
{
    const auto suggested = documentsFolder().getChildFile ("Tarn Wick Mapping.xml");
    dialogs->chooseExportFile (suggested, [safe = safeThis()] (const juce::File& chosen) {
        auto* self = safe.getComponent();
        if (self == nullptr || chosen == juce::File())
            return;
        if (chosen.getFileExtension().isEmpty())
        {
            // The chooser warned about the name as typed, not about this one.
            const auto withExtension = chosen.withFileExtension ("xml");
            if (withExtension.exists())
            {
                // The inner callback captures safe rather than self, as the editor may close while
                // the question is open.
                self->dialogs->askReplace (withExtension, [safe, withExtension] (bool replace) {
                    if (auto* editor = safe.getComponent(); editor != nullptr && replace)
                        editor->writeExport (withExtension);
                });
                return;
            }
            self->writeExport (withExtension);
            return;
        }
        self->writeExport (chosen);
    });
}

void MidiMappingEditor::importMapping()
{
    dialogs->chooseImportFile (documentsFolder(), [safe = safeThis()] (const juce::File& chosen) {
        auto* self = safe.getComponent();
        if (self == nullptr || ! chosen.existsAsFile() || ! self->loadDocumentFrom (chosen))
            return;
        // An import is no entry of presetFiles; with -1 the next step starts from the first or
        // last preset.
        self->currentPresetIndex = -1;
        self->rebuildRows();
    });
}
