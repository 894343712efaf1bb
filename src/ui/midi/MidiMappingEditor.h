#pragma once

#include "platform/FrameClock.h"
#include "platform/FileReplace.h"
#include "ui/windows/ToolWindow.h"
#include "ui/midi/MappingDialogs.h"
#include "midi/MidiMapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A small arrow button of the preset bar, pointing left (previous) or right (next).
class MapArrow : public juce::TextButton
{
public:
    explicit MapArrow (bool pointsLeft);
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    bool left;
};

// The "MIDI Mappings" editor: one row per MIDI and key mapping, CLEAR ALL, and
// the preset bar (save, step, load, delete, reveal, export, import). Only the
// rows the list shows have components (a row costs about 0.2 ms to build, and a
// performer's map can hold hundreds); the others are made as they scroll in,
// from the mapping as it stands then. Every
// change it makes to the mappings is reported through onMappingsChanged; the
// owner saves the mapping file from there. A 125 ms timer follows mappings
// added, removed or re-learnt elsewhere.
// Message thread only. Dialog and menu results hold a safe pointer to the
// editor and do nothing once it is gone.
class MidiMappingEditor : public juce::Component, public FrameTimer, private juce::AsyncUpdater
{
public:
    class Row;

    MidiMappingEditor (MidiMapper& mapper, std::function<void()> onMappingsChanged,
                       std::unique_ptr<MappingDialogs> dialogs = {});
    ~MidiMappingEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

    void rebuildRows();
    // rebuildRows on a later message; many requests before it runs make one.
    void scheduleRebuild();
    bool rebuildPending() const { return isUpdatePending(); }
    // A scheduled rebuild now instead of on its message.
    void runPendingRebuild() { handleUpdateNowIfNeeded(); }
    void confirmClearAll();

    // Presets, export and import (MidiMappingPresets.cpp).
    static juce::File getMidiPresetsFolder();
    void refreshPresetList();
    void stepPreset (int direction);
    void loadPreset (int index);
    juce::PopupMenu buildPresetMenu();
    void handlePresetMenuResult (int id);
    void showPresetMenu();
    void showSavePresetDialog();
    void savePreset (const juce::String& typedName);
    void exportMapping();
    void importMapping();
    // The "Load preset" and "Delete preset" sub-menus list at most this many,
    // so a load id never reaches the delete ids.
    static constexpr int maxListedPresets = 900;

    MidiMapper& mapper;
    std::function<void()> onMappingsChanged;
    int learningKey = -1;
    juce::String lastSignature;
    // Tells the editor when the list scrolls or changes size.
    struct RowViewport : juce::Viewport
    {
        std::function<void()> onVisibleAreaChanged;
        void visibleAreaChanged (const juce::Rectangle<int>&) override
        {
            if (onVisibleAreaChanged)
                onVisibleAreaChanged();
        }
    };
    RowViewport viewport;
    juce::Component content;
    // One entry per mapping, in the list's order: MIDI mappings, then keys.
    std::vector<MidiMappingInfo> infos;
    // One slot per entry of infos; null where the row is scrolled out of sight.
    std::vector<std::unique_ptr<Row>> rows;
    juce::TextButton clearAllButton { "CLEAR ALL" }, closeButton { "CLOSE" };
    MapArrow previousButton { true }, nextButton { false };
    juce::TextButton saveButton { "SAVE" }, exportButton { "EXPORT" }, importButton { "IMPORT" };
    juce::Rectangle<int> presetBoxArea;
    juce::Array<juce::File> presetFiles;
    int currentPresetIndex = -1;
    juce::String currentPresetName { "select preset" };
    // How preset and export writes put their file in place; tests make it fail.
    RenameFunction renameForWrites = renameOver;

private:
    void handleAsyncUpdate() override;
    void addInfos (std::vector<MidiMappingInfo> more);
    // Makes the rows in (and just around) the visible part of the list and
    // drops the others.
    void updateVisibleRows();
    // The entry as the mapper holds it now: a row scrolled back into sight
    // shows edits made since the list was built.
    MidiMappingInfo currentInfo (size_t index) const;
    void layOutPresetBar (juce::Rectangle<int> bar);
    void paintPresetBox (juce::Graphics& g);
    void paintHeaders (juce::Graphics& g);
    bool loadDocumentFrom (const juce::File& file);
    void writeExport (const juce::File& chosen);
    juce::Component::SafePointer<MidiMappingEditor> safeThis();

    std::unique_ptr<MappingDialogs> dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMappingEditor)
};

// One mapping's row: mode, INV, ST, range or trigger value, LEARN and delete for
// a MIDI mapping of a registered target; only delete for an unknown target or a
// key. Edits go straight into the mapper, and only while the mapping under the
// row's key still belongs to the row's target.
class MidiMappingEditor::Row : public juce::Component
{
public:
    Row (MidiMappingEditor& editor, const MidiMappingInfo& info);

    void paint (juce::Graphics& g) override;
    void resized() override;

    MidiMappingEditor* editor;
    MidiMappingInfo info;
    juce::ComboBox modeBox;
    juce::TextButton invButton { "INV" }, stButton { "ST" };
    juce::Slider rangeMinSlider, rangeMaxSlider, valueSlider;
    juce::TextButton learnButton { "LEARN" }, deleteButton { "X" };

private:
    bool hasControls() const noexcept { return info.known && ! info.isKey; }
    // The row's mapping while it still belongs to the row's target, else null.
    MidiMapping* ownMapping() const;
    void buildControls();
    void setUpSlider (juce::Slider& slider, float value);
    void modeChosen();
    void switchToggled (bool soft);
    void rangeMoved();
    void valueMoved();
    void learnPressed();
    void deletePressed();
    void updateVisibility();
    void showWaiting();
};

// The tool window "MIDI Mappings" holding one editor. Closing it (its title
// bar's button or CLOSE) only hides it; the owner deletes it.
class MidiMappingWindow : public ToolWindow
{
public:
    MidiMappingWindow (MidiMapper& mapper, std::function<void()> onMappingsChanged,
                       std::unique_ptr<MappingDialogs> dialogs = {});
    // Called whenever the window is hidden (its owner writes a pending save).
    std::function<void()> onHidden;
    MidiMappingEditor& editor() const;

private:
    void visibilityChanged() override;
};
