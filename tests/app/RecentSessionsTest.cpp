// The recent-session list: what a hand-edited or hostile list yields, how saves
// move entries, and the folders the session commands use.

#include "platform/Notices.h"
#include "app/RecentSessions.h"
#include "app/SessionTestSupport.h"

#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::File session (const juce::String& name)
{
    const auto file = getSessionsFolder().getChildFile (name);
    file.replaceWithText ("<TarnWickHubSession/>");
    return file;
}

void writeList (const juce::String& text)
{
    getDocumentsFolder().createDirectory();
    getRecentSessionsFile().replaceWithText (text, false, false, nullptr);
}

void writeListBytes (const juce::MemoryBlock& bytes)
{
    getDocumentsFolder().createDirectory();
    getRecentSessionsFile().replaceWithData (bytes.getData(), bytes.getSize());
}

juce::StringArray names (const juce::StringArray& paths)
{
    juce::StringArray out;
    for (const auto& path : paths)
        out.add (recentSessionLabel (path));
    return out;
}
}   // namespace

// Lines that count: absolute paths of existing regular files, each once, in file
// order, at most eight; everything else is passed over.
TEST (RecentSessions, HandEditedListGivesEachExistingSessionOnce)
{
    const auto a = session ("A.twh"), b = session ("b.set.twh"), folder = getSessionsFolder().getChildFile ("dir.twh");
    ASSERT_TRUE (folder.createDirectory());
    const auto pipe = getSessionsFolder().getChildFile ("pipe.twh");
    ASSERT_EQ (0, ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600));
    writeList (a.getFullPathName() + "\r\n\r\n" + b.getFullPathName() + "\n" + a.getFullPathName() + "\r"
               + "A.twh\n" + "C:\\Sessions\\A.twh\n" + getSessionsFolder().getChildFile ("gone.twh").getFullPathName()
               + "\n" + folder.getFullPathName() + "\n" + pipe.getFullPathName() + "\n   \n");

    EXPECT_EQ (juce::StringArray (a.getFullPathName(), b.getFullPathName()), getRecentSessions());
    EXPECT_EQ (juce::StringArray ({ "A", "b.set" }), names (getRecentSessions()));
}

// Ten thousand lines of sessions give the first eight; a list past 64 KiB, an
// empty one and a folder in the list's place give none.
TEST (RecentSessions, LongOrHostileListsAreBounded)
{
    juce::StringArray paths;
    for (int i = 0; i < 12; ++i)
        paths.add (session ("s" + juce::String (i) + ".twh").getFullPathName());

    juce::StringArray lines;
    for (int i = 0; i < 10000; ++i)
        lines.add (paths[i % 12]);
    writeList (lines.joinIntoString ("\n").substring (0, 60000));
    EXPECT_EQ (maxRecentSessions, getRecentSessions().size());
    EXPECT_EQ (paths[0], getRecentSessions()[0]);

    writeList (lines.joinIntoString ("\n"));
    EXPECT_TRUE (getRecentSessions().isEmpty());
    writeList ("");
    EXPECT_TRUE (getRecentSessions().isEmpty());
    getRecentSessionsFile().deleteFile();
    ASSERT_TRUE (getRecentSessionsFile().createDirectory());
    EXPECT_TRUE (getRecentSessions().isEmpty());
}

// The same session saved twice stays on top once; a ninth pushes the oldest
// out; the file is CR LF separated with nothing after the last path.
TEST (RecentSessions, AddingKeepsNewestFirstAndAtMostEight)
{
    juce::StringArray paths;
    for (int i = 0; i < 9; ++i)
        paths.add (session ("set " + juce::String (i) + ".twh").getFullPathName());

    addRecentSession (juce::File (paths[0]));
    addRecentSession (juce::File (paths[1]));
    addRecentSession (juce::File (paths[0]));
    EXPECT_EQ (juce::StringArray (paths[0], paths[1]), getRecentSessions());
    EXPECT_EQ (paths[0] + "\r\n" + paths[1], getRecentSessionsFile().loadFileAsString());

    for (int i = 1; i < 9; ++i)
        addRecentSession (juce::File (paths[i]));
    const auto recent = getRecentSessions();
    ASSERT_EQ (maxRecentSessions, recent.size());
    EXPECT_EQ (paths[8], recent[0]);
    EXPECT_FALSE (recent.contains (paths[0]));
}

// The folders: Sessions is made on asking, the last session's folder too.
TEST (RecentSessions, FoldersAreMadeWhenAskedFor)
{
    EXPECT_TRUE (getSessionsFolder().isDirectory());
    EXPECT_EQ (getDocumentsFolder().getChildFile ("Sessions"), getSessionsFolder());
    EXPECT_EQ (getDocumentsFolder().getChildFile ("last_session.twh"), getLastSessionFile());
    EXPECT_FALSE (getLastSessionFile().exists());
}

