// The main component's MIDI wiring: the mapping file read at construction and
// written by the SETTINGS items (its refusals and failed writes are the learn
// controller's: LearnControllerTest), the device schedule at start-up and the
// menu's delayed reopen, which never runs once the component is gone.

#include "ui/main/MainFaceRig.h"

#include "app/AppFolders.h"
#include "midi/MappingDocument.h"
#include "engine/PlayerRig.h"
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
} // namespace

namespace
{
// A mapping file with every hostile value the reader must tame, on deck
// targets that reach the sound: read at start, then random controller moves
// on every mapping while both decks play for 10 s, rendered offline.
TEST_F (MainMidi, HostileMappingValuesReadAtStartKeepTheOutputFiniteAndWithinFullScale)
{
    juce::String maps;
    const char* hostile[] = { "rmin=\"nan\" rmax=\"1e999\"", "rmin=\"-1e38\" rmax=\"1e38\"", "rmax=\"-inf\" inv=\"2\"",
                              "mode=\"2147483647\" sval=\"1e38\"", "mode=\"-5\" sval=\"NaN\"", "st=\"7\" rmin=\"1e-45\"" };
    const char* ids[] = { "d1_vol", "d1_trim", "d1_pitch", "d1_filter_q", "d2_vol", "d2_trim", "d2_pitch", "d1_filter",
                          "d2_filter", "d1_delay_send", "d2_reverb_send", "d1_phaser_rate" };
    int cc = 0;
    for (const auto* id : ids)
        for (const auto* values : hostile)
            maps << "<Map cc=\"" << cc++ << "\" ch=\"0\" param=\"" << id << "\" " << values << "/>";
    writeMappingsFile ("<TarnWickHubMidi><MidiMappings>" + maps + "</MidiMappings><KeyMappings/></TarnWickHubMidi>");

    test::StartUpClock clock;
    test::MainUnderTest main (StationTable(), clock.source());
    ASSERT_EQ ((int) main.midiMapper.midiMappings.size(), cc);
    auto& engine = main.engine;
    constexpr int block = 512;
    engine.prepareToPlay (block, 48000.0);
    for (auto* player : { &engine.deck1Player, &engine.deck2Player })
    {
        ASSERT_TRUE (player->loadFile (test::writeWavFile ("loud.wav", test::toneFile (220.0, 12.0, 1.0f))));
        player->play();
    }

    juce::Random random (52);
    juce::AudioBuffer<float> out (2, block);
    float peak = 0.0f;
    bool finite = true;
    for (int b = 0; b < 10 * 48000 / block; ++b)
    {
        for (int i = 0; i < 4; ++i)
            main.midiMapper.dispatch (random.nextInt (cc), 0, random.nextInt (128), -1);
        for (auto* player : { &engine.deck1Player, &engine.deck2Player })
            test::waitForReadAhead (*player);
        engine.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, block));
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
            {
                const auto sample = out.getSample (ch, i);
                finite = finite && std::isfinite (sample);
                peak = std::max (peak, std::abs (sample));
            }
    }
    EXPECT_TRUE (finite);
    EXPECT_LE (peak, 1.0f);
}
} // namespace
