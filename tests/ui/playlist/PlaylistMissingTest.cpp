// Tracks whose files are not there (a moved music folder, a drive not plugged
// in): a session or playlist file brings them back in their place in the
// running order, marked missing, never measured or opened; every load, NEXT,
// previous, NEXT TUNE and AUTO pass over them; a playlist file keeps them with
// their stored tempo and key; and a track whose file comes back loads again.
#include "ui/playlist/PlaylistFile.h"
#include "ui/playlist/PlaylistSetRig.h"

#include <gtest/gtest.h>

namespace
{
using test::SetRig;

// a, b, c, d in that order with b and d missing (their files never written).
struct MissingRig : SetRig
{
    juce::File a = track ("a.wav", 2.5), b = test::homeFile ("b.wav"), c = track ("c.wav", 2.5),
               d = test::homeFile ("d.wav");

    MissingRig()
    {
        panel.addFilesInOrder ({ a.getFullPathName(), b.getFullPathName(), c.getFullPathName(), d.getFullPathName() },
                               PlaylistPanel::MissingFiles::keep);
        waitUntilMeasured();
    }

    bool deckHolds (int deck, const juce::File& file)
    {
        return test::runMessageLoopUntil ([&] { return player (deck).getCurrentPath() == file.getFullPathName(); });
    }
};
}   // namespace

TEST (PlaylistMissing, MissingTracksKeepTheirPlaceAndAreNeverMeasured)
{
    MissingRig r;
    EXPECT_EQ (r.rowNames(), (std::vector<juce::String> { "a", "b", "c", "d" }));
    const std::pair<int, bool> marks[] { { 0, false }, { 1, true }, { 2, false }, { 3, true } };
    for (const auto& [index, missing] : marks)
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (r.panel.getEntry (index).missing, missing);
        EXPECT_EQ (missing ? r.textsOf (index) : r.panel.getEntry (index).durationText,
                   missing ? "--:-- -- --" : "0:02");
    }

    // Left out, as before, where missing tracks are not asked for (files dropped or added).
    test::PlaylistRig added;
    added.panel.addFilesInOrder ({ r.a.getFullPathName(), r.b.getFullPathName() });
    EXPECT_EQ (added.rowNames(), std::vector<juce::String> { "a" });
}

