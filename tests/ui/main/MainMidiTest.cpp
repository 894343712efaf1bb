// The main component's MIDI wiring: the mapping file read at construction and
// written by the SETTINGS items (its refusals and failed writes are the learn
// controller's: LearnControllerTest), the device schedule at start-up and the
// menu's delayed reopen, which never runs once the component is gone. What
// hostile values in the file do to the sound: MappingFileSoundTest.

#include "ui/main/MainFaceRig.h"

#include "platform/AppFolders.h"
#include "midi/MappingDocument.h"
#include "support/MainUnderTest.h"
#include "support/MessageLoop.h"
#include "support/ScriptedMidiDevices.h"

namespace
{
using MainMidi = test::MainFaceTest;

const char* volumeMapping = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n"
                            "  <MidiMappings>\r\n    <Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>\r\n"
                            "  </MidiMappings>\r\n  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n";

using test::writeMappingsFile;

std::shared_ptr<test::ScriptedMidiRecord> scriptDevices (MainComponent& main)
{
    auto record = std::make_shared<test::ScriptedMidiRecord>();
    record->inputs.add (test::midiDevice ("Pad Controller", "20-0"));
    record->outputs.add (test::midiDevice ("Pad Controller", "20-0"));
    main.midiMapper.setDeviceAccess (std::make_unique<test::ScriptedMidiDevices> (record));
    return record;
}

TEST_F (MainMidi, TheFileReadAtConstructionDrivesTheDeckVolume)
{
    writeMappingsFile (volumeMapping);
    test::MainUnderTest main;
    ASSERT_TRUE (main.midiMapper.hasMidiMapping ("d1_vol"));

    main.midiMapper.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, 0));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main.engine.deck1Player.volume.load() == 0.0f; }));
}

TEST_F (MainMidi, ClearingAllSavesTheEmptyDocumentButAnEmptyOrdinarySaveKeepsTheFile)
{
    writeMappingsFile (volumeMapping);
    test::MainUnderTest main;
    main.midiMapper.removeMappingFor ("d1_vol");
    main.core.learn.saveMappings (false);   // nothing left, not allowed empty: the file stays
    EXPECT_EQ (getMidiMappingsFile().loadFileAsString(), volumeMapping);

    main.handleMidiSettingsItem (203);
    EXPECT_EQ (getMidiMappingsFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n  <MidiMappings/>\r\n"
               "  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n");
    EXPECT_FALSE (getMidiMappingsFile().withFileExtension ("xml.tmp").exists());
}

TEST_F (MainMidi, DevicesOpenAtOneAndAHalfAndThreeAndAHalfSeconds)
{
    test::StartUpClock clock;
    test::MainUnderTest main (StationTable(), clock.source());
    auto devices = scriptDevices (main);

    clock.ms = 1499.0;
    test::runMessageLoopFor (60);
    EXPECT_EQ (devices->inputsOpened, 0);
    clock.ms = 1500.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return devices->inputsOpened == 1; }));
    EXPECT_EQ (devices->outputsOpened, 1);
    clock.ms = 3500.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return devices->inputsOpened == 2; }));
    EXPECT_EQ (main.midiMapper.midiInputs.size(), 1u);
}

TEST_F (MainMidi, MenuReopensRunLaterAndNeverAfterTheComponentIsGone)
{
    test::StartUpClock clock;   // short of the start-up's openings: only the menu opens devices here
    auto main = std::make_unique<test::MainUnderTest> (StationTable(), clock.source());
    auto devices = scriptDevices (*main);
    main->handleMidiSettingsItem (202);
    test::runMessageLoopFor (250);
    EXPECT_EQ (devices->inputsOpened, 0) << "100 ms later, not inside the menu's result";
    clock.ms = 100.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return devices->inputsOpened == 1; }));
    EXPECT_EQ (devices->outputsOpened, 1);

    main->handleMidiSettingsItem (205);
    clock.ms = 200.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return devices->outputsOpened == 2; }));
    EXPECT_EQ (devices->inputsOpened, 1);

    main->handleMidiSettingsItem (202);
    main->handleMidiSettingsItem (205);
    main.reset();
    clock.ms = 1000.0;
    test::runMessageLoopFor (300);
    EXPECT_EQ (devices->inputsOpened, 1);
    EXPECT_EQ (devices->outputsOpened, 2);
}
}   // namespace
