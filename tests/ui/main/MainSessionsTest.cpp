// The SESSION menu, its dialogs and the whole-session save and load through the
// main component: the panels' sections, the companion hooks, the recent list
// and the mends around them. Handlers are called as the menu and boxes would.

#include "app/RecentSessions.h"
#include "app/SessionDocument.h"
#include "app/SessionTestSupport.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainDeckRig.h"
#include "ui/main/MenuItems.h"
#include "support/TimeAllowance.h"

#include <atomic>

#include <gtest/gtest.h>

namespace
{
using test::MenuItem;

class MainSessions : public test::MainDeckTest
{
protected:
    void SetUp() override
    {
        MainDeckTest::SetUp();
        main->onSessionMappings = [this] (bool written, const juce::File& companion) {
            hooks.add ((written ? "write " : "read ") + companion.getFileName());
        };
    }

    juce::File sessionFile (const juce::String& name) { return getSessionsFolder().getChildFile (name); }

    juce::StringArray hooks;
};

} // namespace

// Without recent sessions the menu holds exactly its fixed rows; with them a
// sub-menu of the files that still exist, labelled by name, follows.
TEST_F (MainSessions, MenuShowsItsRowsAndTheRecentSessions)
{
    const std::vector<MenuItem> fixed {
        { 0, "SESSION", true, false, MenuItem::Kind::header }, { 1, "Save Session...", true, false },
        { 2, "Load Session...", true, false }, test::menuSeparator, { 4, "Load Last Session", false, false },
        test::menuSeparator, { 3, "Reset to Defaults", true, false } };
    EXPECT_EQ (fixed, test::itemsOf (MainComponent::buildSessionMenu ({}, false)));
    EXPECT_TRUE (test::itemsOf (MainComponent::buildSessionMenu ({}, true))[4].enabled);

    const auto kept = test::writeHomeText ("sets/Show.night.twh", "x");
    const auto menu = MainComponent::buildSessionMenu (juce::StringArray (test::homeFile ("gone.twh").getFullPathName(),
                                                                          kept.getFullPathName()), false);
    const auto items = test::itemsOf (menu);
    ASSERT_EQ (9u, items.size());
    EXPECT_EQ (MenuItem::Kind::subMenu, items[6].kind);
    EXPECT_EQ (juce::String ("Recent Sessions"), items[6].text);
    EXPECT_EQ (test::menuSeparator, items[7]);
    juce::PopupMenu::MenuItemIterator it (menu);
    for (int i = 0; i <= 6; ++i)
        it.next();
    EXPECT_EQ ((std::vector<MenuItem> { { 101, "Show.night", true, false } }), test::itemsOf (*it.getItem().subMenu));
}

// A recent session or the last session whose file went after the menu was
// built is passed over; one that is there loads.
TEST_F (MainSessions, MenuChoicesLoadOnlyFilesThatStillExist)
{
    const auto present = sessionFile ("present.twh");
    present.replaceWithText (test::sessionText ("<Master gain=\"0.25\"/>"));
    const auto gone = sessionFile ("gone.twh");
    const juce::StringArray recent (gone.getFullPathName(), present.getFullPathName());

    main->handleSessionMenuResult (100, recent);
    main->handleSessionMenuResult (4, recent);
    main->handleSessionMenuResult (0, recent);
    main->handleSessionMenuResult (108, recent);
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_FALSE (engine().echoSettingsFromSession);

    main->handleSessionMenuResult (101, recent);
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
}

// show.set and show both become show.twh; an existing show.twh is replaced only
// after the question, and Cancel leaves it byte for byte.
TEST_F (MainSessions, SavedNamesTakeTheSessionExtensionAndAskBeforeReplacing)
{
    main->saveChosenSession (sessionFile ("show.set"));
    waitForSessionWrites();
    EXPECT_TRUE (sessionFile ("show.twh").existsAsFile());
    EXPECT_FALSE (sessionFile ("show.set").exists());
    ASSERT_TRUE (sessionFile ("show.twh").replaceWithText ("the earlier show"));

    main->saveChosenSession (sessionFile ("show"));
    ASSERT_TRUE (dialogs->boxOpen());
    EXPECT_EQ (juce::String ("Replace existing session?"), dialogs->boxes.back().title);
    dialogs->answer (0);
    EXPECT_EQ (juce::String ("the earlier show"), sessionFile ("show.twh").loadFileAsString());

    main->saveChosenSession (sessionFile ("show.twh"));
    dialogs->answer (1);
    waitForSessionWrites();
    EXPECT_TRUE (sessionFile ("show.twh").loadFileAsString().contains ("<TarnWickHubSession"));
    EXPECT_EQ (2, hooks.size());   // the first save and the replacement, not the cancelled one
    main->saveChosenSession ({});
    EXPECT_FALSE (dialogs->boxOpen());
}