// Each step that picks a track passes over the missing ones, wrapping as it
// always has; a load asked for a missing track loads nothing.
TEST (PlaylistMissing, EveryLoadPassesOverMissingTracks)
{
    struct Case
    {
        const char* what;
        std::function<void (MissingRig&)> run;
    };
    const Case cases[] = {
        { "LOAD of a missing row loads nothing",
          [] (MissingRig& r) {
              r.panel.decks.loadTrackToDeck (1, 0, true);
              r.panel.decks.loadEntryToDeck (3, 1, true);
              test::runMessageLoopFor (100);
              EXPECT_FALSE (r.deck1.player.loaded.load());
              EXPECT_FALSE (r.deck2.player.loaded.load());
              EXPECT_EQ (r.panel.list.currentIndex, -1);
          } },
        { "the next after a is c, after c the list wraps to a",
          [] (MissingRig& r) {
              EXPECT_EQ (r.panel.list.nextEntryIndex (0), 2);
              EXPECT_EQ (r.panel.list.nextEntryIndex (2), 0);
              EXPECT_EQ (r.panel.list.nextEntryIndex (1), 2);
              EXPECT_EQ (r.panel.list.nextEntryIndex (-1), 0);
              EXPECT_EQ (r.panel.list.previousEntryIndex (2), 0);
              EXPECT_EQ (r.panel.list.previousEntryIndex (0), 0);
          } },
        { "NEXT from a starts c",
          [] (MissingRig& r) {
              ASSERT_TRUE (r.startEntry (0, 0));
              r.panel.selectNext (0);
              ASSERT_TRUE (r.deckHolds (0, r.c));
              EXPECT_EQ (r.panel.list.currentIndex, 2);
          } },
        { "previous from c early in it starts a",
          [] (MissingRig& r) {
              ASSERT_TRUE (r.startEntry (2, 0));
              r.panel.previousOrRestart();
              ASSERT_TRUE (r.deckHolds (0, r.a));
          } },
        { "NEXT TUNE after a cues c on the idle deck",
          [] (MissingRig& r) {
              ASSERT_TRUE (r.startEntry (0, 0));
              r.panel.decks.playNextOnIdleDeck();
              ASSERT_TRUE (r.deckHolds (1, r.c));
              EXPECT_FALSE (r.deck2.player.isPlaying());
          } },
        { "AUTO: a's end starts c on the other deck, c's end starts a",
          [] (MissingRig& r) {
              r.panel.autoPlay = true;
              ASSERT_TRUE (r.startEntry (0, 0));
              ASSERT_TRUE (r.tickUntil ([&] { return r.deck2.player.isPlaying(); }));
              EXPECT_EQ (r.deck2.player.getCurrentPath(), r.c.getFullPathName());
              ASSERT_TRUE (r.tickUntil ([&] { return r.deck1.player.isPlaying(); }));
              EXPECT_EQ (r.deck1.player.getCurrentPath(), r.a.getFullPathName());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MissingRig r;
        c.run (r);
    }
}

// With every track missing nothing is picked and nothing plays.
TEST (PlaylistMissing, AListOfMissingTracksPlaysNothing)
{
    SetRig r;
    r.panel.addFilesInOrder ({ test::homeFile ("x.wav").getFullPathName(), test::homeFile ("y.wav").getFullPathName() },
                             PlaylistPanel::MissingFiles::keep);
    ASSERT_EQ (r.panel.getNumEntries(), 2);
    EXPECT_EQ (r.panel.list.nextEntryIndex (-1), -1);
    EXPECT_EQ (r.panel.list.previousEntryIndex (1), -1);
    r.panel.selectNext (0);
    r.panel.previousOrRestart();
    r.panel.decks.playNextOnIdleDeck();
    test::runMessageLoopFor (100);
    EXPECT_FALSE (r.deck1.player.loaded.load());
    EXPECT_FALSE (r.deck2.player.loaded.load());
}

// The drive is plugged in again: the track is measured and loads, and a deck
// that loaded its file by other means marks it found too.
TEST (PlaylistMissing, ATrackWhoseFileCameBackLoadsAgain)
{
    MissingRig r;
    ASSERT_TRUE (SetRig::track ("b.wav", 2.5).existsAsFile());
    r.panel.decks.loadEntryToDeck (1, 0, false);
    ASSERT_TRUE (r.deckHolds (0, r.b));
    EXPECT_FALSE (r.panel.getEntry (1).missing);
    ASSERT_TRUE (r.waitUntilMeasured());
    EXPECT_EQ (r.panel.getEntry (1).durationText, "0:02");

    ASSERT_TRUE (SetRig::track ("d.wav", 2.5).existsAsFile());
    r.panel.markTrackLoaded (r.d.getFullPathName(), 1);
    EXPECT_FALSE (r.panel.getEntry (3).missing);
    EXPECT_EQ (r.panel.list.currentIndex, 3);
}

// A playlist file's missing tracks come back in their place with the tempo and
// key it stored, and a save writes them back as they were: the running order
// survives a load and a save without the files.
TEST (PlaylistMissing, APlaylistFileKeepsMissingTracksThroughALoadAndASave)
{
    const auto there = SetRig::track ("there.wav", 1.0).getFullPathName();
    const auto gone = test::homeFile ("gone.wav").getFullPathName();
    const auto file = test::homeFile ("set.twhpl");
    ASSERT_TRUE (file.replaceWithText ("<TarnWickHubPlaylist version=\"1\"><Track path=\"" + gone
                                       + "\" bpm=\"126.5\" key=\"Fm\" keyIndex=\"17\"/><Track path=\"" + there
                                       + "\" bpm=\"90.0\" key=\"C\" keyIndex=\"0\"/></TarnWickHubPlaylist>"));
    const auto read = PlaylistFile::read (file);
    ASSERT_TRUE (read.loaded);
    EXPECT_EQ (read.missing, juce::StringArray { gone });
    ASSERT_EQ (read.entries.size(), 2);
    const auto& missing = read.entries.getReference (0);
    EXPECT_TRUE (missing.missing);
    EXPECT_EQ (missing.bpm, 126.5f);
    EXPECT_EQ (missing.bpmText + " " + missing.keyText + " " + missing.durationText, "126 Fm --:--");
    EXPECT_FALSE (read.entries.getReference (1).missing);
    EXPECT_TRUE (read.wanted.size() == 1 && read.wanted[0].path == there);

    const auto again = test::homeFile ("again.twhpl");
    ASSERT_TRUE (PlaylistFile::write (again, read.entries));
    const auto reread = PlaylistFile::read (again);
    ASSERT_EQ (reread.entries.size(), 2);
    EXPECT_EQ (reread.entries.getReference (0).path, gone);
    EXPECT_EQ (reread.entries.getReference (0).bpm, 126.5f);
    EXPECT_EQ (reread.entries.getReference (0).keyIndex, 17);
}
