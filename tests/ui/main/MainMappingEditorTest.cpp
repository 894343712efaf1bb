// The mapping editor window of the main component: SETTINGS "View / Edit
// Mappings..." opens the inputs and the window once and shows it again later,
// and the editor's changes reach the mapping file once, shortly after the last
// one, or at once when the window hides or the component goes.

#include "ui/main/MainFaceRig.h"

#include "platform/AppFolders.h"
#include "ui/midi/MappingEditorRig.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"
#include "support/ScriptedMidiDevices.h"

namespace
{
using MainMappingEditor = test::MainFaceTest;

// One controller mapping and no keys, so the editor builds a single row and the tests can use
// rows[0]. The Map has no rmin, rmax or inv, so finding one of these in the file later proves that
// an edit was written.
const char* oneVolumeMapping = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n"
                               "  <MidiMappings>\r\n    <Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>\r\n"
                               "  </MidiMappings>\r\n  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n";
// Compared with the file's whole text, so the line ends, the blank line and the self-closed
// elements must match the writer's output exactly.
const char* emptyDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n  <MidiMappings/>\r\n"
                            "  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n";

using test::writeMappingsFile;

// Must run before item 201 is chosen, because that item opens its inputs through the access set
// here.
void scriptOneInput (MainComponent& main)
{
    auto record = std::make_shared<test::ScriptedMidiRecord>();
    record->inputs.add (test::midiDevice ("Pad Controller", "20-0"));
    main.midiMapper.setDeviceAccess (std::make_unique<test::ScriptedMidiDevices> (record));
}

// The reference belongs to the window that main.learnMenus holds, so it must not be used once main
// is gone. A mapping file has to be in place before main is constructed, since the rows come from
// what main read then.
MidiMappingEditor& openEditor (MainComponent& main)
{
    main.handleMidiSettingsItem (201);
    return main.learnMenus.mappingWindow->editor();
}

TEST_F (MainMappingEditor, OpensTheInputsFirstAndLaterShowsTheSameWindow)
{
    test::DisplayTurn turn;
    test::MainUnderTest main;
    scriptOneInput (main);
    // No input is open yet, so the one counted below was opened by the menu item.
    ASSERT_TRUE (main.midiMapper.midiInputs.empty());
    main.handleMidiSettingsItem (201);
    ASSERT_NE (main.learnMenus.mappingWindow, nullptr);
    EXPECT_EQ (main.midiMapper.midiInputs.size(), 1u);
    EXPECT_TRUE (main.learnMenus.mappingWindow->isVisible());
    EXPECT_EQ (main.learnMenus.mappingWindow->getName(), "MIDI Mappings");
    EXPECT_EQ (main.learnMenus.mappingWindow->editor().getWidth(), 760);

    // The same address after closing and choosing the item again shows that closing only hides the
    // window.
    auto* first = main.learnMenus.mappingWindow.get();
    main.learnMenus.mappingWindow->closeButtonPressed();
    EXPECT_FALSE (first->isVisible());
    main.handleMidiSettingsItem (201);
    EXPECT_EQ (main.learnMenus.mappingWindow.get(), first);
    EXPECT_TRUE (first->isVisible());
}

TEST_F (MainMappingEditor, FiftySliderStepsWriteTheFileOnce)
{
    test::DisplayTurn turn;
    writeMappingsFile (oneVolumeMapping);
    test::MainUnderTest main;
    auto& editor = openEditor (main);
    ASSERT_EQ (editor.rows.size(), 1u);
    // The slider counts in percent: the last step sets 100 - 50 = 50, saved as rmax="0.5". No
    // message loop runs between the steps, so the delayed write cannot come in among them.
    for (int step = 1; step <= 50; ++step)
        editor.rows[0]->rangeMaxSlider.setValue (100 - step, juce::sendNotificationSync);
    EXPECT_EQ (main.core.learn.pendingSave.writeCount(), 0);
    EXPECT_EQ (getMidiMappingsFile().loadFileAsString(), oneVolumeMapping);

    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! main.core.learn.pendingSave.isPending(); }));
    EXPECT_EQ (main.core.learn.pendingSave.writeCount(), 1);
    EXPECT_TRUE (getMidiMappingsFile().loadFileAsString().contains ("rmax=\"0.5\""));
}

TEST_F (MainMappingEditor, HidingTheWindowOrClosingTheProgramWritesAPendingChangeAtOnce)
{
    test::DisplayTurn turn;
    writeMappingsFile (oneVolumeMapping);
    {
        test::MainUnderTest main;
        auto& editor = openEditor (main);
        test::press (editor.rows[0]->invButton);
        ASSERT_TRUE (main.core.learn.pendingSave.isPending());
        // No message loop runs after the press, so the write has to happen within the hiding
        // itself.
        test::press (editor.closeButton);
        EXPECT_FALSE (main.learnMenus.mappingWindow->isVisible());
        EXPECT_EQ (main.core.learn.pendingSave.writeCount(), 1);
        EXPECT_TRUE (getMidiMappingsFile().loadFileAsString().contains ("inv=\"1\""));

        // The row outlives the hiding. This change is still pending when the scope ends, so only
        // main's destruction can write it: 25 percent becomes rmin="0.25".
        editor.rows[0]->rangeMinSlider.setValue (25.0, juce::sendNotificationSync);
        ASSERT_TRUE (main.core.learn.pendingSave.isPending());
    }
    EXPECT_TRUE (getMidiMappingsFile().loadFileAsString().contains ("rmin=\"0.25\""));
}

TEST_F (MainMappingEditor, DeletingTheLastRowWritesAnEmptyDocument)
{
    test::DisplayTurn turn;
    writeMappingsFile (oneVolumeMapping);
    test::MainUnderTest main;
    auto& editor = openEditor (main);
    test::press (editor.rows[0]->deleteButton);
    // Deleting every row may empty the file, whereas saveMappings (false) with nothing left keeps
    // the old text.
    main.learnMenus.mappingWindow->closeButtonPressed();
    EXPECT_EQ (getMidiMappingsFile().loadFileAsString(), emptyDocument);
}
}   // namespace
