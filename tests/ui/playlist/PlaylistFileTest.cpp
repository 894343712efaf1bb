#include "ui/playlist/PlaylistFile.h"
#include "ui/playlist/PlaylistRig.h"

#include "support/FilePermissions.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
juce::Array<PlaylistEntry> twoEntries()
{
    auto dub = PlaylistEntry::forPath ("/music/Dub Plate.wav");
    dub.bpm = 128.0f;
    dub.bpmText = "128";
    dub.keyText = "Am";
    dub.keyIndex = 21;
    auto zion = PlaylistEntry::forPath ("/music/Zion Gate.flac");
    zion.bpmText = zion.keyText = "--";
    return { dub, zion };
}

// The golden file lives beside the tests; TWH_UPDATE_REFERENCES=1 writes it anew.
juce::File golden (const char* name)
{
    return test::testSourceFolder().getChildFile ("ui/playlist/golden").getChildFile (name);
}
}   // namespace

TEST (PlaylistFile, WritesTheGoldenDocument)
{
    const auto written = test::homeFile ("two.twhpl");
    ASSERT_TRUE (PlaylistFile::write (written, twoEntries()));
    const auto reference = golden ("two-tracks.twhpl");
    if (juce::SystemStats::getEnvironmentVariable ("TWH_UPDATE_REFERENCES", {}) == "1")
        written.copyFileTo (reference);
    juce::MemoryBlock got, expected;
    ASSERT_TRUE (written.loadFileAsData (got));
    ASSERT_TRUE (reference.loadFileAsData (expected)) << reference.getFullPathName();
    EXPECT_EQ (got.toString(), expected.toString());
    EXPECT_TRUE (got.toString().contains ("bpm=\"128.0\""));
    EXPECT_TRUE (got.toString().contains ("\r\n"));
}

TEST (PlaylistFile, NamesSettleOnThePlaylistExtension)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    for (const auto& c : { Case { "/m/list.txt", "/m/list.twhpl" }, Case { "/m/list", "/m/list.twhpl" },
                           Case { "/m/list.TWHPL", "/m/list.TWHPL" }, Case { "/m/a.b.twhpl", "/m/a.b.twhpl" } })
        EXPECT_EQ (PlaylistFile::withPlaylistExtension (juce::File (c.chosen)).getFullPathName(), c.written) << c.chosen;
}

// Paths with characters XML escapes, letters beyond ASCII and a tab survive;
// tempo and key come back as stored, and a tempo outside 1..999 reads 0; each
// path once, with its index.
TEST (PlaylistFile, RoundTripsPathsTempoAndKey)
{
    juce::Array<PlaylistEntry> entries;
    const char* const names[] = { "a&b.wav", "x<y>z.wav", "say \"dub\" it's.wav", "Caf\xc3\xa9 \xe2\x99\xab.wav",
                                  "tab\there.wav" };
    for (const auto* name : names)
    {
        const auto file = test::homeFile (juce::String::fromUTF8 (name));
        ASSERT_TRUE (file.replaceWithText ("x"));
        auto e = PlaylistEntry::forPath (file.getFullPathName());
        e.bpm = 127.5f;
        e.keyText = "Am";
        e.keyIndex = 21;
        entries.add (e);
    }
    entries.add (entries.getFirst());   // a repeat is left out
    const auto file = test::homeFile ("round.twhpl");
    ASSERT_TRUE (PlaylistFile::write (file, entries));
    const auto read = PlaylistFile::read (file);
    ASSERT_TRUE (read.loaded) << read.reason;
    ASSERT_EQ (read.entries.size(), 5);
    EXPECT_EQ (read.skipped, 1);
    // The path index comes with the list, made where it was read.
    ASSERT_EQ (read.pathIndex.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (read.pathIndex.at (playlistPathKey (entries.getReference (i).path)), i);
    for (int i = 0; i < 5; ++i)
    {
        const auto& e = read.entries.getReference (i);
        SCOPED_TRACE (e.path);
        EXPECT_EQ (e.path, entries.getReference (i).path);
        EXPECT_EQ (e.bpm, 127.5f);
        EXPECT_EQ (e.bpmText + " " + e.keyText + " " + juce::String (e.keyIndex), "127 Am 21");
        EXPECT_EQ (e.durationText, "...");
    }

    for (const auto bpm : { "nan", "inf", "-inf", "-5", "0.5", "1e30", "abc", "", "1000" })
        EXPECT_EQ (PlaylistFile::sanitisedBpm (juce::String (bpm).getDoubleValue()), 0.0f) << bpm;
    EXPECT_EQ (PlaylistFile::sanitisedBpm (999.0), 999.0f);
}

// A saved tempo and key come back without analysis (only the length is read);
// an entry saved before it was analysed is analysed on loading.
TEST (PlaylistFile, LoadingMeasuresOnlyWhatTheFileLacks)
{
    test::PlaylistRig r;
    test::ReaderOpens opens;
    r.watchWavReaders (opens);
    const auto files = test::writeShortWavs ("set", 1000);
    juce::Array<PlaylistEntry> stored;
    for (size_t i = 0; i < files.size(); ++i)
    {
        auto e = PlaylistEntry::forPath (files[i].getFullPathName());
        e.bpm = i % 2 == 0 ? 127.5f : 0.0f;   // every other one never analysed
        e.keyText = "Am";
        e.keyIndex = 21;
        stored.add (e);
    }
    const auto playlist = test::homeFile ("set.twhpl");
    ASSERT_TRUE (PlaylistFile::write (playlist, stored));

    r.panel.files.loadPlaylist (playlist);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.panel.getNumEntries() == 1000; }, 30000));
    ASSERT_TRUE (r.waitUntilMeasured (120000));
    EXPECT_FALSE (opens.onMessageThread.load());
    EXPECT_EQ (opens.count.load(), 1500);   // a header read each, an analysis for half
    EXPECT_EQ (r.textsOf (0), "0:00 127 Am");
    EXPECT_EQ (r.panel.getEntry (0).bpm, 127.5f);
    const auto analysed = r.panel.getEntry (1);
    EXPECT_NE (analysed.bpmText, "...");
    EXPECT_NE (analysed.bpmText, "127");
    EXPECT_TRUE (r.dialogs.boxes.empty());
}
