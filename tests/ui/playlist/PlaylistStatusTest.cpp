#include "ui/playlist/PlaylistRig.h"

#include "support/AllocationGuard.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
// A long file is cheap at a low rate: 250 s at 2 kHz.
constexpr double longRate = 2000.0;

juce::File longFile (const juce::String& name, double seconds)
{
    return test::writeWavFile (name, test::toneFile (100.0, seconds, 0.5f, longRate), longRate);
}

juce::Colour textColourOf (juce::Label& label) { return label.findColour (juce::Label::textColourId); }
juce::Colour textdim() { return juce::Colour (Palette::getColour (Palette::textdim)); }
}   // namespace

TEST (PlaylistStatus, PausedDeckShowsItsNameAndTimeLeftDimmed)
{
    test::PlaylistRig r;
    const auto file = longFile ("Long Dub.wav", 250.0);
    auto tracks = test::sixTracks();
    tracks[4].path = file.getFullPathName();
    r.setTracks (tracks);
    ASSERT_TRUE (r.deck2.player.loadFile (file));
    r.deck2.player.seek (60.0);   // stopped: the position moves at once

    r.panel.updateDeckStatus();
    EXPECT_EQ (r.panel.status.nowPlayingLabel.getText(), "|| DECK 2: Long Dub");
    EXPECT_EQ (r.panel.status.remainingLabel.getText(), "-3:10");
    EXPECT_EQ (textColourOf (r.panel.status.nowPlayingLabel), textdim());
    EXPECT_EQ (textColourOf (r.panel.status.remainingLabel), textdim());
    const auto entry = r.panel.getEntry (4);
    EXPECT_EQ (entry.deck, 1);
    EXPECT_TRUE (entry.loaded && entry.paused);
    EXPECT_FALSE (entry.playing);
    EXPECT_EQ (r.panel.getEntry (3).deck, -1);

    r.deck2.player.play();
    r.panel.timerCallback();
    EXPECT_EQ (r.panel.status.nowPlayingLabel.getText(), ">> DECK 2: Long Dub");
    EXPECT_EQ (textColourOf (r.panel.status.remainingLabel), juce::Colour (0xffff9800));
    EXPECT_TRUE (r.panel.getEntry (4).playing);
    EXPECT_TRUE (r.panel.buttons.play2Button.getToggleState());

    r.deck2.player.unload();
    r.panel.updateDeckStatus();
    EXPECT_EQ (r.panel.status.nowPlayingLabel.getText(), "");
    EXPECT_EQ (r.panel.getEntry (4).deck, -1);
}

// Only the file of the same name is marked, letter case and all.
TEST (PlaylistStatus, MarksFollowTheExactPath)
{
    test::PlaylistRig r;
    const auto upper = test::writeWavFile ("Dub.wav", test::toneFile (440.0, 1.0));
    const auto lower = test::writeWavFile ("dub.wav", test::toneFile (440.0, 1.0));
    r.panel.addFiles ({ upper.getFullPathName(), lower.getFullPathName() });
    ASSERT_EQ (r.panel.getNumEntries(), 2);
    ASSERT_TRUE (r.deck1.player.loadFile (lower));
    r.panel.updateDeckStatus();
    EXPECT_EQ (r.panel.getEntry (r.panel.entryIndexForPath (lower.getFullPathName())).deck, 0);
    EXPECT_EQ (r.panel.getEntry (r.panel.entryIndexForPath (upper.getFullPathName())).deck, -1);
}

