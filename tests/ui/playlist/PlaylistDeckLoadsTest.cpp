// Entries onto the decks: the replace question, next, previous and restart,
// NEXT TUNE, superseded loads, marks of tracks loaded elsewhere, bad indices
// and the cue buttons.
#include "ui/playlist/PlaylistSetRig.h"

#include <gtest/gtest.h>

namespace
{
using test::SetRig;

// Four 12-s tracks in HOME, listed in name order.
std::vector<juce::File> fourTracks()
{
    // Entry indices in the tests below count in this order: 0 is a-one, 3 is d-four, until a test
    // sorts the list.
    return { SetRig::track ("a-one.wav", 12.0), SetRig::track ("b-two.wav", 12.0), SetRig::track ("c-three.wav", 12.0),
             SetRig::track ("d-four.wav", 12.0) };
}

// Decks count from 0 here, so deck 1 is the rig's deck2 and the one the dialogs call "Deck 2".
juce::String deckPath (SetRig& r, int deck) { return r.player (deck).getCurrentPath(); }

bool waitForPath (SetRig& r, int deck, const juce::File& file)
{
    // Loads finish through the message loop, so it has to run while waiting. The path only shows
    // that the file is on the deck; whether it plays is checked separately.
    return test::runMessageLoopUntil ([&] { return deckPath (r, deck) == file.getFullPathName(); });
}
}   // namespace

TEST (PlaylistDeckLoads, APlayingDeckAsksFirstUnlessVinylStopModeIsOn)
{
    SetRig r;
    const auto files = fourTracks();
    r.listFiles (files);
    bool vinylStopMode = false;
    // The panel gets the flag's address, so the assignment further down switches the mode without
    // another call.
    r.panel.setVinylStopModeFlag (&vinylStopMode);
    ASSERT_TRUE (r.startEntry (0, 1));

    // Cancel changes nothing.
    r.panel.decks.loadTrackToDeck (2, 1, false);
    ASSERT_TRUE (r.dialogs.boxOpen());
    const auto box = r.dialogs.boxes.back();
    EXPECT_EQ (box.title, "Replace Currently Playing Track?");
    EXPECT_EQ (box.message, "Deck 2 is currently playing. Load \"c-three\" and replace it?");
    EXPECT_EQ (box.icon, juce::MessageBoxIconType::QuestionIcon);
    ASSERT_EQ (box.buttons.size(), 2u);
    EXPECT_EQ (box.buttons[0].text, "Replace");
    EXPECT_EQ (box.buttons[0].result, 1);
    EXPECT_EQ (box.buttons[1].text, "Cancel");
    r.dialogs.answer (0);
    // A load started in spite of Cancel would arrive later; without this pause the checks below
    // could pass too early.
    test::runMessageLoopFor (50);
    EXPECT_EQ (deckPath (r, 1), files[0].getFullPathName());
    EXPECT_TRUE (r.deck2.player.isPlaying());

    // Replace after the list was sorted the other way loads the track it named.
    r.panel.decks.loadTrackToDeck (2, 1, false);
    // The question is still open here. The order becomes d, c, b, a, so index 2, which named
    // c-three when the load was asked for, now names b-two; the answer must go by the track and
    // not by the index.
    r.panel.rows.sortOrderChanged (PlaylistColumn::name, false);
    ASSERT_NE (r.panel.getTrackPath (2), files[2].getFullPathName());
    r.dialogs.answer (1);
    ASSERT_TRUE (waitForPath (r, 1, files[2]));
    // Looked up through the path because c-three has moved from index 2 to index 1.
    EXPECT_EQ (r.panel.getTrackPath (r.panel.list.currentIndex), files[2].getFullPathName());

    // Vinyl-stop mode: straight onto the playing deck.
    r.deck2.player.play();
    vinylStopMode = true;
    const auto boxesBefore = r.dialogs.boxes.size();
    // The list is still in reverse order, so d-four is found by its path: it is now entry 0, not
    // 3.
    r.panel.decks.loadTrackToDeck (r.panel.entryIndexForPath (files[3].getFullPathName()), 1, false);
    ASSERT_TRUE (waitForPath (r, 1, files[3]));
    EXPECT_EQ (r.dialogs.boxes.size(), boxesBefore);
}

