#pragma once

#include "controls/PresetFile.h"
#include "platform/FileWorker.h"
#include "platform/PathBytes.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

// One effect's presets below any window: its files of one extension in the
// shared preset folder (listed, read, written beside then over the old one,
// deleted) and the name its preset screen shows. Each effect's control object
// holds one (PresetControls) and says what the files' values mean. Message
// thread; a SAVE's formatting and writing run on the library's own file thread.
class PresetLibrary
{
public:
    // How a file's root element must name the kind: exactly, or in any letter case.
    enum class Root
    {
        exact,
        anyCase
    };

    // `extension` without its point ("eqpreset"); `root` the files' root element ("EQPreset").
    PresetLibrary (juce::String extension, juce::String root, Root caseOfRoot = Root::anyCase);

    const juce::String& extension() const noexcept { return fileExtension; }
    // The root element a saved file gets.
    const juce::String& root() const noexcept { return rootTag; }

    // The effect's files in the shared preset folder, sorted by path ignoring
    // case (AppFolders.h); the folder is made when missing.
    juce::Array<juce::File> list() const;
    // A file of this kind's root element, or null when it is not one
    // (PresetFile.h), or no file at all.
    std::unique_ptr<juce::XmlElement> read (const juce::File& file) const;
    // `preset` written to `chosen` with this kind's extension, beside the old file
    // first; the file written, or an empty File when `chosen` is empty or the write failed.
    juce::File write (const juce::File& chosen, const juce::XmlElement& preset) const;
    // The same off the message thread: `preset` (taken now, so later changes
    // do not reach it) is formatted and written on the library's file thread.
    // `written` is told on the message thread with the file written, or an
    // empty File when the write failed (the performer is told why in the
    // window) - never once the library has gone. Nothing happens when `chosen`
    // is empty.
    void writeLater (const juce::File& chosen, juce::XmlElement preset,
                     std::function<void (const juce::File& written)> written = {});
    // The file thread, made at the first save; its destruction (the library's)
    // waits for every save asked for, so a quit keeps them. Tests wait on it.
    FileWorker& saves();

    // Deletes a preset file; false when it was already gone or could not go.
    static bool remove (const juce::File& file);

    // The preset last recalled or picked: its own name, never its folders.
    void nameAfter (const juce::File& file) { shown = readableFileName (file.getFullPathName(), true); }
    void setName (const juce::String& name) { shown = name; }
    void clearName() { shown.clear(); }
    const juce::String& name() const noexcept { return shown; }
    // What a preset screen shows: "PRESET" when none is named, else the name
    // shortened to the screen (shortenPresetName).
    juce::String screenText() const;

private:
    juce::String fileExtension, rootTag, shown;
    Root rootCase;
    std::unique_ptr<FileWorker> saveThread;
};

// One effect's presets as its control object answers for them: the files
// (LOAD, a saved preset of the menu, SAVE, through the object's PresetLibrary)
// and what its preset menu offers (the factory tables with the row to tick, a
// row picked, the menu's reset). The object says what a file's values mean;
// reading, naming and writing are done here alike for every effect. Message
// thread.
class PresetControls
{
public:
    // One factory sub-menu: its title, its rows' names in order, the row ticked
    // (-1 for none).
    struct Table
    {
        juce::String title;
        juce::StringArray rows;
        int ticked = -1;
    };
    // A table of factory rows that each have a `name`.
    template <typename Rows>
    static Table tableOf (const char* title, const Rows& rows, int ticked = -1)
    {
        Table table { title, {}, ticked };
        for (const auto& row : rows)
            table.rows.add (row.name);
        return table;
    }

    virtual ~PresetControls() = default;

    // LOAD: what the effect's LOAD reader takes (most take everything the file
    // holds). A file that is not a preset (refused, not XML, another root, or
    // no file) changes nothing; one that is applied is named after the file
    // and every view is told.
    void loadPresetFile (const juce::File& file) { recall (file, true); }
    // A saved preset of the menu: what the effect takes from its menu's files.
    void loadSavedPreset (const juce::File& file) { recall (file, false); }
    // SAVE: `chosen` with the effect's extension, beside the old file first;
    // the file written, or an empty File when `chosen` is empty or the write failed.
    juce::File savePresetFile (const juce::File& chosen) const { return presets.write (chosen, presetToSave()); }
    // SAVE as the menu runs it: the values taken now, the file formatted and
    // written off the message thread (PresetLibrary::writeLater). A failed
    // write is told in the window; the name shown does not change either way.
    void savePresetFileLater (const juce::File& chosen, std::function<void (const juce::File& written)> written = {})
    {
        if (chosen != juce::File())
            presets.writeLater (chosen, presetToSave(), std::move (written));
    }

    PresetLibrary& presetLibrary() noexcept { return presets; }
    const PresetLibrary& presetLibrary() const noexcept { return presets; }
    // The preset last recalled or picked, empty when none is named.
    const juce::String& presetName() const noexcept { return presets.name(); }

    virtual std::vector<Table> factoryTables() const = 0;
    // Row `row` of table `table` (as factoryTables() lists them); others change nothing.
    virtual void applyTableRow (int table, int row) = 0;
    // The menu's "Reset to Default (INIT)".
    virtual void resetFromMenu() = 0;

protected:
    PresetControls (juce::String extension, juce::String root, PresetLibrary::Root caseOfRoot = PresetLibrary::Root::anyCase)
        : presets (std::move (extension), std::move (root), caseOfRoot)
    {
    }

    // A preset's values to the engine, from LOAD (`fromLoad`) or from a saved
    // preset of the menu: each effect says what each reader takes. Each value
    // is checked and limited: a file may hold anything.
    virtual void applyPreset (const juce::XmlElement& preset, bool fromLoad) = 0;
    // A file was applied and named: tell every view.
    virtual void presetApplied() = 0;
    // What SAVE writes: the root element with the effect's values.
    virtual juce::XmlElement presetToSave() const = 0;

    PresetLibrary presets;

private:
    void recall (const juce::File& file, bool everything)
    {
        const auto preset = presets.read (file);
        if (preset == nullptr)
            return;
        applyPreset (*preset, everything);
        presets.nameAfter (file);
        presetApplied();
    }
};