// The companion hooks get a.b_midi.xml after a written save and at a load of a
// real session; a failed save calls none, writes nothing and keeps the recent list.
TEST_F (MainSessions, CompanionHooksFollowOnlySuccessfulSavesAndLoads)
{
    const auto file = sessionFile ("a.b.twh");
    ASSERT_TRUE (saveSessionAndWait (file));
    ASSERT_TRUE (loadSessionAndWait (file));
    EXPECT_EQ (juce::StringArray ("write a.b_midi.xml", "read a.b_midi.xml"), hooks);
    EXPECT_EQ (juce::StringArray (file.getFullPathName()), getRecentSessions());

    const auto folder = sessionFile ("folder.twh");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (saveSessionAndWait (folder));
    EXPECT_EQ (2, hooks.size());
    EXPECT_EQ (juce::StringArray (file.getFullPathName()), getRecentSessions());
}

// The companion carries the mappings the session was played with: a load puts
// them back; a companion with another root leaves the current ones.
TEST_F (MainSessions, CompanionCarriesTheMappingsBackAndAForeignOneLeavesThem)
{
    const auto mapping = juce::parseXML ("<TarnWickHubMidi><MidiMappings><Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>"
                                         "</MidiMappings><KeyMappings/></TarnWickHubMidi>");
    ASSERT_NE (nullptr, mapping);
    main->midiMapper.readFromXml (*mapping);
    ASSERT_TRUE (main->midiMapper.hasMidiMapping ("d1_vol"));

    const auto file = sessionFile ("set.twh");
    ASSERT_TRUE (saveSessionAndWait (file));
    main->midiMapper.clearMidiMappings();
    ASSERT_TRUE (loadSessionAndWait (file));
    EXPECT_TRUE (main->midiMapper.hasMidiMapping ("d1_vol"));

    main->midiMapper.clearMidiMappings();
    ASSERT_TRUE (sessionFile ("set_midi.xml").replaceWithText ("<Other><MidiMappings><Map cc=\"7\" ch=\"0\" "
                                                               "param=\"d2_vol\"/></MidiMappings></Other>"));
    ASSERT_TRUE (loadSessionAndWait (file));
    EXPECT_TRUE (main->midiMapper.midiMappings.empty());
}

// A file that is no session changes nothing but the echo flag, and stays off
// the recent list.
TEST_F (MainSessions, UnreadableFileChangesNothingButTheEchoFlag)
{
    const auto junk = test::writeHomeText ("junk.twh", "<Other><Master gain=\"0.1\"/></Other>");
    EXPECT_FALSE (loadSessionAndWait (junk));
    EXPECT_TRUE (engine().echoSettingsFromSession);
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_TRUE (getRecentSessions().isEmpty());
    EXPECT_TRUE (hooks.isEmpty());
}

// "Load Last Session" after a restart brings back the session saved last, then
// the one loaded last, each with the mappings it was played with; a save that
// fails leaves the last session as it was.
TEST_F (MainSessions, LoadLastSessionBringsBackTheSessionLastSavedOrLoaded)
{
    const auto mapped = [] (const char* param) {
        return juce::parseXML ("<TarnWickHubMidi><MidiMappings><Map cc=\"7\" ch=\"0\" param=\"" + juce::String (param)
                               + "\" mode=\"2\"/></MidiMappings><KeyMappings/></TarnWickHubMidi>");
    };
    const auto lastSessionEnabled = [this] {
        return test::itemsOf (MainComponent::buildSessionMenu ({}, main->hasLastSession()))[4].enabled;
    };
    EXPECT_FALSE (lastSessionEnabled());

    main->midiMapper.readFromXml (*mapped ("d1_vol"));
    engine().masterGain = 0.25f;
    ASSERT_TRUE (saveSessionAndWait (sessionFile ("saved.twh")));
    EXPECT_TRUE (lastSessionEnabled());
    engine().masterGain = 0.75f;
    const auto folder = sessionFile ("folder.twh");
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (saveSessionAndWait (folder));

    restart();
    EXPECT_TRUE (lastSessionEnabled());
    main->handleSessionMenuResult (4, {});
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    EXPECT_TRUE (main->midiMapper.hasMidiMapping ("d1_vol"));

    const auto loaded = test::writeHomeText ("elsewhere/other.twh", test::sessionText ("<Master gain=\"0.5\"/>"));
    ASSERT_TRUE (test::writeHomeText ("elsewhere/other_midi.xml", mapped ("d2_vol")->toString()).existsAsFile());
    ASSERT_TRUE (loadSessionAndWait (loaded));
    engine().masterGain = 0.75f;
    main->midiMapper.clearMidiMappings();

    restart();
    main->handleSessionMenuResult (4, {});
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.5f, engine().masterGain.load());
    EXPECT_TRUE (main->midiMapper.hasMidiMapping ("d2_vol"));
    EXPECT_FALSE (main->midiMapper.hasMidiMapping ("d1_vol"));
    // The copy stands for the session it was taken from: the recent list names that one.
    EXPECT_EQ (juce::StringArray (loaded.getFullPathName(), sessionFile ("saved.twh").getFullPathName()),
               getRecentSessions());
}

