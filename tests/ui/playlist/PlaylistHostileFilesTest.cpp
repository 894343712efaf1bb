#include "ui/playlist/PlaylistFile.h"
#include "ui/playlist/PlaylistRig.h"

#include "support/FilePermissions.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace
{
using Names = std::vector<juce::String>;
const Names theThree { "Zion Gate", "awake", "Dub Plate" };

juce::String track (const juce::String& path, const juce::String& bpm = "120.0")
{
    return "<Track path=\"" + path + "\" bpm=\"" + bpm + "\" key=\"Am\" keyIndex=\"21\"/>";
}

juce::String playlistOf (const juce::String& tracks)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnWickHubPlaylist version=\"1\">" + tracks
           + "</TarnWickHubPlaylist>\n";
}

struct HostileCase
{
    const char* what;
    std::function<void (const juce::File& file, const juce::String& good)> write;
    Names names;   // the list afterwards; theThree when the file was refused
};

// Text with one raw byte between, as another program might write it.
void writeWithByte (const juce::File& file, const juce::String& before, int byte, const juce::String& after)
{
    juce::MemoryOutputStream out;
    out << before;
    out.writeByte (static_cast<char> (byte));
    out << after;
    file.replaceWithData (out.getData(), out.getDataSize());
}

// A file written and then stretched to `megabytes` without writing the rest.
void writeSparse (const juce::File& file, const juce::String& start, int megabytes)
{
    file.replaceWithText (start);
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), static_cast<off_t> (megabytes) * 1024 * 1024), 0);
}
}   // namespace

// Each file is loaded over a list of three. Whatever is not a usable playlist
// leaves the three in place, with a message; a playlist replaces them, keeping
// the tracks that name a file by absolute path, each once: those where no
// regular file is (gone, a folder, a pipe) stay in their place marked missing,
// and are never opened.
TEST (PlaylistHostileFiles, RefusedFilesKeepTheListAndUsableOnesReplaceIt)
{
    const auto good = test::writeShortWavs ("good", 1)[0].getFullPathName();
    const Names justGood { "good-0" };
    const auto folder = test::homeFile ("folder.wav");
    folder.createDirectory();
    const auto fifo = test::homeFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const HostileCase cases[] = {
        { "empty", [] (auto& f, auto&) { f.replaceWithText (""); }, theThree },
        { "truncated mid-element", [] (auto& f, auto& g) { f.replaceWithText (playlistOf (track (g)).substring (0, 90)); }, theThree },
        { "not XML", [] (auto& f, auto&) { f.replaceWithText ("just words"); }, theThree },
        { "a session", [] (auto& f, auto& g) { f.replaceWithText ("<TarnWickHubSession>" + track (g) + "</TarnWickHubSession>"); }, theThree },
        { "an external DTD", [] (auto& f, auto& g) { f.replaceWithText ("<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"/dev/zero\">"
                                                                        "<TarnWickHubPlaylist>&x;"
                                                                        + track (g) + "</TarnWickHubPlaylist>"); }, theThree },
        { "70 MB", [] (auto& f, auto& g) { writeSparse (f, playlistOf (track (g)), 70); }, theThree },
        { "UTF-16 with a BOM", [] (auto& f, auto& g) {
              juce::MemoryOutputStream utf16;
              utf16.writeByte ((char) 0xff);
              utf16.writeByte ((char) 0xfe);
              utf16.writeText (playlistOf (track (g)), true, false, nullptr);
              f.replaceWithData (utf16.getData(), utf16.getDataSize()); }, theThree },
        { "Latin-1 naming Cafe.wav", [] (auto& f, auto&) { writeWithByte (f, "<TarnWickHubPlaylist><Track path=\"/m/Caf", 0xe9, ".wav\"/></TarnWickHubPlaylist>"); },
          theThree },
        { "a stray 0xFF", [] (auto& f, auto& g) { writeWithByte (f, playlistOf (track (g)), 0xff, {}); }, theThree },
        { "tracks without a usable path", [&] (auto& f, auto& g) { f.replaceWithText (playlistOf ("<Track bpm=\"120\"/>" + track ("") + track ("rel/x.wav") + track ("~/x.wav")
                                                                                                  + track ("C:\\x.wav") + track ("/m/missing.wav") + track (folder.getFullPathName())
                                                                                                  + track (fifo.getFullPathName()) + track (g) + track (g) + "<Other/>")); }, { "missing", "folder", "pipe", "good-0" } },
        { "bad tempi", [] (auto& f, auto& g) { f.replaceWithText (playlistOf (track (g, "nan") + track (g, "1e30"))); }, justGood },
        { "every track missing", [] (auto& f, auto&) { f.replaceWithText (playlistOf (track ("/m/a.wav") + track ("/m/b.wav"))); }, { "a", "b" } },
        { "100 000 copies of one path", [] (auto& f, auto& g) {
              // Streamed: appending to one string copies it each time.
              juce::MemoryOutputStream tracks;
              const auto one = track (g);
              for (int i = 0; i < 100000; ++i)
                  tracks << one;
              f.replaceWithText (playlistOf (tracks.toString())); }, justGood },
        // Opened for reading, a pipe would hold the loader until something wrote to it.
        { "a pipe named like a playlist", [] (auto& f, auto&) {
              f.deleteFile();
              ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); }, theThree },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::PlaylistRig r;
        auto three = test::sixTracks();
        three.resize (3);
        r.setTracks (three);
        const auto file = test::homeFile ("hostile.twhpl");
        c.write (file, good);
        r.panel.files.loadPlaylist (file);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! r.dialogs.boxes.empty() || r.rowNames() != theThree; }, 30000));
        EXPECT_EQ (r.rowNames(), c.names);
        const auto refused = c.names == theThree;
        ASSERT_EQ (r.dialogs.boxes.size(), refused ? 1u : 0u);
        if (refused)
        {
            EXPECT_EQ (r.dialogs.boxes[0].title, "Playlist Not Loaded");
            EXPECT_TRUE (r.dialogs.boxes[0].message.contains (file.getFullPathName()));
        }
        if (! c.names.empty() && ! refused)
        {
            const auto bpm = r.panel.getEntry (0).bpm;
            EXPECT_TRUE (std::isfinite (bpm) && bpm >= 0.0f && bpm <= 999.0f) << bpm;
        }
        for (int i = 0; i < r.panel.getNumEntries() && ! refused; ++i)
            EXPECT_EQ (r.panel.getEntry (i).missing, ! r.panel.getEntry (i).shownName().startsWith ("good")) << i;
        r.waitUntilMeasured();
    }
}