TEST (PlaylistStatus, UnderAFilterThePlayingRowIsScrolledIntoView)
{
    test::PlaylistRig r;
    const auto file = longFile ("Track 150.wav", 5.0);
    std::vector<test::Track> tracks;
    for (int i = 0; i < 200; ++i)
        tracks.push_back ({ i == 150 ? file.getFullPathName() : "/m/Track " + juce::String (i) + ".wav" });
    r.setTracks (tracks);
    r.search ("track 1");   // 1, 10..19, 100..199: Track 150 is row 61
    ASSERT_EQ (r.panel.rows.rowForEntry (150), 61);
    ASSERT_TRUE (r.deck1.player.loadFile (file));
    r.deck1.player.play();

    r.panel.updateDeckStatus();
    const auto row = r.panel.table.getRowPosition (61, true);
    EXPECT_GE (row.getY(), r.panel.table.getHeaderHeight());
    EXPECT_LE (row.getBottom(), r.panel.table.getHeight());

    // Once scrolled to, the row is left where the performer puts it.
    r.panel.table.scrollToEnsureRowIsOnscreen (0);
    r.panel.updateDeckStatus();
    EXPECT_GT (r.panel.table.getRowPosition (61, true).getY(), r.panel.table.getHeight());

    // Filtered out, the playing entry has no row to scroll to.
    r.deck1.player.stop();
    r.deck1.render (4096);
    r.panel.updateDeckStatus();
    r.panel.table.scrollToEnsureRowIsOnscreen (0);
    tracks[150].path = file.getSiblingFile ("Long.wav").getFullPathName();
    ASSERT_TRUE (file.copyFileTo (juce::File (tracks[150].path)));
    r.setTracks (tracks);
    r.search ("track");
    ASSERT_EQ (r.panel.rows.rowForEntry (150), -1);
    ASSERT_TRUE (r.deck1.player.loadFile (juce::File (tracks[150].path)));
    r.deck1.player.play();
    r.panel.updateDeckStatus();
    EXPECT_TRUE (r.panel.getEntry (150).playing);
    EXPECT_EQ (r.panel.table.getViewport()->getViewPositionY(), 0);
}

// Every 100 ms tick runs this: when nothing changed it allocates nothing.
TEST (PlaylistStatus, ATickThatChangesNothingAllocatesNothing)
{
    test::PlaylistRig r;
    const auto playing = longFile ("playing.wav", 30.0), paused = longFile ("paused.wav", 30.0);
    std::vector<test::Track> tracks (1000);
    for (int i = 0; i < 1000; ++i)
        tracks[(size_t) i].path = "/m/track " + juce::String (i) + ".wav";
    tracks[10].path = playing.getFullPathName();
    tracks[900].path = paused.getFullPathName();
    r.setTracks (tracks);
    ASSERT_TRUE (r.deck1.player.loadFile (playing));
    ASSERT_TRUE (r.deck2.player.loadFile (paused));
    r.deck2.player.seek (12.0);
    r.deck1.player.play();
    r.panel.timerCallback();
    ASSERT_EQ (r.panel.status.nowPlayingLabel.getText(), ">> DECK 1: playing");

    test::AllocationGuard guard;
    for (int tick = 0; tick < 100; ++tick)
        r.panel.timerCallback();
    EXPECT_EQ (guard.allocations(), 0u);
}

namespace
{
// What a deck holds before a playlist is read: one of the files (-1 none),
// started or stopped at a position.
struct OnDeck
{
    int file = -1;
    bool play = false;
    double at = 0.0;
};

// An entry's deck marks: "-" for none, else "<deck> loaded playing paused" as set.
juce::String marksOf (const PlaylistEntry& e)
{
    if (e.deck < 0 && ! e.loaded && ! e.playing && ! e.paused)
        return "-";
    return juce::String (e.deck + 1) + (e.loaded ? " loaded" : "") + (e.playing ? " playing" : "")
           + (e.paused ? " paused" : "");
}
}   // namespace