// "Load Last Session" while the last session's copy is still being written
// hands the wait to the worker: the menu's call returns with the write still
// held, and once the write ends the copy is what is loaded.
TEST_F (MainSessions, LoadLastSessionLeavesTheWaitForTheCopyToTheWorker)
{
    juce::WaitableEvent release;
    std::atomic<bool> writeHeld { false }, holdEnded { false };
    main->lastSessionCopy.beforeEachWrite = [&] {
        writeHeld = true;
        release.wait (test::safetyNetMs (2000));   // a safety net only: the test releases it
        holdEnded = true;
    };
    engine().masterGain = 0.25f;
    ASSERT_TRUE (saveSessionAndWait (sessionFile ("held.twh")));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return writeHeld.load(); }));
    engine().masterGain = 0.75f;

    main->handleSessionMenuResult (4, {});
    EXPECT_FALSE (holdEnded.load());   // it returned without waiting for the write
    release.signal();
    waitForSessionWrites();
    EXPECT_TRUE (holdEnded.load());
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    main->lastSessionCopy.beforeEachWrite = {};
}

// A session and its companion are replaced back to back, the companion first:
// when the companion cannot be replaced, the session is not either, so the
// pair never holds a new session beside old mappings.
TEST_F (MainSessions, ASessionIsReplacedOnlyTogetherWithItsCompanion)
{
    const auto file = sessionFile ("pair.twh");
    ASSERT_TRUE (file.replaceWithText ("the earlier session"));
    ASSERT_TRUE (sessionFile ("pair_midi.xml").createDirectory());   // a companion that cannot be replaced

    EXPECT_FALSE (saveSessionAndWait (file));
    EXPECT_EQ (juce::String ("the earlier session"), file.loadFileAsString());
    EXPECT_TRUE (hooks.isEmpty());
    EXPECT_EQ (getSessionsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);   // nothing beside
}

// A save cut off between its two replaces leaves a companion newer than its
// session: it is not that session's, and a load leaves the mappings as they are
// and says so. A companion older than its session, or as new as a copy of the
// pair makes it, is the session's.
TEST_F (MainSessions, ACompanionNewerThanItsSessionIsNotTheSessions)
{
    const auto mapping = juce::parseXML ("<TarnWickHubMidi><MidiMappings><Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"2\"/>"
                                         "</MidiMappings><KeyMappings/></TarnWickHubMidi>");
    main->midiMapper.readFromXml (*mapping);
    const auto file = sessionFile ("cut.twh");
    ASSERT_TRUE (saveSessionAndWait (file));
    const auto companion = sessionFile ("cut_midi.xml");
    const auto saved = file.getLastModificationTime();

    struct Case { const char* what; juce::RelativeTime companionAfterSession; bool used; };
    for (const auto& c : { Case { "an hour older", juce::RelativeTime::hours (-1), true },
                           Case { "a copy a second later", juce::RelativeTime::seconds (1), true },
                           Case { "a save cut off an hour later", juce::RelativeTime::hours (1), false } })
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (companion.setLastModificationTime (saved + c.companionAfterSession));
        ASSERT_TRUE (file.setLastModificationTime (saved));
        main->midiMapper.clearMidiMappings();
        testing::internal::CaptureStderr();
        ASSERT_TRUE (loadSessionAndWait (file));
        const auto told = juce::String (testing::internal::GetCapturedStderr());
        EXPECT_EQ (c.used, main->midiMapper.hasMidiMapping ("d1_vol"));
        EXPECT_EQ (c.used, ! told.contains ("\"" + companion.getFullPathName() + "\" not used (newer than its session)")) << told;
    }
}