TEST (PlaylistDeckLoads, PreviousRestartsPastThreeSecondsElseGoesBack)
{
    struct Case
    {
        double secondsIn;
        int current, expectedEntry;
        bool restarted;
    };
    // At 5 s entry 2 starts over; at 2 s entry 2 gives way to entry 1; at 2 s entry 0 has nothing
    // before it and is played again, with no wrap to entry 3.
    for (const auto& c : { Case { 5.0, 2, 2, true }, Case { 2.0, 2, 1, false }, Case { 2.0, 0, 0, false } })
    {
        SCOPED_TRACE (c.secondsIn);
        SetRig r;
        const auto files = fourTracks();
        r.listFiles (files);
        ASSERT_TRUE (r.startEntry (c.current, 0));
        // The position may run slightly past the target; 2 s leaves a margin below the
        // three-second limit.
        ASSERT_TRUE (r.tickUntil ([&] { return r.deck1.player.getPositionSeconds() >= c.secondsIn; }));
        r.deck1.player.stop();
        // With the deck at rest, the playing state awaited further down can only come from
        // previousOrRestart.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! r.deck1.player.isPlaying(); }));
        r.panel.previousOrRestart();
        if (c.restarted)
        {
            ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.deck1.player.getPositionSeconds() < 0.1; }));
            EXPECT_EQ (deckPath (r, 0), files[(size_t) c.current].getFullPathName());
            continue;
        }
        // For entry 0 the path is the same before and after, so the position, at least 2 s before
        // and now under 1 s, is what shows that the track began again.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.panel.list.currentIndex == c.expectedEntry
                                                             && r.deck1.player.isPlaying()
                                                             && r.deck1.player.getPositionSeconds() < 1.0; }));
        EXPECT_EQ (deckPath (r, 0), files[(size_t) c.expectedEntry].getFullPathName());
        EXPECT_EQ (r.selectedRows(), std::vector<int> { c.expectedEntry });
    }
}

TEST (PlaylistDeckLoads, NextWrapsAndNextTuneGoesToTheIdleDeckWithoutStarting)
{
    SetRig r;
    const auto files = fourTracks();
    r.listFiles (files);

    // Nothing loaded or selected: NEXT starts the second entry; after the last, the first.
    r.panel.selectNext (1);
    ASSERT_TRUE (waitForPath (r, 1, files[1]));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.deck2.player.isPlaying(); }));
    r.deck2.player.stop();
    // Entry 3 is the last of four, so the next one wraps to entry 0.
    ASSERT_TRUE (r.startEntry (3, 0));
    r.panel.selectNext (0);
    ASSERT_TRUE (waitForPath (r, 0, files[0]));
    EXPECT_EQ (r.panel.list.currentIndex, 0);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return r.deck1.player.isPlaying(); }));

    // Deck 1 plays: NEXT TUNE cues entry 1 on deck 2.
    r.deck2.player.unload();
    r.panel.decks.playNextOnIdleDeck();
    // Deck 2 already held b-two from the first step; only because it was unloaded does this wait
    // prove a new load.
    ASSERT_TRUE (waitForPath (r, 1, files[1]));
    // Time for an unwanted start to show, since the path can appear before playback would begin.
    test::runMessageLoopFor (50);
    EXPECT_FALSE (r.deck2.player.isPlaying());
    EXPECT_EQ (r.panel.list.currentDeck, 1);

    // Neither plays: deck 1 takes entry 2.
    r.deck1.player.stop();
    // The choice of deck depends on which one plays, so the stop must have taken effect before
    // NEXT TUNE is asked again.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! r.deck1.player.isPlaying(); }));
    r.panel.decks.playNextOnIdleDeck();
    ASSERT_TRUE (waitForPath (r, 0, files[2]));
    test::runMessageLoopFor (50);
    EXPECT_FALSE (r.deck1.player.isPlaying());
}

TEST (PlaylistDeckLoads, OnlyTheLaterOfTwoQuickLoadsMarksItsEntry)
{
    SetRig r;
    const auto files = fourTracks();
    r.listFiles (files);
    r.panel.decks.loadEntryToDeck (1, 0, false);
    // Asked for before the message loop runs again, so the load of entry 1 is superseded before
    // its completion can be heard.
    r.panel.decks.loadEntryToDeck (3, 0, false);
    ASSERT_TRUE (waitForPath (r, 0, files[3]));
    // Leaves time for a late completion of the first load, which would wrongly mark entry 1.
    test::runMessageLoopFor (50);
    EXPECT_EQ (r.panel.list.currentIndex, 3);
    EXPECT_FALSE (r.panel.isPlayed (1));
    EXPECT_TRUE (r.panel.isPlayed (3));
    EXPECT_EQ (r.loadedTracks.size(), 1u);
}

