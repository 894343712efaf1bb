#pragma once

#include "app/LearnController.h"
#include "midi/MidiMapper.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/midi/LearnAudit.h"
#include "ui/midi/MidiMappingEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The full-control face's MIDI menus: the MIDI learn and key-assign menus,
// which pick a target by name instead of by a click, show what each is mapped
// to and re-learn, re-assign or clear it; the SETTINGS menu's MIDI and key
// items; the mapping editor window; and the learn audit. Each menu rebuilds
// its items from the mapper when it opens; a result acts only while this
// object lives, and on the list of ids its own menu was built with. The learns
// and the mapping file are the core's learn's. Works on `face` (the audit's
// tree, the keyboard focus a key assignment needs), `header` (the menus open
// under its MIDI LEARN and KEY ASSIGN), `mapper` and `learn`, which all
// outlive it.
// Message thread only.
class LearnMenus final
{
public:
    LearnMenus (juce::Component& face, HeaderBar& header, MidiMapper& mapper, LearnController& learn);
    // Closes the mapping editor; a change it left pending is written.
    ~LearnMenus();

    // The face's side of the audit: its map of the controls a click may learn
    // brought up to date, the target id a control stands for, and the box that
    // tells the audit's result.
    std::function<void()> refreshControlMap;
    LearnAudit::Resolve targetOfControl;
    std::function<void (const RecordingDialogs::Box&)> showBox;

    // Every registered target (buttons only for keys) by group, with its
    // mapping or key. A builder numbers the target items from 1 across its
    // submenus and fills `itemIds` (item k stands for itemIds[k - 1]); the shown
    // menu's callback owns its copy of the list.
    juce::PopupMenu buildMidiLearnMenu (std::vector<juce::String>& itemIds) const;
    juce::PopupMenu buildKeyAssignMenu (std::vector<juce::String>& itemIds) const;
    void showMidiLearnMenu();
    void showKeyAssignMenu();
    void handleMidiLearnMenuResult (int result, const std::vector<juce::String>& itemIds);
    void handleKeyAssignMenuResult (int result, const std::vector<juce::String>& itemIds);
    // The second menus of a mapped target: 1 re-learn / re-assign, 2 clear.
    static juce::PopupMenu buildMidiRowMenu();
    static juce::PopupMenu buildKeyRowMenu();
    void handleMidiRowMenuResult (const juce::String& id, int choice);
    void handleKeyRowMenuResult (const juce::String& id, int choice);

    // The MIDI and key-assignment items of the SETTINGS menu (SettingsMenuItem::midiLearn
    // to resendMidiState, keyAssign, clearKeyAssignments); other ids do nothing.
    void handleMidiSettingsItem (int id);

    // The mapping editor window: made on the first SETTINGS "View / Edit
    // Mappings...", then only hidden and shown. Its changes reach the mapping
    // file once, shortly after the last one; hiding the window and closing it
    // write a pending change at once.
    void showMappingEditor();
    void closeMappingEditor();
    std::unique_ptr<MidiMappingWindow> mappingWindow;

    // The learn audit: walks the face's whole tree, writes "TWH_MIDI_Audit.txt"
    // to the desktop folder and shows its counts.
    void runMidiLearnAudit();
    // The report's time; tests hold it still.
    std::function<juce::Time()> auditClock { [] { return juce::Time::getCurrentTime(); } };

private:
    void offerRowMenu (const juce::String& id, bool keys);

    juce::Component& face;
    HeaderBar& header;
    MidiMapper& mapper;
    LearnController& learn;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LearnMenus)
    JUCE_DECLARE_NON_COPYABLE (LearnMenus)
};
