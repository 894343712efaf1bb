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
        main->core.sessions.onSessionMappings = [this] (bool written, const juce::File& companion) {
            hooks.add ((written ? "write " : "read ") + companion.getFileName());
        };
    }

    juce::File sessionFile (const juce::String& name) { return getSessionsFolder().getChildFile (name); }

    juce::StringArray hooks;
};

}   // namespace

// Without recent sessions the menu holds exactly its fixed rows; with them a
// sub-menu of the files that still exist, labelled by name, follows.
TEST_F (MainSessions, MenuShowsItsRowsAndTheRecentSessions)
{
    const std::vector<MenuItem> fixed {
        { 0, "SESSION", true, false, MenuItem::Kind::header }, { 1, "Save Session...", true, false }, { 2, "Load Session...", true, false }, test::menuSeparator, { 4, "Load Last Session", false, false }, test::menuSeparator, { 3, "Reset to Defaults", true, false }
    };
    EXPECT_EQ (fixed, test::itemsOf (SessionMenu::buildSessionMenu ({}, false)));
    EXPECT_TRUE (test::itemsOf (SessionMenu::buildSessionMenu ({}, true))[4].enabled);

    const auto kept = test::writeHomeText ("sets/Show.night.twh", "x");
    const auto menu = SessionMenu::buildSessionMenu (juce::StringArray (test::homeFile ("gone.twh").getFullPathName(),
                                                                        kept.getFullPathName()),
                                                     false);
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

    main->menus.session.handleSessionMenuResult (100, recent);
    main->menus.session.handleSessionMenuResult (4, recent);
    main->menus.session.handleSessionMenuResult (0, recent);
    main->menus.session.handleSessionMenuResult (108, recent);
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (1.0f, engine().masterGain.load());
    EXPECT_FALSE (engine().echoSettingsFromSession);

    main->menus.session.handleSessionMenuResult (101, recent);
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
}

// show.set and show both become show.twh; an existing show.twh is replaced only
// after the question, and Cancel leaves it byte for byte.
TEST_F (MainSessions, SavedNamesTakeTheSessionExtensionAndAskBeforeReplacing)
{
    main->menus.session.saveChosenSession (sessionFile ("show.set"));
    waitForSessionWrites();
    EXPECT_TRUE (sessionFile ("show.twh").existsAsFile());
    EXPECT_FALSE (sessionFile ("show.set").exists());
    ASSERT_TRUE (sessionFile ("show.twh").replaceWithText ("the earlier show"));

    main->menus.session.saveChosenSession (sessionFile ("show"));
    ASSERT_TRUE (dialogs->boxOpen());
    EXPECT_EQ (juce::String ("Replace existing session?"), dialogs->boxes.back().title);
    dialogs->answer (0);
    EXPECT_EQ (juce::String ("the earlier show"), sessionFile ("show.twh").loadFileAsString());

    main->menus.session.saveChosenSession (sessionFile ("show.twh"));
    dialogs->answer (1);
    waitForSessionWrites();
    EXPECT_TRUE (sessionFile ("show.twh").loadFileAsString().contains ("<TarnWickHubSession"));
    EXPECT_EQ (2, hooks.size());   // the first save and the replacement, not the cancelled one
    main->menus.session.saveChosenSession ({});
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
        return test::itemsOf (SessionMenu::buildSessionMenu ({}, main->core.sessions.hasLastSession()))[4].enabled;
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
    main->menus.session.handleSessionMenuResult (4, {});
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.25f, engine().masterGain.load());
    EXPECT_TRUE (main->midiMapper.hasMidiMapping ("d1_vol"));

    const auto loaded = test::writeHomeText ("elsewhere/other.twh", test::sessionText ("<Master gain=\"0.5\"/>"));
    ASSERT_TRUE (test::writeHomeText ("elsewhere/other_midi.xml", mapped ("d2_vol")->toString()).existsAsFile());
    ASSERT_TRUE (loadSessionAndWait (loaded));
    engine().masterGain = 0.75f;
    main->midiMapper.clearMidiMappings();

    restart();
    main->menus.session.handleSessionMenuResult (4, {});
    waitForSessionWrites();
    EXPECT_FLOAT_EQ (0.5f, engine().masterGain.load());
    EXPECT_TRUE (main->midiMapper.hasMidiMapping ("d2_vol"));
    EXPECT_FALSE (main->midiMapper.hasMidiMapping ("d1_vol"));
    // The copy stands for the session it was taken from: the recent list names that one.
    EXPECT_EQ (juce::StringArray (loaded.getFullPathName(), sessionFile ("saved.twh").getFullPathName()),
               getRecentSessions());
}