TEST (PlaylistHostileFiles, ANewerLoadOrTheEndOfThePanelDropsAnOlderRead)
{
    const auto good = test::writeShortWavs ("late", 2);
    const auto first = test::homeFile ("first.twhpl"), second = test::homeFile ("second.twhpl");
    first.replaceWithText (playlistOf (track (good[0].getFullPathName())));
    second.replaceWithText (playlistOf (track (good[1].getFullPathName())));
    {
        test::PlaylistRig r;
        r.panel.files.loadPlaylist (first);
        r.panel.files.loadPlaylist (second);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.panel.getNumEntries() > 0; }, 30000));
        test::runMessageLoopFor (200);
        EXPECT_EQ (r.rowNames(), (Names { "late-1" }));
        r.panel.files.loadPlaylist (first);
    }   // gone before the read is heard
    test::runMessageLoopFor (300);
}

TEST (PlaylistSaving, AsksBeforeReplacingAndReportsAFailedWrite)
{
    test::PlaylistRig empty;
    empty.panel.files.showSaveDialog();
    empty.panel.buttons.saveButton.onClick();
    EXPECT_TRUE (empty.dialogs.saveChoosers.empty());   // nothing to save: no chooser

    test::PlaylistRig r;
    r.setTracks (test::sixTracks());
    r.panel.buttons.saveButton.onClick();
    ASSERT_EQ (r.dialogs.saveChoosers.size(), 1u);
    EXPECT_EQ (r.dialogs.saveChoosers[0].title, "Save Playlist");
    EXPECT_EQ (r.dialogs.saveChoosers[0].patterns, "*.twhpl");
    r.dialogs.choose (test::homeFile ("list.txt"));
    const auto waitForWrites = [&r] {
        r.panel.worker.waitUntilIdle();
        ASSERT_TRUE (test::runPostedMessages());
    };
    waitForWrites();
    const auto written = test::homeFile ("list.twhpl");
    EXPECT_TRUE (written.existsAsFile());
    EXPECT_FALSE (test::homeFile ("list.txt").exists());
    EXPECT_EQ (PlaylistFile::read (written).missing.size(), 6);   // the paths of the test tracks are not there

    // Again as "list": the same file, so the question comes first; Cancel keeps it.
    const auto before = written.loadFileAsString();
    r.setTracks ({ test::sixTracks()[0] });
    r.panel.files.savePlaylist (test::homeFile ("list"));
    ASSERT_EQ (r.dialogs.boxes.size(), 1u);
    EXPECT_EQ (r.dialogs.boxes[0].title, "Replace Existing Playlist?");
    EXPECT_EQ (r.dialogs.boxes[0].buttons[0].text, "Replace");
    EXPECT_EQ (r.dialogs.boxes[0].buttons[1].text, "Cancel");
    r.dialogs.answer (0);
    EXPECT_EQ (written.loadFileAsString(), before);
    r.panel.files.savePlaylist (test::homeFile ("list.TWHPL"));   // kept as named: another file on Linux
    waitForWrites();
    EXPECT_TRUE (test::homeFile ("list.TWHPL").existsAsFile());
    r.panel.files.savePlaylist (test::homeFile ("list"));
    r.dialogs.answer (1);
    waitForWrites();
    EXPECT_NE (written.loadFileAsString(), before);

    // A folder that cannot be written: the old file stays, and the performer is
    // told once the worker's thread, which meets the lock as the user would, knows.
    const auto kept = written.loadFileAsString();
    r.setTracks (test::sixTracks());
    r.panel.worker.run ("as the user", [] {
        test::obeyFilePermissionsOnThisThread();
        return true;
    });
    {
        const test::ReadOnlyFolder locked (written.getParentDirectory());
        r.panel.files.savePlaylist (written);
        r.dialogs.answer (1);
        waitForWrites();
    }
    ASSERT_EQ (r.dialogs.boxes.size(), 4u);
    EXPECT_EQ (r.dialogs.boxes.back().title, "Playlist Not Saved");
    EXPECT_TRUE (r.dialogs.boxes.back().message.contains (written.getFullPathName()));
    EXPECT_TRUE (r.dialogs.boxes.back().message.contains ("(the file could not be written: its folder is write-protected)"))
        << r.dialogs.boxes.back().message;
    EXPECT_EQ (written.loadFileAsString(), kept);

    // A playlist the performer made read-only is not replaced, though its folder
    // would let a rename through, and the box says why.
    ASSERT_EQ (::chmod (written.getFullPathName().toRawUTF8(), 0444), 0);
    r.panel.files.savePlaylist (written);
    r.dialogs.answer (1);
    waitForWrites();
    ASSERT_EQ (r.dialogs.boxes.size(), 6u);
    EXPECT_TRUE (r.dialogs.boxes.back().message.contains ("(the file is write-protected)")) << r.dialogs.boxes.back().message;
    EXPECT_EQ (written.loadFileAsString(), kept);
}