TEST (PlaylistDeckLoads, MarkTrackLoadedMatchesTheExactPathOnly)
{
    SetRig r;
    // The first two paths differ only in case, so a comparison that ignored case would mark entry
    // 0 instead of entry 1.
    r.setTracks ({ { "/m/Dub.wav" }, { "/m/dub.wav" }, { "/m/Roots.wav" } });
    r.panel.markTrackLoaded ("/m/dub.wav", 1);
    EXPECT_EQ (r.panel.list.currentIndex, 1);
    EXPECT_EQ (r.panel.list.currentDeck, 1);
    EXPECT_TRUE (r.panel.isPlayed (1));
    EXPECT_FALSE (r.panel.isPlayed (0));
    // Not listed: nothing becomes current or played.
    r.panel.markTrackLoaded ("/m/DUB.WAV", 0);
    EXPECT_EQ (r.panel.list.currentIndex, 1);
    EXPECT_FALSE (r.panel.isPlayed (0));
    EXPECT_TRUE (r.bpms.empty());   // no tempo: the caller applies it
}

TEST (PlaylistDeckLoads, IndicesOutOfRangeAndLateCompletionsDoNothing)
{
    SetRig r;
    const auto files = fourTracks();
    r.listFiles (files);
    // One below the first index, one past the last (0 to 3), and one far outside.
    for (const auto index : { -1, 4, 1000000 })
    {
        r.panel.decks.loadTrackToDeck (index, 0, true);
        r.panel.decks.loadEntryToDeck (index, 1, true);
    }
    // Both counters still at 0 show that no load was even begun, not merely that none finished.
    EXPECT_EQ (r.deck1.player.loadGeneration.load() + r.deck2.player.loadGeneration.load(), 0);
    EXPECT_TRUE (r.dialogs.boxes.empty());

    // The panel goes while its load runs: the deck loads, nothing else happens.
    r.panel.decks.loadEntryToDeck (0, 0, true);
    // Destroys the panel, so r.panel must not be used from here on.
    r.owned.reset();
    ASSERT_TRUE (waitForPath (r, 0, files[0]));
    test::runMessageLoopFor (50);
    // The load was asked to start playing, but that step belongs to the panel's completion, which
    // no longer runs.
    EXPECT_FALSE (r.deck1.player.isPlaying());
}

TEST (PlaylistDeckLoads, CueButtonsPreviewTheSelectedEntryAndStopIt)
{
    SetRig r;
    std::vector<std::pair<juce::String, bool>> calls;
    r.panel.onCuePreview = [&] (const juce::File& f, bool play) { calls.emplace_back (f.getFullPathName(), play); };
    r.setTracks ({ { "/m/Dub.wav" }, { "/m/Roots.wav" } });

    // Setting the state without a notification leaves the handler uncalled; the test then calls
    // onClick itself, with the new state in place as after a real click.
    r.panel.buttons.cueButton.setToggleState (true, juce::dontSendNotification);
    r.panel.buttons.cueButton.onClick();   // nothing selected: nothing starts, the button stays on
    EXPECT_TRUE (calls.empty());
    r.selectRows ({ 1 });
    r.panel.buttons.cueButton.onClick();
    r.panel.buttons.cueButton.setToggleState (false, juce::dontSendNotification);
    r.panel.buttons.cueButton.onClick();
    r.panel.buttons.cueButton.setToggleState (true, juce::dontSendNotification);
    r.panel.buttons.cueStopButton.onClick();
    EXPECT_FALSE (r.panel.buttons.cueButton.getToggleState());
    // One start from the cue button, then two stops: one from switching it off, one from the stop
    // button. Switching it back on in between adds no call because onClick was not run.
    const std::vector<std::pair<juce::String, bool>> expected { { "/m/Roots.wav", true }, { "", false }, { "", false } };
    EXPECT_EQ (calls, expected);
}