// The list is written like every file of the program: a list kept in another
// folder and linked into place stays a link and gets the new list, nothing is
// left beside it, and a list the reader refuses (over 64 KiB) is moved aside
// whole, told once, before the next save writes a new one.
TEST (RecentSessions, TheListIsReplacedSafelyAndARefusedOneIsKeptAside)
{
    const auto a = session ("a.twh"), b = session ("b.twh");
    const auto dotfiles = getDocumentsFolder().getSiblingFile ("dotfiles");
    ASSERT_TRUE (dotfiles.createDirectory());
    const auto real = dotfiles.getChildFile ("recent.txt");
    ASSERT_TRUE (real.replaceWithText (a.getFullPathName()));
    ASSERT_EQ (0, ::symlink (real.getFullPathName().toRawUTF8(), getRecentSessionsFile().getFullPathName().toRawUTF8()));

    addRecentSession (b);
    EXPECT_TRUE (getRecentSessionsFile().isSymbolicLink());
    EXPECT_EQ (b.getFullPathName() + "\r\n" + a.getFullPathName(), real.loadFileAsString());
    EXPECT_EQ (getDocumentsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);   // Sessions, the link

    getRecentSessionsFile().deleteFile();
    const auto tooLarge = juce::String::repeatedString (a.getFullPathName() + "\n", 4000);
    writeList (tooLarge);
    testing::internal::CaptureStderr();
    addRecentSession (b);
    const auto told = juce::String (testing::internal::GetCapturedStderr());
    const auto kept = getDocumentsFolder().findChildFiles (juce::File::findFiles, false, "recent_sessions.txt.refused-*");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (kept[0].loadFileAsString(), tooLarge);
    EXPECT_TRUE (told.contains ("recent-session list \"" + getRecentSessionsFile().getFullPathName()
                                + "\" not used (too large); kept as \"" + kept[0].getFileName() + "\""))
        << told;
    addRecentSession (a);
    EXPECT_EQ (juce::StringArray (a.getFullPathName(), b.getFullPathName()), getRecentSessions());
    EXPECT_EQ (kept[0].loadFileAsString(), tooLarge);
}

// A list damaged on disk (random bytes, a cut multi-byte character, a NUL in a
// path, a binary file saved over it) is not what the program writes: it gives
// no sessions, is moved aside byte for byte and the performer is told in the
// window and on standard error; the next save starts a new list beside it.
TEST (RecentSessions, ADamagedListIsKeptAsideByteForByteAndTold)
{
    const auto a = session ("a.twh"), b = session ("b.twh");
    juce::MemoryBlock random (500);
    juce::Random noise (106);
    noise.fillBitsRandomly (random.getData(), random.getSize());
    const auto path = a.getFullPathName();
    const auto bytesOf = [] (const juce::String& text) { return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()); };
    auto withNul = bytesOf (path + "\r\n" + path);
    static_cast<char*> (withNul.getData())[3] = 0;
    auto cutCharacter = bytesOf (path + "\r\n/Sessions/caf\xc3\xa9.twh");
    cutCharacter.setSize (cutCharacter.getSize() - 5);
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        const char* reason;
    };
    const Case cases[] = {
        { "500 random bytes", random, "not UTF-8" },
        { "a multi-byte character cut short", cutCharacter, "not UTF-8" },
        { "a NUL inside a path", withNul, "not a list of paths" },
        { "an escape sequence on a line", bytesOf (path + "\x1b[2J"), "not a list of paths" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const auto& old : getDocumentsFolder().findChildFiles (juce::File::findFiles, false, "recent_sessions.txt*"))
            old.deleteFile();
        writeListBytes (c.bytes);
        Notices notices;
        const ProgramNotices program (notices);
        testing::internal::CaptureStderr();
        EXPECT_TRUE (getRecentSessions().isEmpty());
        const auto told = juce::String (testing::internal::GetCapturedStderr());

        const auto kept = getDocumentsFolder().findChildFiles (juce::File::findFiles, false, "recent_sessions.txt.refused-*");
        ASSERT_EQ (kept.size(), 1);
        juce::MemoryBlock keptBytes;
        ASSERT_TRUE (kept[0].loadFileAsData (keptBytes));
        EXPECT_EQ (keptBytes, c.bytes);
        EXPECT_FALSE (getRecentSessionsFile().exists());
        const auto reason = juce::String (" not used (") + c.reason + "); kept as \"" + kept[0].getFileName() + "\"";
        EXPECT_TRUE (told.contains ("recent-session list \"" + getRecentSessionsFile().getFullPathName() + "\"" + reason)) << told;
        const auto shown = notices.current();   // after what earlier cases of the process told
        ASSERT_FALSE (shown.empty());
        EXPECT_EQ (shown.back().title, "Recent-session list not used");
        EXPECT_TRUE (shown.back().detail.contains (kept[0].getFileName())) << shown.back().detail;

        addRecentSession (b);
        EXPECT_EQ (juce::StringArray (b.getFullPathName()), getRecentSessions());
        juce::MemoryBlock keptLater;
        ASSERT_TRUE (kept[0].loadFileAsData (keptLater));
        EXPECT_EQ (keptLater, c.bytes);
    }
}
