// MIDI learn and key assignment without a window: the modes and their
// exclusivity, a clicked target learnt from the next message or key and told,
// the mapping file written after it, the button's lit moment on the clock,
// learns and clears from the menus, and the devices' timed openings, all on
// the test's clock; and the mapping file's refusals and failed writes.
#include "app/LearnController.h"

#include "platform/AppFolders.h"
#include "midi/MappingDocument.h"
#include "midi/MapperFixture.h"
#include "support/FilePermissions.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
struct LearnRun final : LearnController::Listener
{
    LearnRun()
    {
        f.add ("d1_vol", test::MapperFixture::Kind::continuous);
        f.add ("siren_trigger", test::MapperFixture::Kind::momentary);
        learn.setListener (this);
    }
    ~LearnRun() override { learn.setListener (nullptr); }

    void learnStateChanged() override { ++stateTold; }
    void learnCompleted (const juce::String& text) override { completions.add (text); }

    // Time moves to `ms` and the owner's timer runs once.
    void tickAt (double ms)
    {
        f.nowMs = ms;
        learn.runDueSteps();
    }
    static juce::String mappingFile() { return getMidiMappingsFile().loadFileAsString(); }

    test::MapperFixture f;
    std::function<double()> clock { [this] { return f.nowMs; } };
    LearnController learn { *f.mapper, clock };
    int stateTold = 0;
    juce::StringArray completions;
};

// The controller's state as six flags, 1 for on: MIDI learn, key assign (the
// modes), their buttons lit, their clicks armed.
std::string modesOf (const LearnController& learn)
{
    std::string flags;
    for (const auto on : { learn.midiLearnOn(), learn.keyAssignOn(), learn.midiLearnButtonLit(),
                           learn.keyAssignButtonLit(), learn.midiClickArmed, learn.keyClickArmed })
        flags += on ? '1' : '0';
    return flags;
}
}   // namespace

TEST (LearnController, EachModeArmsAClickAndSwitchesTheOtherOff)
{
    struct Step
    {
        const char* name;
        std::function<void (LearnController&)> press;
        const char* after;
    };
    const Step steps[] = {
        { "MIDI learn on", [] (auto& l) { l.setMidiLearn (true); }, "101010" },
        { "key assign on", [] (auto& l) { l.setKeyAssign (true); }, "010101" },
        { "MIDI learn on again", [] (auto& l) { l.setMidiLearn (true); }, "101010" },
        { "MIDI learn off", [] (auto& l) { l.setMidiLearn (false); }, "000000" },
        { "key assign on alone", [] (auto& l) { l.setKeyAssign (true); }, "010101" },
        { "key assign off", [] (auto& l) { l.setKeyAssign (false); }, "000000" },
    };
    LearnRun r;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const auto toldBefore = r.stateTold;
        step.press (r.learn);
        EXPECT_EQ (modesOf (r.learn), step.after);
        EXPECT_EQ (r.stateTold, toldBefore + 1);
        EXPECT_EQ (r.f.mapper->learnModeActive, step.after[0] == '1');
    }
    EXPECT_EQ (r.learn.pickTarget ("d1_vol"), LearnController::Pick::nothing) << "no click armed";
    EXPECT_FALSE (r.f.mapper->learning);
}

TEST (LearnController, AClickedTargetLearntFromAMessageIsToldSavedAndItsButtonGoesOffAfterItsTime)
{
    LearnRun r;
    r.f.nowMs = 1000.0;
    r.learn.setMidiLearn (true);
    ASSERT_EQ (r.learn.pickTarget ("d1_vol"), LearnController::Pick::midiLearn);
    EXPECT_EQ (r.learn.learnTarget(), "d1_vol");
    EXPECT_EQ (modesOf (r.learn), "101000");

    r.f.cc (2, 7, 64);
    r.f.pump();
    EXPECT_EQ (r.completions, juce::StringArray ("DECK 1 VOL  ->  CC 7  ch 2"));
    EXPECT_TRUE (r.mappingFile().contains ("param=\"d1_vol\"")) << "saved before it is told";
    EXPECT_TRUE (r.learn.learnTarget().isEmpty());
    EXPECT_EQ (modesOf (r.learn), "001000");

    r.tickAt (1000.0 + LearnController::buttonLitMs - 1.0);
    EXPECT_TRUE (r.learn.midiLearnButtonLit());
    const auto toldBefore = r.stateTold;
    r.tickAt (1000.0 + LearnController::buttonLitMs);
    EXPECT_FALSE (r.learn.midiLearnButtonLit());
    EXPECT_EQ (r.stateTold, toldBefore + 1);
    r.tickAt (5000.0);
    EXPECT_EQ (r.stateTold, toldBefore + 1) << "told once";
}

