// What the performer is told without a window: notices posted from any thread
// are collected in order, an equal one is not repeated while it shows, the
// newest are kept, the window hears of changes only through the message loop,
// and what is told before the core exists reaches it. Then the failures that
// used to reach standard error alone: refused files with where their copy was
// kept, and settings that could not be written.

#include "app/HubCore.h"
#include "platform/Notices.h"
#include "controls/SamplePadsFile.h"
#include "app/SettingsFile.h"
#include "app/StationsFile.h"

#include "support/FilePermissions.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
std::vector<juce::String> titlesOf (const Notices& notices)
{
    std::vector<juce::String> titles;
    for (const auto& notice : notices.current())
        titles.push_back (notice.title);
    return titles;
}

// Notices of their own, made the program's for the test.
struct Registered
{
    Notices notices;
    ProgramNotices registration { notices };
};
}   // namespace

// Four threads posting at once lose nothing: every notice is there once, each
// with its own number, and the window is told later, on the message thread,
// once for the lot rather than inside any post.
TEST (Notices, PostsFromManyThreadsAreAllKeptAndToldLater)
{
    Notices notices;
    int changes = 0;
    notices.onChanged = [&] {
        EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
        ++changes;
    };
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back ([&notices, t] { notices.post ("thread " + juce::String (t), "its one notice"); });
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ (changes, 0);

    const auto shown = notices.current();
    ASSERT_EQ (shown.size(), 4u);
    std::set<int> numbers;
    std::set<juce::String> titles;
    for (const auto& notice : shown)
    {
        numbers.insert (notice.number);
        titles.insert (notice.title);
    }
    EXPECT_EQ (numbers.size(), 4u);
    EXPECT_EQ (titles, (std::set<juce::String> { "thread 0", "thread 1", "thread 2", "thread 3" }));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return changes > 0; }));
    EXPECT_EQ (changes, 1);
}

// A failure that repeats (a theme clicked again and again with an unwritable
// settings file) shows once until the performer closes it; then it is told
// again. Past the most kept, the oldest notices make room; closing one that is
// gone changes nothing.
TEST (Notices, AnEqualNoticeShowsOnceAndTheNewestAreKept)
{
    Notices notices;
    for (int i = 0; i < 3; ++i)
        notices.post ("Settings not saved", "\"settings.xml\" is write-protected");
    ASSERT_EQ (notices.current().size(), 1u);
    notices.post ("Settings not saved", "\"settings.xml\" could not be written: the disk is full");
    EXPECT_EQ (notices.current().size(), 2u);

    const auto first = notices.current()[0].number;
    notices.close (first);
    notices.close (first);
    notices.post ("Settings not saved", "\"settings.xml\" is write-protected");
    EXPECT_EQ (titlesOf (notices).size(), 2u);
    EXPECT_GT (notices.current().back().number, first);

    for (int i = 0; i < static_cast<int> (Notices::mostShown) + 2; ++i)
        notices.post ("notice " + juce::String (i), {});
    const auto titles = titlesOf (notices);
    ASSERT_EQ (titles.size(), Notices::mostShown);
    EXPECT_EQ (titles.front(), "notice 2");
    EXPECT_EQ (titles.back(), "notice " + juce::String (static_cast<int> (Notices::mostShown) + 1));
}

// The stations file is read and stale temporaries are removed before the core
// exists: what they tell waits, and reaches the core's notices when it is
// built. The newest core registered is the program's; once it goes, the
// program's notices are the earlier one's again. Standard error hears it all.
TEST (Notices, WhatIsToldBeforeTheCoreReachesIt)
{
    {
        Registered drain;
    }   // what earlier tests of this process told goes there
    const auto stations = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("stations.xml");
    ASSERT_TRUE (stations.replaceWithText ("<TarnWickHubStations><Station number=\"2\" stream=\"ftp://x\"/></TarnWickHubStations>"));
    testing::internal::CaptureStderr();
    const auto table = loadStations (stations);
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    EXPECT_TRUE (told.contains ("stations file \"" + stations.getFullPathName() + "\": station 2's stream address")) << told;

    HubCore core;
    const auto early = core.notices.current();
    ASSERT_EQ (early.size(), 1u);
    EXPECT_EQ (early[0].title, "Stations file not fully used");
    EXPECT_TRUE (early[0].detail.contains ("station 2's stream address is not an http:// or https:// address"))
        << early[0].detail;

    {
        Registered newer;
        tellPerformer ("Told", "to the newer");
        EXPECT_EQ (titlesOf (newer.notices), std::vector<juce::String> { "Told" });
    }
    tellPerformer ("Told", "to the core");
    EXPECT_EQ (titlesOf (core.notices), (std::vector<juce::String> { "Stations file not fully used", "Told" }));
}

// A refused settings, pad, mapping or recent-list file is told in the window
// with where its copy was kept; a file left where it is says so.
TEST (Notices, ARefusedFileIsToldWithWhereItsCopyWasKept)
{
    Registered program;
    const auto settings = SettingsFile::location();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText ("<NotSettings/>"));
    testing::internal::CaptureStderr();
    EXPECT_EQ (SettingsFile::read(), nullptr);
    testing::internal::GetCapturedStderr();

    const auto shown = program.notices.current();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Settings file not used");
    const auto kept = settings.getParentDirectory().findChildFiles (juce::File::findFiles, false, "settings.xml.refused-*");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (shown[0].detail, "\"settings.xml\" in " + settings.getParentDirectory().getFullPathName()
                                    + ": its root element is not TarnWickHubSettings. Kept beside it as \""
                                    + kept[0].getFileName() + "\"; the defaults are used.");
}

// Every settings writer's choice is lost at the next start when the file cannot
// be written: the first failure is told with the file and why, and the same
// failure again adds nothing while it shows. The pad file likewise.
TEST (Notices, UnwritableSettingsAndPadFilesAreTold)
{
    Registered program;
    const auto settings = SettingsFile::location();
    ASSERT_TRUE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("uiTheme", "Carbon"); }));
    ASSERT_EQ (::chmod (settings.getFullPathName().toRawUTF8(), 0444), 0);
    for (int click = 0; click < 3; ++click)
        EXPECT_FALSE (SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("uiTheme", "Black"); }));
    EXPECT_TRUE (settings.loadFileAsString().contains ("Carbon"));
    auto shown = program.notices.current();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Settings not saved");
    EXPECT_EQ (shown[0].detail, "\"settings.xml\" in " + settings.getParentDirectory().getFullPathName()
                                    + " is write-protected. Any file that was there is unchanged.");

    const auto pads = getSamplePadsFile();
    ASSERT_TRUE (pads.createDirectory());
    SamplePadBank bank;
    EXPECT_FALSE (writeSamplePadsFile (bank, pads));
    shown = program.notices.current();
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[1].title, "Sample pads not saved");
    EXPECT_TRUE (shown[1].detail.contains ("has a folder in its place")) << shown[1].detail;
}
