// The playlist's callbacks as the main component fills them: the hand-over
// between the decks, the siren between tracks, loads onto deck 1, REWIND,
// tempo, the cue preview, and the decks' NEXT, restart and own loads.
#include "ui/effects/DelayPanel.h"
#include "ui/main/MainDeckRig.h"
#include "ui/main/MainComponent.h"
#include "ui/playlist/PlaylistPanel.h"

#include "support/Services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <set>

namespace
{
using MainPlaylistCallbacks = test::MainDeckTest;

// A recording siren panel for the random siren test: it reports which slots are filled and writes
// down each recall or factory sound asked of it, while storing a slot does nothing.
struct PlaylistSlotHost final : SirenSlotHost
{
    // False for all four slots until a test sets them, so an untouched host counts as empty.
    std::array<bool, 4> stored {};
    // Kept in call order as text such as "recall 1", so one comparison checks the kind of call,
    // its number and how many there were.
    std::vector<juce::String> calls;

    // The range check comes first because `stored` has four entries: slot -1 or 4 answers false
    // instead of indexing outside the array.
    bool isSlotStored (int slot) const override { return juce::isPositiveAndBelow (slot, 4) && stored[(size_t) slot]; }
    void recallSlot (int slot, bool) override { calls.push_back ("recall " + juce::String (slot)); }
    void applyFactoryPreset (int row) override { calls.push_back ("factory " + juce::String (row)); }
    void storeSlot (int) override {}
    juce::StringArray factoryPresetNames() const override { return {}; }
};
}   // namespace

// Each case sets up which decks play, swaps, and looks again after some audio has been rendered.
// One playing deck hands over to the other, two silent decks start deck 1, and with both playing
// only deck 2 carries on.
TEST_F (MainPlaylistCallbacks, SwapHandsOverAndNeverSilencesBothDecks)
{
    struct Case
    {
        bool deck1Plays, deck2Plays, deck1After, deck2After;
    };
    main->core.gestures.vinylStopMode = false;
    const auto one = wav ("one.wav"), two = wav ("two.wav");
    for (const auto& c : { Case { true, false, false, true }, Case { false, true, true, false },
                           Case { false, false, true, false }, Case { true, true, false, true } })
    {
        // Names the failing case by its starting state: "10" means deck 1 played and deck 2 was
        // silent.
        SCOPED_TRACE (juce::String ((int) c.deck1Plays) + juce::String ((int) c.deck2Plays));
        for (const auto deck : { 0, 1 })
        {
            ASSERT_TRUE (player (deck).loadFile (deck == 0 ? one : two));
            if (deck == 0 ? c.deck1Plays : c.deck2Plays)
                player (deck).play();
        }
        // Gives the started players some audio before the swap, so the hand-over happens between
        // running decks.
        render (4);
        main->playlistPanel->onSwapDecks();
        render (20);
        EXPECT_EQ (player (0).isPlaying(), c.deck1After);
        EXPECT_EQ (player (1).isPlaying(), c.deck2After);
        // Both decks are emptied so that a track still playing from this case cannot decide the
        // next one.
        player (0).unload();
        player (1).unload();
    }

    // In vinyl-stop mode the deck that hands over runs its vinyl stop.
    main->core.gestures.vinylStopMode = true;
    loadAndPlay (0, one);
    ASSERT_TRUE (player (1).loadFile (two));
    main->playlistPanel->onSwapDecks();
    EXPECT_TRUE (engine().deck1VinylStopActive.load());
    EXPECT_TRUE (player (1).isPlaying());
}

