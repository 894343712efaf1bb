// A playlist file names its tracks whatever bytes their names hold: each reads
// back as the same file, there and not missing; a stored path that cannot be
// read leaves out its one track, never the list.

#include "platform/ByteNames.h"
#include "platform/PathBytes.h"
#include "ui/playlist/PlaylistFile.h"

#include "engine/PlayerRig.h"

#include <gtest/gtest.h>

TEST (PlaylistFileByteNames, EveryTrackReadsBackAsItsOwnFile)
{
    juce::Array<PlaylistEntry> entries;
    for (const auto& name : test::byteNames())
    {
        const auto path = test::pathIn (test::homeFile (""), name.bytes);
        // The file has to exist, or reading the list back would mark its entry missing.
        ASSERT_TRUE (test::writeByteNamedFile (path, juce::MemoryBlock ("x", 1))) << name.what;
        auto entry = PlaylistEntry::forPath (path);
        // Only the number is set, not its text: the "127" expected below is made on reading, and
        // 127.5 is cut, not rounded up to 128.
        entry.bpm = 127.5f;
        entry.keyText = "Am";
        entry.keyIndex = 21;
        entries.add (entry);
    }
    const auto file = test::homeFile ("old collection.twhpl");
    ASSERT_TRUE (PlaylistFile::write (file, entries));
    const auto read = PlaylistFile::read (file);
    ASSERT_TRUE (read.loaded) << read.reason;
    // The loop below pairs the lists by index, so a dropped track must end the test here.
    ASSERT_EQ (read.entries.size(), entries.size());
    EXPECT_EQ (read.skipped, 0);
    EXPECT_TRUE (read.missing.isEmpty());
    for (int i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE (test::byteNames()[(size_t) i].what);
        const auto& e = read.entries.getReference (i);
        // Compared in a printable form, so that a failure shows which bytes differ.
        EXPECT_EQ (test::shownBytes (e.path), test::shownBytes (entries.getReference (i).path));
        EXPECT_FALSE (e.missing);
        EXPECT_EQ (e.bpmText + " " + e.keyText, "127 Am");
        // The path keeps its bytes as they are, but the name made for display must be plain text
        // whatever they were.
        EXPECT_TRUE (isPlainText (e.displayName)) << test::shownBytes (e.displayName);
    }
}

TEST (PlaylistFileByteNames, AMalformedStoredPathLeavesOutItsTrackAlone)
{
    const auto there = test::homeFile ("there.wav");
    ASSERT_TRUE (there.replaceWithText ("x"));
    const auto document = juce::parseXML ("<TarnWickHubPlaylist version=\"1\"><Track path=\"" + there.getFullPathName()
                                          + "\"/><Track path=\"file:///m/a%zz.wav\"/><Track path=\"file://m/b.wav\"/>"
                                            "<Track path=\"file:///m/c%00.wav\"/><Track path=\"file:///m/caf%E9.wav\"/>"
                                            "</TarnWickHubPlaylist>");
    ASSERT_NE (document, nullptr);
    const auto read = PlaylistFile::readDocument (*document);
    ASSERT_TRUE (read.loaded);
    // The three in the middle; the first and the last are kept, in their order.
    EXPECT_EQ (read.skipped, 3);
    ASSERT_EQ (read.entries.size(), 2);
    EXPECT_EQ (read.entries.getReference (0).path, there.getFullPathName());
    EXPECT_EQ (test::shownBytes (read.entries.getReference (1).path), "/m/caf\\xe9.wav");
    // Readable but with no file behind it: such a track stays in the list marked missing and does
    // not count as skipped.
    EXPECT_TRUE (read.entries.getReference (1).missing);
}
