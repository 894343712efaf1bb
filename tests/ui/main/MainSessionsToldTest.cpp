// A session that cannot be read, chosen by each way the SESSION menu offers,
// changes nothing and is told in the window: "Session not loaded", the file and
// why, as a save that fails is told.

#include "app/RecentSessions.h"
#include "app/SessionTestSupport.h"
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

namespace
{
using MainSessionsTold = test::MainDeckTest;

// The ways into a load that the test drives; the trace prints them as numbers, so 0 is
// lastSession, 1 recentItem and 2 loadDialog.
enum class Route
{
    lastSession,
    recentItem,
    loadDialog
};
}   // namespace

// Each route runs with each kind of bad bytes, 3 x 4 = 12 passes, and one pass must leave nothing
// behind that the next would count.
TEST_F (MainSessionsTold, ASessionThatCannotBeReadIsToldWithItsFileAndWhy)
{
    const auto whole = test::sessionText ("<Master gain=\"0.25\"/>");
    struct Case
    {
        const char* what;
        // Held as raw bytes, because one case is deliberately not valid UTF-8 and has to reach the
        // disk unconverted.
        std::string bytes;
        // The middle of the expected sentence, between the folder and ". Nothing was changed."
        const char* why;
    };
    // Half of a good session leaves its root element unclosed. In the third case \xe9 opens a
    // multi-byte UTF-8 sequence, but a plain quote follows it.
    const Case cases[] = {
        { "cut short", whole.substring (0, whole.length() / 2).toStdString(), "could not be read: not XML" },
        { "not XML", "radio radio", "could not be read: not XML" },
        { "not UTF-8", "<TarnWickHubSession name=\"caf\xe9\"/>", "could not be read: not UTF-8" },
        { "another document", "<TarnWickHubPlaylist version=\"1\"/>", "is not a session (its root element is TarnWickHubPlaylist)" },
    };
    for (const auto route : { Route::lastSession, Route::recentItem, Route::loadDialog })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what + juce::String (" by route ") + juce::String (static_cast<int> (route)));
            // Differs from the 0.25 in the session text, so a gain taken from the file would show.
            engine().masterGain = 0.75f;
            // The last-session route is handed no path, so the bad bytes must go where it looks by
            // itself.
            const auto file = route == Route::lastSession ? getLastSessionFile() : getSessionsFolder().getChildFile ("bad.twh");
            ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
            // Notices of the previous pass are closed, or the count of one below would include
            // them.
            for (const auto& told : main->core.notices.current())
                main->core.notices.close (told.number);

            if (route == Route::lastSession)
            {
                main->menus.session.handleSessionMenuResult (4, {});
            }
            else if (route == Route::recentItem)
            {
                // Recent items count from 100, so 100 is the first path in the list.
                main->menus.session.handleSessionMenuResult (100, juce::StringArray (file.getFullPathName()));
            }
            else
            {
                main->menus.session.handleSessionMenuResult (2, {});
                ASSERT_TRUE (dialogs->openChooserOpen());
                dialogs->chooseToOpen ({ file });
            }
            waitForSessionWrites();

            EXPECT_FLOAT_EQ (engine().masterGain.load(), 0.75f);
            const auto told = main->core.notices.current();
            ASSERT_EQ (told.size(), 1u);
            EXPECT_EQ (told[0].title, "Session not loaded");
            EXPECT_EQ (told[0].detail, "\"" + file.getFileName() + "\" in " + file.getParentDirectory().getFullPathName() + " "
                                           + c.why + ". Nothing was changed.");
        }
    }
}

// A recent session whose file went after the menu was built is told too; a
// session that reads is not.
TEST_F (MainSessionsTold, ARecentSessionGoneMeanwhileIsToldAndAGoodOneIsNot)
{
    const auto gone = getSessionsFolder().getChildFile ("gone.twh");
    main->menus.session.handleSessionMenuResult (100, juce::StringArray (gone.getFullPathName()));
    waitForSessionWrites();
    auto told = main->core.notices.current();
    ASSERT_EQ (told.size(), 1u);
    EXPECT_EQ (told[0].title, "Session not loaded");
    EXPECT_TRUE (told[0].detail.contains ("\"gone.twh\"") && told[0].detail.contains ("is not there")) << told[0].detail;
    // Closed here so that the empty check at the end speaks for the good session alone.
    main->core.notices.close (told[0].number);

    const auto good = test::writeHomeText ("good.twh", test::sessionText ("<Master gain=\"0.25\"/>"));
    main->menus.session.handleSessionMenuResult (100, juce::StringArray (good.getFullPathName()));
    waitForSessionWrites();
    // Shows that the load really ran; without it, having no notice would prove little.
    EXPECT_FLOAT_EQ (engine().masterGain.load(), 0.25f);
    EXPECT_TRUE (main->core.notices.current().empty());
}