// A fixed seed and a thousand draws check three rules: a draw stays within the four slots, never
// equals the one before it, and in the end reaches every slot. Filled slots are recalled and empty
// ones fall back to a factory sound.
TEST_F (MainPlaylistCallbacks, RandomSirenNeverRepeatsASlotAndFallsBackToFactorySounds)
{
    PlaylistSlotHost host;
    // Filled and empty slots alternate, so both paths come up in the same run: 1 and 3 are
    // recalled, 0 and 2 are not.
    host.stored = { false, true, false, true };
    main->core.gestures.sirenSlotHost = &host;
    main->core.gestures.sirenRandom.setSeed (20261213);
    std::set<int> used;
    // No slot has the number -1, so the first draw passes the comparison with the previous one.
    auto last = -1;
    for (int i = 0; i < 1000; ++i)
    {
        // Emptied before each draw, so the comparison below also fails if a draw makes a second
        // call.
        host.calls.clear();
        main->playlistPanel->onSirenBetweenTracks();
        const auto slot = main->core.gestures.lastRandomSirenSlot;
        ASSERT_TRUE (juce::isPositiveAndBelow (slot, 4));
        ASSERT_NE (slot, last);
        last = slot;
        used.insert (slot);
        // Indexed by slot: slot 0 is empty and gets factory row 1, slot 1 is recalled as itself,
        // slot 2 gets factory row 2.
        const juce::String expected[] = { "factory 1", "recall 1", "factory 2", "recall 3" };
        ASSERT_EQ (host.calls, std::vector<juce::String> { expected[slot] });
        ASSERT_TRUE (engine().siren.trigger.load());
        main->playlistPanel->onSirenBetweenTracksEnd();
        ASSERT_FALSE (engine().siren.trigger.load());
    }
    EXPECT_EQ (used.size(), 4u);

    // Without a siren panel the gate still opens and closes.
    main->core.gestures.sirenSlotHost = nullptr;
    main->playlistPanel->onSirenBetweenTracks();
    EXPECT_TRUE (engine().siren.trigger.load());
    // The plain release closes the gate as well, not just the between-tracks end used in the loop
    // above.
    main->playlistPanel->onSirenRelease();
    EXPECT_FALSE (engine().siren.trigger.load());
}

// The first load only cues the track, a later one onto the idle deck starts it, and one onto a
// playing deck waits for the vinyl stop. The deck's title must follow what the player really holds
// at each stage.
TEST_F (MainPlaylistCallbacks, DoubleClickLoadCuesFirstThenStartsAndQueuesBehindAVinylStop)
{
    main->core.gestures.vinylStopMode = true;
    const auto first = wav ("first.wav"), second = wav ("second.wav"), third = wav ("third.wav");
    auto& panel = *main->playlistPanel;
    panel.onLoadToDeck1 (first);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (0).titleLine.loadedFileName == "first.wav"; }));
    EXPECT_TRUE (main->core.loads.deck1LoadedOnce);
    EXPECT_FALSE (player (0).isPlaying());

    panel.onLoadToDeck1 (second);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (0).titleLine.loadedFileName == "second.wav"; }));
    EXPECT_TRUE (player (0).isPlaying());

    // Playing in vinyl-stop mode: queued, the old title stays until the engine has it in.
    render (4);
    panel.onLoadToDeck1 (third);
    EXPECT_TRUE (engine().deck1VinylStopActive.load());
    render (20);
    EXPECT_EQ (deck (0).titleLine.loadedFileName, "second.wav");
    // Audio has to be rendered here, not just messages run, because the queued file goes in only
    // once the engine has worked through the vinyl stop.
    ASSERT_TRUE (renderUntil ([&] { return player (0).getCurrentPath() == third.getFullPathName(); }));
    EXPECT_EQ (deck (0).titleLine.loadedFileName, "third.wav");

    // A file the player cannot read never shows.
    const auto broken = test::homeFile ("broken.wav");
    ASSERT_TRUE (broken.replaceWithText ("not audio"));
    main->core.gestures.vinylStopMode = false;
    panel.onLoadToDeck1 (broken);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return player (0).getLoadProblem().isNotEmpty(); }));
    // The load problem is already known at this point; the extra wait gives a late title change
    // time to show up.
    test::runMessageLoopFor (20);
    EXPECT_EQ (deck (0).titleLine.loadedFileName, "third.wav");
}

// A drop always lets a playing deck 1 run down first, even with the mode off, and the new track
// then starts by itself. With deck 1 idle it loads and starts without a queue.
TEST_F (MainPlaylistCallbacks, DropQueuesBehindAPlayingDeckOneEvenOutsideVinylStopMode)
{
    main->core.gestures.vinylStopMode = false;
    const auto playing = wav ("playing.wav"), dropped = wav ("dropped.wav"), other = wav ("other.wav");
    loadAndPlay (0, playing);
    loadAndPlay (1, other);
    render (4);
    main->playlistPanel->onDropToDeck1 (dropped);
    EXPECT_TRUE (engine().deck1VinylStopActive.load());
    // The full path waits in the engine while the old track runs down, and the player reports it
    // as its own only after the switch.
    EXPECT_EQ (engine().pendingDeck1LoadPath, dropped.getFullPathName());
    ASSERT_TRUE (renderUntil ([&] { return player (0).getCurrentPath() == dropped.getFullPathName(); }));
    EXPECT_TRUE (player (0).isPlaying());
    EXPECT_FALSE (player (1).isPlaying());   // deck 2 was stopped first

    // Deck 1 idle: loaded and started.
    player (0).stop();
    // The stop takes effect through rendered audio, so the next drop must wait until the deck
    // really reads as idle.
    ASSERT_TRUE (renderUntil ([&] { return ! player (0).isPlaying(); }));
    main->playlistPanel->onDropToDeck1 (other);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (0).titleLine.loadedFileName == "other.wav"; }));
    EXPECT_TRUE (player (0).isPlaying());
}