// A read list arrives with its totals and without marks; the decks' tracks in
// it are marked, in list order, and the old list's totals, played entries and
// marks go with it.
TEST (PlaylistStatus, AReadPlaylistShowsTheDecksMarksAndItsOwnTotals)
{
    struct Case
    {
        const char* name;
        std::vector<int> before;   // the list before: files by number, all played, 250 s each
        OnDeck deck1, deck2;
        std::vector<int> read;   // the files the playlist names; -1 one that is not there
        std::vector<juce::String> marks;
        juce::String nowPlaying;
    };
    const std::vector<Case> cases {
        { "played entries give way", { 0, 1, 2 }, {}, {}, { 2, 3, -1 }, { "-", "-", "-" }, "" },
        { "deck 2 paused on its second", {}, {}, { 1, false, 60.0 }, { 0, 1, 2 }, { "-", "2 loaded paused", "-" }, "|| DECK 2: B" },
        { "both decks hold the playing one", {}, { 2, true }, { 2 }, { 0, 2 }, { "-", "1 loaded playing" }, ">> DECK 1: C" },
        { "the playing deck's entry speaks", {}, { 3, true }, { 0 }, { 0, 1, 3 }, { "2 loaded", "-", "1 loaded playing" }, ">> DECK 1: D" },
        { "the first stopped entry speaks", {}, { 3, false, 60.0 }, { 0 }, { 0, 3 }, { "2 loaded", "1 loaded paused" }, "|| DECK 2: A" },
        { "marked entries of the old list go", { 0, 1 }, { 0, true }, { 1 }, { 2, 3 }, { "-", "-" }, "" },
    };
    std::vector<juce::File> files;
    for (const auto* name : { "A", "B", "C", "D" })
        files.push_back (longFile (juce::String (name) + ".wav", 250.0));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::PlaylistRig r;
        std::vector<test::Track> before;
        for (const auto f : c.before)
            before.push_back ({ files[(size_t) f].getFullPathName(), 120.0f, 0, 250.0 });
        r.setTracks (before);
        for (int i = 0; i < (int) before.size(); ++i)
            r.panel.setPlayed (i);
        for (auto [deck, on] : { std::pair { &r.deck1, c.deck1 }, { &r.deck2, c.deck2 } })
        {
            if (on.file < 0)
                continue;
            ASSERT_TRUE (deck->player.loadFile (files[(size_t) on.file]));
            deck->player.seek (on.at);
            if (on.play)
                deck->player.play();
        }
        r.panel.updateDeckStatus();

        juce::Array<PlaylistEntry> stored;
        for (const auto f : c.read)
            stored.add (PlaylistEntry::forPath (f >= 0 ? files[(size_t) f].getFullPathName() : "/nowhere/gone.wav"));
        const auto playlist = test::homeFile ("set.twhpl");
        ASSERT_TRUE (PlaylistFile::write (playlist, stored));
        r.panel.replaceEntries (PlaylistFile::read (playlist));

        ASSERT_EQ (r.panel.getNumEntries(), (int) c.read.size());
        for (int i = 0; i < r.panel.getNumEntries(); ++i)
        {
            EXPECT_EQ (marksOf (r.panel.getEntry (i)), c.marks[(size_t) i]) << "entry " << i;
            EXPECT_FALSE (r.panel.isPlayed (i)) << "entry " << i;
        }
        EXPECT_EQ (r.panel.status.nowPlayingLabel.getText(), c.nowPlaying);
        EXPECT_EQ (r.panel.list.totalSeconds, 0.0);   // no length is known until measured
        EXPECT_EQ (r.panel.list.playedCount, 0);
        EXPECT_EQ (r.panel.status.totalLabel.getText(), juce::String (c.read.size()) + " tracks");

        // The same entries, unmarked, swapped in as a list whose marks and
        // totals are made by a whole pass: the same marks and labels.
        juce::Array<PlaylistEntry> unmarked;
        for (int i = 0; i < r.panel.getNumEntries(); ++i)
            unmarked.add (PlaylistEntry::forPath (r.panel.getEntry (i).path));
        r.panel.replaceEntries (unmarked);
        for (int i = 0; i < r.panel.getNumEntries(); ++i)
            EXPECT_EQ (marksOf (r.panel.getEntry (i)), c.marks[(size_t) i]) << "entry " << i << " by a whole pass";
        EXPECT_EQ (r.panel.status.nowPlayingLabel.getText(), c.nowPlaying);
    }
}
