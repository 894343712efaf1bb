#pragma once

#include "midi/MapperFixture.h"
#include "ui/midi/MidiMappingEditor.h"
#include "ui/midi/ScriptedMappingDialogs.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

// A mapping editor on a real mapper (scripted devices) with its dialogs
// answered by the test and its change callback counted. Targets: "d1_vol" a
// knob, "d1_play" a toggle, "pad" a momentary button.
namespace test
{
struct MappingEditorRig
{
    MapperFixture f;
    ScriptedMappingDialogs script;
    int changes = 0;
    std::unique_ptr<MidiMappingEditor> editor;

    MappingEditorRig()
    {
        f.add ("d1_vol", MapperFixture::Kind::continuous);
        f.add ("d1_play", MapperFixture::Kind::toggle);
        f.add ("pad", MapperFixture::Kind::momentary);
    }

    MidiMappingEditor& open()
    {
        editor = std::make_unique<MidiMappingEditor> (
            *f.mapper, [this] { ++changes; }, script.forwarder());
        editor->setSize (760, 514);
        return *editor;
    }

    MidiMappingEditor::Row& row (size_t i) { return *editor->rows.at (i); }

    // One timer tick and the rebuild it may have scheduled.
    void tick()
    {
        editor->timerCallback();
        editor->runPendingRebuild();
    }

    static juce::File presetsFolder() { return MidiMappingEditor::getMidiPresetsFolder(); }
    static juce::File writePreset (const juce::String& name, const juce::String& content)
    {
        const auto file = presetsFolder().getChildFile (name + ".xml");
        EXPECT_TRUE (file.replaceWithText (content));
        return file;
    }
};

// A click as the button's own click handling makes it, at once (triggerClick
// would wait for a message).
inline void press (juce::Button& button)
{
    if (button.getClickingTogglesState())
        button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
    if (button.onClick)
        button.onClick();
}

inline juce::String documentWith (const juce::String& maps, const juce::String& keys = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnWickHubMidi><MidiMappings>" + maps
           + "</MidiMappings><KeyMappings>" + keys + "</KeyMappings></TarnWickHubMidi>";
}
}   // namespace test