// Deck 2 is rewound only when it plays alone; with both playing, deck 1 alone or neither, deck 1
// is taken.
TEST_F (MainPlaylistCallbacks, RewindTakesTheDeckTheRoomHears)
{
    struct Case
    {
        bool deck1Plays, deck2Plays;
        int rewound;
    };
    for (const auto& c : { Case { false, true, 1 }, Case { true, true, 0 }, Case { true, false, 0 }, Case { false, false, 0 } })
    {
        SCOPED_TRACE (c.rewound);
        // Cleared by hand so that a rewind begun in the case before cannot pass for one begun in
        // this case.
        engine().deck1RewindActive = false;
        engine().deck2RewindActive = false;
        for (const auto deck : { 0, 1 })
        {
            player (deck).unload();
            if (deck == 0 ? c.deck1Plays : c.deck2Plays)
                loadAndPlay (deck, wav ("deck" + juce::String (deck) + ".wav"));
        }
        main->playlistPanel->onRewind();
        EXPECT_EQ (engine().deck1RewindActive.load(), c.rewound == 0);
        EXPECT_EQ (engine().deck2RewindActive.load(), c.rewound == 1);
        main->playlistPanel->onRewindRelease();
        // The release does not ask which deck was rewinding: both decks are told to stop fast.
        EXPECT_TRUE (engine().deck1Rewind.fastStop.load() && engine().deck2Rewind.fastStop.load());
    }
}

// The tempo is held between 20 and 300: 10 becomes 20, 400 becomes 300 and 128 passes unchanged.
// The echo's read-out must show the clamped value, not the requested one.
TEST_F (MainPlaylistCallbacks, TempoReachesTheEngineClamped)
{
    auto& panel = *main->playlistPanel;
    for (const auto& [bpm, expected] : { std::pair { 10.0f, 20.0 }, { 400.0f, 300.0 }, { 128.0f, 128.0 } })
    {
        panel.onBpmChanged (bpm);
        EXPECT_DOUBLE_EQ (engine().tapTempo.bpm, expected);
        ASSERT_NE (nullptr, main->delayPanel);
        EXPECT_EQ (main->delayPanel->bpmLabel.getText(), DelayPanel::tempoText (expected));   // the echo's read-out follows
    }

    // A loaded entry's tempo, and its name on the deck it went to.
    const auto file = wav ("tempo.wav");
    PlaylistEntry entry = PlaylistEntry::forPath (file.getFullPathName());
    entry.bpm = 96.0f;
    // The entry has to be in the list before the load is reported, because the callback gets only
    // the file and the deck, and the tempo comes from the entry.
    panel.replaceEntries ({ entry });
    // Decks count from 0 here, so 1 is deck 2, whose title is checked below.
    panel.onTrackLoaded (file, 1);
    EXPECT_DOUBLE_EQ (engine().tapTempo.bpm, 96.0);
    EXPECT_EQ (deck (1).titleLine.loadedFileName, "tempo.wav");
}

TEST_F (MainPlaylistCallbacks, CuePreviewPlaysRegularFilesOnTheCuePlayerOnly)
{
    auto& panel = *main->playlistPanel;
    auto& preview = engine().playlistPlayer;
    const auto file = wav ("preview.wav");
    // Set above full level on purpose: the preview must come out at 1.0, not 3.0.
    engine().cueVolume = 3.0f;
    panel.onCuePreview (file, true);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return engine().cueDeckPL.load(); }));
    EXPECT_TRUE (preview.isPlaying());
    EXPECT_FLOAT_EQ (preview.volume.load(), 1.0f);
    EXPECT_FALSE (player (0).loaded.load() || player (1).loaded.load());

    // A pipe exists on disk and has a fitting name, yet opening one to read can block until
    // something writes to it, so existence alone is not enough for a preview.
    const auto fifo = test::homeFile ("pipe.wav");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // The good preview is still running when the loop begins, so the first refused file must also
    // silence it. The good file comes last, as an ordinary stop.
    for (const auto& bad : { test::homeFile ("missing.wav"), test::homeFile (""), fifo, file })
    {
        SCOPED_TRACE (bad.getFullPathName());
        // True asks for a preview and false ends one, so only the good file is passed with false.
        // The checks follow without running the message loop, so the silence has to be immediate.
        panel.onCuePreview (bad, bad != file ? true : false);
        EXPECT_FALSE (engine().cueDeckPL.load());
        EXPECT_FALSE (preview.isPlaying());
    }

    // Stopped before its load completed: it stays silent.
    const auto next = wav ("next.wav");
    // No messages run between the start and the stop, so the stop arrives while the load is still
    // on its way.
    panel.onCuePreview (next, true);
    panel.onCuePreview ({}, false);
    // The load itself is not cancelled: the file does arrive in the player, and only its start is
    // held back.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return preview.getCurrentPath() == next.getFullPathName(); }));
    test::runMessageLoopFor (20);
    EXPECT_FALSE (engine().cueDeckPL.load());
    EXPECT_FALSE (preview.isPlaying());
}

