// Every file of the program that names files by path (the recent-session list,
// the sample-pad file) carries every name, whatever bytes it holds, and reads
// it back as the same bytes; plain names are written as they always were.

#include "app/RecentSessions.h"
#include "controls/SamplePadsFile.h"
#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "platform/ByteNames.h"
#include "platform/PathBytes.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace
{
// The table's names with another ending: "caf\xe9.wav" becomes "caf\xe9.twh".
std::string withEnding (const std::string& name, const std::string& ending)
{
    return name.substr (0, name.size() - 4) + ending;
}
}   // namespace

TEST (StoredPaths, TheRecentListCarriesEverySessionName)
{
    const auto folder = getSessionsFolder();
    const auto names = test::byteNames();
    for (int i = 0; i < static_cast<int> (names.size()); ++i)
    {
        const auto& name = names[static_cast<size_t> (i)];
        SCOPED_TRACE (name.what);
        const auto path = test::pathIn (folder, withEnding (name.bytes, ".twh"));
        ASSERT_TRUE (test::writeByteNamedFile (path, juce::MemoryBlock ("<TarnWickHubSession/>", 21)));
        addRecentSession (fileAtPath (path));
        const auto recent = getRecentSessions();
        ASSERT_FALSE (recent.isEmpty());
        EXPECT_EQ (test::shownBytes (recent[0]), test::shownBytes (path));
        EXPECT_EQ (recent.size(), juce::jmin (maxRecentSessions, i + 1)) << "one line each";
        EXPECT_TRUE (isPlainText (recentSessionLabel (path)));
    }
    // The list itself: one line of text a session.
    juce::StringArray lines;
    lines.addLines (getRecentSessionsFile().loadFileAsString());
    EXPECT_EQ (lines.size(), maxRecentSessions);
    for (const auto& line : lines)
        EXPECT_TRUE (isPlainText (line)) << test::shownBytes (line);
}

TEST (StoredPaths, ThePadFileCarriesEveryName)
{
    const auto padsFile = test::homeFile ("sample_pads.xml");
    juce::MemoryBlock sound;
    ASSERT_TRUE (test::writePadFile ("sound.wav", test::levels ({ 0.5f }, 480)).loadFileAsData (sound));
    const auto names = test::byteNames();
    for (size_t first = 0; first < names.size(); first += SamplePadBank::numPads)
    {
        SamplePadBank saved;
        std::vector<juce::String> paths;
        for (size_t i = first; i < names.size() && i < first + SamplePadBank::numPads; ++i)
        {
            paths.push_back (test::pathIn (test::homeFile (""), names[i].bytes));
            ASSERT_TRUE (test::writeByteNamedFile (paths.back(), sound)) << names[i].what;
            ASSERT_TRUE (saved.loadPad (static_cast<int> (i - first), fileAtPath (paths.back()))) << names[i].what;
        }
        ASSERT_TRUE (writeSamplePadsFile (saved, padsFile));
        const auto files = findSamplePadFiles (padsFile);
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ (test::shownBytes (files[i].getFullPathName()), test::shownBytes (paths[i])) << names[first + i].what;
    }
}