TEST (LearnController, AnAssignedKeyIsToldByNameAndAPressDuringTheLitMomentKeepsItsButtonOn)
{
    LearnRun r;
    r.learn.setKeyAssign (true);
    ASSERT_EQ (r.learn.pickTarget ("siren_trigger"), LearnController::Pick::keyAssign);
    r.f.mapper->handleKeyAssign ('a');
    EXPECT_EQ (r.completions, juce::StringArray ("SIREN TRIGGER  ->  KEY A"));
    EXPECT_TRUE (r.mappingFile().contains ("siren_trigger"));
    EXPECT_EQ (modesOf (r.learn), "000100");

    r.tickAt (100.0);
    r.learn.setKeyAssign (true);   // the performer's own press wins over the lit moment's end
    r.tickAt (LearnController::buttonLitMs + 1.0);
    EXPECT_EQ (modesOf (r.learn), "010101");
}

TEST (LearnController, SwitchingMidiLearnOffCancelsTheWaitingLearn)
{
    LearnRun r;
    r.learn.setMidiLearn (true);
    r.learn.pickTarget ("d1_vol");
    r.learn.setMidiLearn (false);
    r.f.cc (0, 7, 64);
    r.f.pump();
    EXPECT_TRUE (r.completions.isEmpty());
    EXPECT_FALSE (r.f.mapper->hasMidiMapping ("d1_vol"));
    EXPECT_FALSE (getMidiMappingsFile().exists());
}

// A learn from the menus lights the button without the mode, replaces the
// target's mapping and toasts; clearing one target keeps a file that would be
// left empty, clearing all writes it all the same.
TEST (LearnController, MenuLearnsReplaceAndClearsWriteTheFile)
{
    LearnRun r;
    r.f.map (7, 0, "d1_vol");
    r.f.mapper->keyMappings['p'] = "siren_trigger";
    r.learn.saveMappings (false);

    r.learn.relearn ("d1_vol");
    EXPECT_EQ (modesOf (r.learn), "001000");
    r.f.cc (0, 9, 100);
    r.f.pump();
    EXPECT_EQ (r.completions, juce::StringArray ("DECK 1 VOL  ->  CC 9  ch 0"));
    EXPECT_EQ (r.f.mapper->getShortMappingLabel ("d1_vol"), "CC9");
    EXPECT_TRUE (r.mappingFile().contains ("cc=\"9\""));

    r.learn.reassignKey ("siren_trigger");
    EXPECT_TRUE (r.learn.keyAssignButtonLit());
    EXPECT_FALSE (r.f.mapper->hasKeyMapping ("siren_trigger"));
    r.f.mapper->handleKeyAssign ('q');
    EXPECT_EQ (r.completions[1], "SIREN TRIGGER  ->  KEY Q");

    r.learn.clearMidiMapping ("d1_vol");   // a key is left: written
    EXPECT_FALSE (r.mappingFile().contains ("d1_vol"));
    const auto keyOnly = r.mappingFile();
    r.learn.clearKeyMapping ("siren_trigger");   // nothing left: the file stays
    EXPECT_EQ (r.mappingFile(), keyOnly);
    r.learn.clearAllKeyMappings();   // written all the same
    EXPECT_FALSE (r.mappingFile().contains ("siren_trigger"));
}

TEST (LearnController, DevicesOpenAtOneAndAHalfAndThreeAndAHalfSecondsOnTheClock)
{
    LearnRun r;
    r.f.devices->inputs.add (test::midiDevice ("Pad Controller", "20-0"));
    r.f.nowMs = 10000.0;
    TimedSteps startUp (r.clock);
    r.learn.openDevicesAtStart (startUp);
    startUp.start();

    r.f.nowMs = 11499.0;
    test::runMessageLoopFor (60);
    EXPECT_EQ (r.f.devices->inputsOpened, 0);
    r.f.nowMs = 11500.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return r.f.devices->inputsOpened == 1; }));
    r.f.nowMs = 13500.0;
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return r.f.devices->inputsOpened == 2; }));
    EXPECT_FALSE (startUp.hasPendingSteps());
}