// Both decks share one position in the list. From a, deck 2's NEXT moves to b, deck 1's NEXT goes
// on to c, and deck 1's restart steps back to b.
TEST_F (MainPlaylistCallbacks, DeckNextRestartAndOwnLoadsGoThroughThePlaylist)
{
    main->core.gestures.vinylStopMode = false;
    const auto a = wav ("a.wav"), b = wav ("b.wav"), c = wav ("c.wav");
    auto& panel = *main->playlistPanel;
    juce::Array<PlaylistEntry> entries;
    for (const auto& f : { a, b, c })
        entries.add (PlaylistEntry::forPath (f.getFullPathName()));
    // Only the last entry is given this tempo, so finding it in the engine at the end shows that
    // c's own entry was used.
    entries.getReference (2).bpm = 140.0f;
    panel.replaceEntries (entries);

    // Deck 2's NEXT: the second entry on deck 2, started.
    click (deck (1).nextButton);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return player (1).isPlaying(); }));
    EXPECT_EQ (player (1).getCurrentPath(), b.getFullPathName());

    // Deck 1's NEXT: the entry after the current one on deck 1.
    click (deck (0).nextButton);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return player (0).getCurrentPath() == c.getFullPathName(); }));
    EXPECT_EQ (panel.list.currentIndex, 2);

    // Deck 1's restart near the start: the entry before.
    click (deck (0).restartButton);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return player (0).getCurrentPath() == b.getFullPathName(); }));

    // A file deck 2 loaded by itself becomes current, with its tempo.
    deck (1).loadFileAsync (c);
    // The deck was not told about the list, so the panel has to match the loaded file to its
    // entry: c is index 2, and deck index 1 is deck 2.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return panel.list.currentIndex == 2 && panel.list.currentDeck == 1; }));
    EXPECT_DOUBLE_EQ (engine().tapTempo.bpm, 140.0);
}

// The deck's timer ends a drop highlight whose drag is gone, but not while the
// window's drag is still running: a row held over the deck keeps it lit however
// long the performer takes, and the drop puts it out.
TEST_F (MainPlaylistCallbacks, ARowHeldOverADeckKeepsItLitUntilItIsDropped)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const auto row = wav ("row.wav");
    main->playlistPanel->addFiles ({ row.getFullPathName() });
    ASSERT_TRUE (showAndAcceptClicks());
    auto& table = main->playlistPanel->table;
    auto& target = deck (0);
    juce::uint32 now = 0;
    // The deck reads its time from here, so the test can jump far ahead without waiting.
    target.panelClock = [&now] { return now; };

    // Row and deck centres are both turned into the main component's coordinates, because the
    // mouse events below are sent to it.
    const auto from = main->getLocalPoint (&table, table.getRowPosition (0, true).getCentre()).toFloat();
    const auto to = main->getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    test::peerMove (*main, from);
    test::peerPress (*main, from);
    // Pressing again with the button already down acts as a drag. Eight even steps lead from the
    // row to the deck: step 4 is halfway and step 8 lands on the deck's centre.
    for (int step = 1; step <= 8; ++step)
        test::peerPress (*main, from + (to - from) * ((float) step / 8.0f));
    ASSERT_TRUE (target.drops.fileDragActive);

    // Ticks long past the stale limit, the row still held there.
    now = 100000;
    for (int tick = 0; tick < 5; ++tick)
    {
        target.tick();
        // Runs whatever the tick has posted, so a highlight cleared by a message would be noticed
        // too.
        ASSERT_TRUE (test::runPostedMessages());
        EXPECT_TRUE (target.drops.fileDragActive) << "tick " << tick;
    }

    test::peerRelease (*main, to);
    EXPECT_FALSE (target.drops.fileDragActive);
    // One more tick after the drop must not light the deck again.
    target.tick();
    EXPECT_FALSE (target.drops.fileDragActive);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return player (0).getCurrentPath() == row.getFullPathName(); }));
    // The dragged row's picture fades out on the desktop before the window goes.
    EXPECT_TRUE (test::runMessageLoopUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }));
}
