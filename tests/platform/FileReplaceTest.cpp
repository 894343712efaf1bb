// Replacing a user's file: the new content arrives whole, and whatever fails on
// the way, the old file stays byte for byte and no temporary is left behind; a
// link stays a link.

#include "platform/FileReplace.h"
#include "app/StaleTemporaries.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include "support/FilePermissions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::File homeFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::XmlElement newDocument()
{
    juce::XmlElement root ("TarnWickHubSamplePads");
    root.createNewChildElement ("Pad")->setAttribute ("index", 2);
    return root;
}

juce::File temporaryOf (const juce::File& target)
{
    return target.getSiblingFile (target.getFileName() + ".tmp");
}

bool failingRename (const juce::File&, const juce::File&)
{
    return false;
}
}   // namespace

// From no folder at all, an old file, or an old file with a stale temporary
// left by an interrupted save: the new document lands whole, in the framework's
// default text format, and no temporary stays.
TEST (FileReplace, NewDocumentReplacesTheTargetWholeAndNoTemporaryStays)
{
    struct Case
    {
        const char* what;
        bool oldFile, staleTemporary;
    };
    for (const auto c : { Case { "no folder yet", false, false }, Case { "old file", true, false },
                          Case { "old file and stale temporary", true, true } })
    {
        SCOPED_TRACE (c.what);
        const auto target = homeFolder().getChildFile (juce::String ("Tarn Wick ") + c.what).getChildFile ("pads.xml");
        if (c.oldFile)
        {
            target.getParentDirectory().createDirectory();
            target.replaceWithText ("<Old/>");
        }
        if (c.staleTemporary)
            temporaryOf (target).replaceWithText (juce::String::repeatedString ("stale ", 10000));

        ASSERT_TRUE (replaceFileWithXml (target, newDocument()));
        const auto text = target.loadFileAsString();
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
        EXPECT_TRUE (text.contains ("<Pad index=\"2\"/>")) << text;
        EXPECT_FALSE (temporaryOf (target).exists());
        EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

// A rename that fails and a folder that cannot be written both end with the old
// file exactly as it was and nothing beside it.
TEST (FileReplace, FailedReplacementKeepsTheOldFileByteForByte)
{
    const auto oldBytes = juce::String ("<TarnWickHubSamplePads>\r\n  <Pad index=\"5\" path=\"/old.wav\"/>\r\n")
                          + "</TarnWickHubSamplePads>\r\n";
    struct Case
    {
        const char* what;
        bool readOnlyFolder;
        RenameFunction rename;
    };
    for (const auto c : { Case { "rename fails", false, failingRename }, Case { "read-only folder", true, renameOver } })
    {
        SCOPED_TRACE (c.what);
        const auto folder = homeFolder().getChildFile (c.what);
        const auto target = folder.getChildFile ("pads.xml");
        folder.createDirectory();
        ASSERT_TRUE (target.replaceWithText (oldBytes));

        bool replaced = true;
        {
            std::optional<test::ReadOnlyFolder> lock;
            if (c.readOnlyFolder)
                lock.emplace (folder);
            test::runObeyingFilePermissions ([&] {
                if (c.readOnlyFolder)
                {
                    EXPECT_FALSE (folder.getChildFile ("probe").create().wasOk()) << "the folder must really be read-only";
                }
                replaced = replaceFileWithXml (target, newDocument(), c.rename);
            });
        }
        EXPECT_FALSE (replaced);
        EXPECT_EQ (target.loadFileAsString(), oldBytes);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

namespace
{
juce::String linkTextOf (const juce::File& link)
{
    char text[4096];
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    return length > 0 ? juce::String::fromUTF8 (text, static_cast<int> (length)) : juce::String();
}

bool foldersHaveUnnamedFiles (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close (fd);
    return true;
}
}   // namespace

// Dotfiles kept in one folder and linked into place: a save replaces the file the
// link points to, through a chain of links too, and the link stays a link; a
// link whose file is not there yet (a fresh dotfiles folder) stays a link and
// its file is made.
TEST (FileReplace, ALinkedTargetStaysALinkAndItsFileIsReplaced)
{
    const auto dotfiles = homeFolder().getChildFile ("dotfiles");
    const auto folder = homeFolder().getChildFile ("Tarn Wick");
    ASSERT_TRUE (dotfiles.createDirectory());
    ASSERT_TRUE (folder.createDirectory());
    const auto kept = dotfiles.getChildFile ("pads.xml");
    ASSERT_TRUE (kept.replaceWithText ("<Old/>"));
    const auto hop = dotfiles.getChildFile ("hop.xml");
    ASSERT_EQ (::symlink ("pads.xml", hop.getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        const char* what;
        juce::String pointsAt;
        juce::File written;
    };
    for (const auto& c : { Case { "absolute link", kept.getFullPathName(), kept },
                           Case { "relative link", "../dotfiles/pads.xml", kept },
                           Case { "chain of two links", hop.getFullPathName(), kept },
                           Case { "dangling link", dotfiles.getChildFile ("new.xml").getFullPathName(),
                                  dotfiles.getChildFile ("new.xml") } })
    {
        SCOPED_TRACE (c.what);
        const auto link = folder.getChildFile ("pads.xml");
        link.deleteFile();
        dotfiles.getChildFile ("new.xml").deleteFile();
        ASSERT_EQ (::symlink (c.pointsAt.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
        ASSERT_TRUE (kept.replaceWithText ("<Old/>"));

        ASSERT_TRUE (replaceFileWithXml (link, newDocument()));
        EXPECT_TRUE (link.isSymbolicLink());
        EXPECT_EQ (linkTextOf (link), c.pointsAt);
        EXPECT_TRUE (c.written.loadFileAsString().contains ("<Pad index=\"2\"/>"));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        EXPECT_EQ (dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   c.written == dotfiles.getChildFile ("new.xml") ? 3 : 2);
    }
}

// What a save refuses, the file left byte for byte and nothing beside it, each
// with its reason in words that follow the file's name: a file made read-only
// (though renaming over it would work), a link into a folder that is not there
// (the link stays, nothing is made), a link that loops or points at a device or
// a folder (never written through, never replaced by a file), a folder or a
// pipe in the file's place, and a rename that fails.
TEST (FileReplace, RefusedSavesLeaveTheFileAndSayWhy)
{
    const auto folder = homeFolder().getChildFile ("refused");
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("settings.xml");
    const auto elsewhere = homeFolder().getChildFile ("gone").getChildFile ("settings.xml");
    const juce::String oldBytes ("<Old/>");

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        RenameFunction rename;
        bool obeyPermissions;
        juce::String reason;
    };
    const Case cases[] = {
        { "read-only file", [&] { ::chmod (target.getFullPathName().toRawUTF8(), 0444); }, renameOver, false,
          "is write-protected" },
        { "link to a read-only file",
          [&] {
              const auto kept = homeFolder().getChildFile ("kept.xml");
              kept.replaceWithText (oldBytes);
              ::chmod (kept.getFullPathName().toRawUTF8(), 0444);
              target.deleteFile();
              ::symlink (kept.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8());
          },
          renameOver, true, "is write-protected" },
        { "dangling link into a missing folder",
          [&] {
              target.deleteFile();
              ::symlink (elsewhere.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8());
          },
          renameOver, false, "is a link to \"" + elsewhere.getFullPathName() + "\", whose folder is missing" },
        { "folder in its place", [&] { target.deleteFile(); target.createDirectory(); }, renameOver, false,
          "has a folder in its place" },
        { "link that loops",
          [&] {
              target.deleteFile();
              ::symlink ("settings.xml", target.getFullPathName().toRawUTF8());
          },
          renameOver, false, "is a link that loops back on itself" },
        { "link to a device",
          [&] {
              target.deleteFile();
              ::symlink ("/dev/null", target.getFullPathName().toRawUTF8());
          },
          renameOver, false, "is a link to \"/dev/null\", which is not a regular file" },
        { "link to a folder",
          [&] {
              target.deleteFile();
              ::symlink (homeFolder().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8());
          },
          renameOver, false, "has a folder in its place" },
        { "pipe in its place", [&] { target.deleteFile(); ::mkfifo (target.getFullPathName().toRawUTF8(), 0644); },
          renameOver, false, "is not a regular file" },
        { "rename fails", [] {}, failingRename, false, "could not be put in place" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        target.deleteRecursively();
        ASSERT_TRUE (target.replaceWithText (oldBytes));
        c.prepare();
        const auto linkText = linkTextOf (target);

        Replaced replaced { true, {} };
        if (c.obeyPermissions)
            test::runObeyingFilePermissions ([&] { replaced = replaceFileWithXml (target, newDocument(), c.rename); });
        else
            replaced = replaceFileWithXml (target, newDocument(), c.rename);
        EXPECT_FALSE (replaced);
        EXPECT_EQ (replaced.failure, c.reason);
        if (target.isDirectory() && ! target.isSymbolicLink())
        {
            EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
        else
        {
            EXPECT_EQ (linkTextOf (target), linkText);
            EXPECT_FALSE (elsewhere.getParentDirectory().exists());
            EXPECT_EQ (isRegularFile (target.getFullPathName()) ? target.loadFileAsString() : oldBytes, oldBytes);
        }
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        ::chmod (target.getFullPathName().toRawUTF8(), 0644);
    }
}

// A process killed while it writes must leave nothing beside the target: the
// content has no name until the instant of the rename. Two files that belong
// together are both written before either is replaced, so a failure on the
// second leaves the first as it was.
TEST (FileReplace, PreparedContentHasNoNameUntilItsRenameAndDiesWithoutATrace)
{
    const auto folder = homeFolder().getChildFile ("pair");
    ASSERT_TRUE (folder.createDirectory());
    const auto first = folder.getChildFile ("set.twh"), second = folder.getChildFile ("set_midi.xml");
    ASSERT_TRUE (first.replaceWithText ("old set"));
    ASSERT_TRUE (second.replaceWithText ("old mappings"));
    const auto unnamed = foldersHaveUnnamedFiles (folder);

    {
        PreparedReplace set (first, "new set");
        ASSERT_TRUE (set.isReady());
        if (unnamed)
        {
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
        }
        ASSERT_TRUE (second.deleteFile() && second.createDirectory());   // the second cannot be replaced
        PreparedReplace mappings (second, "new mappings");
        EXPECT_FALSE (mappings.isReady());
        EXPECT_FALSE (mappings.commit());
    }   // neither committed
    EXPECT_EQ (first.loadFileAsString(), "old set");
    EXPECT_TRUE (second.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);

    PreparedReplace set (first, "new set");
    ASSERT_TRUE (set.commit());
    EXPECT_FALSE (set.commit());   // once only
    EXPECT_EQ (first.loadFileAsString(), "new set");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

namespace
{
// What the other copy of the program does in the instant between this one
// naming its new content and renaming it.
std::function<void()> meanwhile;

bool renameAfterTheOther (const juce::File& from, const juce::File& to)
{
    meanwhile();
    return renameOver (from, to);
}
}   // namespace

// Two copies of the program saving one file at once (both quitting): each
// names its content with a name of its own, so neither takes the other's
// away. Both saves are whole, the later rename wins and nothing stays beside
// the file. A rename whose content was taken away says so, not that the
// folder is missing.
TEST (FileReplace, TwoWritersOfOneFileBothSaveWhole)
{
    const auto folder = homeFolder().getChildFile ("both");
    const auto target = folder.getChildFile ("settings.xml");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (target.replaceWithText ("<Old/>"));

    Replaced other;
    meanwhile = [&] { other = replaceFileWithText (target, "<Other/>"); };
    const auto own = replaceFileWithText (target, "<Own/>", renameAfterTheOther);
    EXPECT_TRUE (other) << other.failure;
    EXPECT_TRUE (own) << own.failure;
    EXPECT_EQ (target.loadFileAsString(), "<Own/>");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    meanwhile = [&] {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.tmp"))
            entry.getFile().deleteFile();
    };
    const auto taken = replaceFileWithText (target, "<Lost/>", renameAfterTheOther);
    EXPECT_FALSE (taken);
    EXPECT_EQ (taken.failure, "could not be put in place: its new copy was removed meanwhile");
    EXPECT_EQ (target.loadFileAsString(), "<Own/>");
}

// A private file stays private when it is replaced.
TEST (FileReplace, TheReplacedFileKeepsItsPermissions)
{
    const auto target = homeFolder().getChildFile ("private.xml");
    ASSERT_TRUE (target.replaceWithText ("<Old/>"));
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (replaceFileWithXml (target, newDocument()));
    struct stat info
    {
    };
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

// A save killed between naming its content and the rename leaves
// "<name>.<process>-<count>.tmp" (earlier versions: target + ".tmp"), and the
// recent list's earlier writer left hidden ".recent_sessions_temp<hex>.txt"
// files: at start those of the program's own files go, through a settings link
// too, and nothing else does: not the files themselves, a kept refused copy, a
// user's file of a like name, a link or a folder of the temporary's name, the
// content of a writer still running, or anything in the performer's session
// folder.
TEST (FileReplace, AtStartOnlyTheProgramsOwnStaleTemporariesGo)
{
    const auto appData = getAppDataFolder(), documents = getDocumentsFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto dotfiles = home.getChildFile ("dotfiles");
    for (const auto& folder : { appData, documents, dotfiles, documents.getChildFile ("Sessions") })
        ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (dotfiles.getChildFile ("midi_mappings.xml").replaceWithText ("<Mine/>"));
    ASSERT_EQ (::symlink (dotfiles.getChildFile ("midi_mappings.xml").getFullPathName().toRawUTF8(),
                          appData.getChildFile ("midi_mappings.xml").getFullPathName().toRawUTF8()),
               0);
    const auto usersFile = home.getChildFile ("letter.txt");
    ASSERT_TRUE (usersFile.replaceWithText ("dear"));

    // A process that has ended, and one that runs (this test's parent).
    const auto ended = ::fork();
    if (ended == 0)
        ::_exit (0);
    ASSERT_GT (ended, 0);
    ASSERT_EQ (::waitpid (ended, nullptr, 0), ended);
    const auto running = juce::String (::getppid());

    const juce::Array<juce::File> stale {
        appData.getChildFile ("settings.xml.tmp"),
        appData.getChildFile ("settings.xml." + juce::String (ended) + "-3.tmp"),
        documents.getChildFile ("recent_sessions.txt." + juce::String (ended) + "-12.tmp"),
        dotfiles.getChildFile ("midi_mappings.xml.tmp"),   // the link's file's
        documents.getChildFile (".recent_sessions_temp1a2b3c4d.txt"),
        documents.getChildFile ("last_session.twh.tmp"),
        documents.getChildFile ("last_session_midi.xml.tmp")
    };
    const juce::Array<juce::File> kept {
        appData.getChildFile ("settings.xml"),
        appData.getChildFile ("settings.xml.refused-2026-12-15_21-00-00"),
        appData.getChildFile ("settings.xml.tmp.bak"),
        appData.getChildFile ("notes.tmp"),
        appData.getChildFile ("settings.xml." + running + "-1.tmp"),   // its writer may be about to rename it
        appData.getChildFile ("settings.xml.12x-1.tmp"),
        appData.getChildFile ("settings.xml." + juce::String (ended) + ".tmp"),
        appData.getChildFile ("stations.xml.tmp"),   // read only, never saved
        documents.getChildFile ("recent_sessions.txt"),
        documents.getChildFile (".recent_sessions_temp1a2b3c4dx.txt"),   // not hex digits
        documents.getChildFile (".recent_sessions_temp123456789.txt"),   // more than eight
        documents.getChildFile ("Sessions").getChildFile ("gig.twh.tmp"),
        documents.getChildFile ("Sessions").getChildFile ("gig_midi.xml.tmp"),
        dotfiles.getChildFile ("midi_mappings.xml"),
    };
    for (const auto& file : stale)
        ASSERT_TRUE (file.replaceWithText ("half a save"));
    for (const auto& file : kept)
        ASSERT_TRUE (file.exists() || file.replaceWithText ("the performer's"));
    // A link and a folder of a temporary's name are not the program's.
    ASSERT_TRUE (documents.getChildFile ("recent_sessions.txt.tmp").createDirectory());
    ASSERT_EQ (::symlink (usersFile.getFullPathName().toRawUTF8(),
                          appData.getChildFile ("sample_pads.xml.tmp").getFullPathName().toRawUTF8()),
               0);

    EXPECT_EQ (removeOwnStaleTemporaries(), stale.size());
    for (const auto& file : stale)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE (appData.getChildFile ("sample_pads.xml.tmp").isSymbolicLink());
    EXPECT_TRUE (documents.getChildFile ("recent_sessions.txt.tmp").isDirectory());
    EXPECT_TRUE (appData.getChildFile ("midi_mappings.xml").isSymbolicLink());
    EXPECT_EQ (dotfiles.getChildFile ("midi_mappings.xml").loadFileAsString(), "<Mine/>");
    EXPECT_EQ (usersFile.loadFileAsString(), "dear");
    EXPECT_EQ (removeOwnStaleTemporaries(), 0);
}