// A menu's reopen runs on the owner's timer 100 ms after it was asked for;
// inputs reopen the outputs as well, and a waiting reopen of the inputs is
// kept when the outputs are asked for after it.
TEST (LearnController, AMenuReopenRunsAHundredMillisecondsLaterAndKeepsTheInputs)
{
    LearnRun r;
    r.f.devices->inputs.add (test::midiDevice ("Pad Controller", "20-0"));
    r.f.devices->outputs.add (test::midiDevice ("Pad Controller", "20-0"));
    const auto opened = [&r] { return std::pair { r.f.devices->inputsOpened, r.f.devices->outputsOpened }; };

    r.learn.reopenDevicesLater (true);
    r.tickAt (99.0);
    EXPECT_EQ (opened(), std::pair (0, 0));
    r.tickAt (100.0);
    EXPECT_EQ (opened(), std::pair (1, 1));

    r.learn.reopenDevicesLater (false);
    r.tickAt (200.0);
    EXPECT_EQ (opened(), std::pair (1, 2));

    r.learn.reopenDevicesLater (true);
    r.tickAt (250.0);
    r.learn.reopenDevicesLater (false);
    r.tickAt (350.0);
    EXPECT_EQ (opened(), std::pair (2, 3)) << "the inputs' reopen was kept";

    r.learn.reopenDevicesLater (true);
    r.learn.cancelPending();
    r.tickAt (1000.0);
    EXPECT_EQ (opened(), std::pair (2, 3)) << "cancelled";
}

namespace
{
const char* learntVolumeMapping = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n"
                                  "  <MidiMappings>\r\n    <Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>\r\n"
                                  "  </MidiMappings>\r\n  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n";

void writeLearntMappings (const juce::String& text)
{
    const auto file = getMidiMappingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text));
}
}   // namespace

TEST (LearnController, ASaveThatCannotWriteKeepsTheOldFile)
{
    writeLearntMappings (learntVolumeMapping);
    LearnRun r;
    r.learn.loadMappings();
    ASSERT_TRUE (r.f.mapper->hasMidiMapping ("d1_vol"));
    r.f.mapper->midiMappings.begin()->second.param = "d2_vol";
    {
        test::ReadOnlyFolder locked (getMidiMappingsFile().getParentDirectory());
        test::runObeyingFilePermissions ([&] { r.learn.saveMappings (true); });
    }
    EXPECT_EQ (LearnRun::mappingFile(), learntVolumeMapping);

    r.learn.saveMappings (true);   // and the next save that can, writes
    EXPECT_TRUE (LearnRun::mappingFile().contains ("d2_vol"));
}

// A mapping file the reader refuses (here one nested too deep) leaves the mapper
// empty, is moved aside whole with a line naming it and the reason, and the
// next save never replaces it. A preset or a companion that is refused is told
// the same way but stays where it is: it is not the program's to move.
TEST (LearnController, ARefusedMappingFileIsKeptAsideAndToldBeforeTheNextSave)
{
    const auto deep = juce::String (learntVolumeMapping)
                          .replace ("<KeyMappings/>", "<KeyMappings>" + juce::String::repeatedString ("<a>", 20)
                                                          + juce::String::repeatedString ("</a>", 20) + "</KeyMappings>");
    writeLearntMappings (deep);
    LearnRun r;
    testing::internal::CaptureStderr();
    r.learn.loadMappings();
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    EXPECT_FALSE (r.f.mapper->hasMidiMapping ("d1_vol"));
    const auto kept = getMidiMappingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                                 "midi_mappings.xml.refused-*");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].loadFileAsString(), deep);
    EXPECT_TRUE (told.contains ("mapping file \"" + getMidiMappingsFile().getFullPathName()
                                + "\" not used (nested too deep); kept as \"" + kept[0].getFileName() + "\""))
        << told;

    r.learn.saveMappings (true);
    EXPECT_EQ (kept[0].loadFileAsString(), deep);

    const auto preset = getMidiMappingsFile().getSiblingFile ("preset.xml");
    ASSERT_TRUE (preset.replaceWithText ("<Other/>"));
    testing::internal::CaptureStderr();
    EXPECT_EQ (readMappingDocument (preset), nullptr);
    EXPECT_EQ (juce::String (testing::internal::GetCapturedStderr()),
               "Tarn Wick Hub: mapping file \"" + preset.getFullPathName()
                   + "\" not used (its root element is not TarnWickHubMidi)\n");
    EXPECT_EQ (preset.loadFileAsString(), "<Other/>");
}
