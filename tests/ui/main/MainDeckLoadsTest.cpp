/*
 * Checks what a request for a track does to a deck: load at once, ask first, wait for a vinyl
 * stop, or put further files on the playlist. The requests go in through the deck panels and the
 * deck wiring, and the outcome is read from the title line, the player, the engine's flags and the
 * scripted boxes. A title appears only once the message loop has run, so the cases wait for the
 * expected name before they look at the player. Sound advances only when a case renders blocks, so
 * a fade or a vinyl stop ends only if the test drives it. The time text of minutes and seconds is
 * checked on its own at the end.
 */
#include "ui/main/MainDeckRig.h"
#include "ui/main/MinutesSeconds.h"

#include <gtest/gtest.h>

namespace
{
using MainDeckLoads = test::MainDeckTest;
}   // namespace

TEST_F (MainDeckLoads, AnIdleDeckLoadsAtOnceAndAPlayingOneAsksWithTheTracksName)
{
    main->singleDeckView = false;
    const auto old = wav ("old.wav"), dub = wav ("dub.plate.wav");
    for (const auto index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        // Stopped, then paused: no question, cued only in the two-deck view.
        deck (index).onLoadRequested (old);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (index).titleLine.loadedFileName == "old.wav"; }));
        player (index).play();
        player (index).stop();
        // 20 blocks of 512 frames at 48 kHz are about 213 ms, enough for the stop to fade out, so
        // the deck counts as idle when the next request comes.
        render (20);
        deck (index).onLoadRequested (dub);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (index).titleLine.loadedFileName == "dub.plate.wav"; }));
        EXPECT_FALSE (player (index).isPlaying());
        EXPECT_TRUE (dialogs->boxes.empty());

        // Playing: the question; Cancel changes nothing, Replace loads without starting anything.
        player (index).play();
        // The answers run in this order because 0 (Cancel) must leave the deck playing: only then
        // does the second request bring up the question again, for 1 to accept.
        for (const auto answer : { 0, 1 })
        {
            deck (index).onLoadRequested (old);
            ASSERT_TRUE (dialogs->boxOpen());
            const auto& box = dialogs->boxes.back();
            EXPECT_EQ (box.title, "Replace Currently Playing Track?");
            EXPECT_EQ (box.message, "Deck " + juce::String (index + 1)
                                        + " is currently playing. Load \"old\" and replace it?");
            ASSERT_EQ (box.buttons.size(), 2u);
            EXPECT_EQ (box.buttons[0].text, "Replace");
            EXPECT_EQ (box.buttons[0].result, 1);
            EXPECT_EQ (box.buttons[1].text, "Cancel");
            dialogs->answer (answer);
        }
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (index).titleLine.loadedFileName == "old.wav"; }));
        EXPECT_EQ (player (index).getCurrentPath(), old.getFullPathName());
        // The next deck's first check expects no boxes at all, so this deck's two questions must
        // go.
        dialogs->boxes.clear();
        player (index).unload();
    }

    // The name in the question is the file's own, dots and all.
    loadAndPlay (0, old);
    deck (0).onLoadRequested (dub);
    // Only the last extension is cut: "dub.plate.wav" becomes "dub.plate", not "dub".
    EXPECT_EQ (dialogs->boxes.back().message, "Deck 1 is currently playing. Load \"dub.plate\" and replace it?");
}

TEST_F (MainDeckLoads, SingleDeckViewCuesTheFirstTrackAndStartsTheNext)
{
    main->singleDeckView = true;
    main->core.gestures.vinylStopMode = false;
    const auto first = wav ("first.wav"), second = wav ("second.wav");
    main->deckWiring.loadDeckDirect (0, first);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (0).titleLine.loadedFileName == "first.wav"; }));
    // The first load raises this flag and leaves the deck cued; with the flag up, the next load
    // starts the deck by itself.
    EXPECT_TRUE (main->core.loads.deck1LoadedOnce);
    EXPECT_FALSE (player (0).isPlaying());

    main->deckWiring.loadDeckDirect (0, second);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (0).titleLine.loadedFileName == "second.wav"; }));
    EXPECT_TRUE (player (0).isPlaying());

    // Deck 2 has no first-load rule.
    main->deckWiring.loadDeckDirect (1, first);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (1).titleLine.loadedFileName == "first.wav"; }));
    EXPECT_TRUE (player (1).isPlaying());
}

// The queued file shows once the engine has loaded it after the stop, never
// before: a file it cannot read leaves the old title in place.
TEST_F (MainDeckLoads, VinylModeReplacesAfterTheStopAndShowsOnlyWhatLoaded)
{
    main->singleDeckView = true;
    main->core.gestures.vinylStopMode = true;
    // With the flag already up, a load into deck 1 starts playing, which gives the vinyl stop
    // something to stop.
    main->core.loads.deck1LoadedOnce = true;
    const auto old = wav ("old.wav"), next = wav ("next.wav");
    const auto unreadable = test::homeFile ("unreadable.wav");
    ASSERT_TRUE (unreadable.replaceWithText ("RIFF but not really"));
    for (const auto index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        auto& loadOnEnd = index == 0 ? engine().deck1LoadOnVinylEnd : engine().deck2LoadOnVinylEnd;
        // Each file is requested while "old.wav" plays. The unreadable one must leave the deck
        // stopped with the old title and path, the good one must take over and play.
        for (const auto& file : { unreadable, next })
        {
            // After the unreadable round the title still reads "old.wav", so without clearing it
            // the wait below would end before the new load had happened.
            deck (index).titleLine.loadedFileName.clear();
            main->deckWiring.loadDeckDirect (index, old);
            ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (index).titleLine.loadedFileName == "old.wav"; }));
            ASSERT_TRUE (player (index).isPlaying());
            render (10);

            main->deckWiring.loadDeckDirect (index, file);
            // While the deck plays, the request only arms this flag; title and player keep the old
            // file until the stop has run out.
            EXPECT_TRUE (loadOnEnd.load());
            EXPECT_EQ (deck (index).titleLine.loadedFileName, "old.wav");
            // renderUntil ends by running the engine's pending deck actions, so the queued load is
            // done when it returns and the title can be checked without a wait.
            renderUntil ([&] { return ! loadOnEnd.load(); });
            EXPECT_EQ (deck (index).titleLine.loadedFileName, file == next ? "next.wav" : "old.wav");
            EXPECT_EQ (player (index).isPlaying(), file == next);
            EXPECT_EQ (player (index).getCurrentPath(), (file == next ? next : old).getFullPathName());
        }
        player (index).unload();
    }
}

TEST_F (MainDeckLoads, DropsFurtherFilesGoToThePlaylist)
{
    const auto a = wav ("a.wav"), b = wav ("b.wav"), c = wav ("c.wav");
    const auto before = main->playlistPanel->getNumEntries();
    deck (1).filesDropped ({ a.getFullPathName(), b.getFullPathName(), c.getFullPathName() }, 5, 5);
    // The first file goes to the deck and the other two to the playlist, hence plus 2. They are
    // there as soon as the drop returns, whereas the deck's title needs the message loop.
    EXPECT_EQ (main->playlistPanel->getNumEntries(), before + 2);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return deck (1).titleLine.loadedFileName == "a.wav"; }));
}

TEST_F (MainDeckLoads, RefusedMicrophoneShowsTheNotice)
{
    ASSERT_TRUE (engine().onInputAccessDenied != nullptr);
    // Calling the engine's hook directly plays the refusal, so no real microphone or system prompt
    // is involved.
    engine().onInputAccessDenied();
    ASSERT_EQ (dialogs->boxes.size(), 1u);
    EXPECT_EQ (dialogs->boxes[0].title, "Microphone access is off");
    EXPECT_EQ (dialogs->boxes[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (dialogs->boxes[0].message.contains ("turned off.\n\nOpen System Settings"));
}

TEST (MinutesSeconds, WholeSecondsAsMinutesAndSeconds)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Negative times show as zero and fractions are cut, not rounded: 61.9 s is 61 whole seconds,
    // so "01:01". There is no hours field, so 6000 s gives 100 minutes.
    for (const auto c : { Case { -5.0, "00:00" }, Case { 0.0, "00:00" }, Case { 61.9, "01:01" },
                          Case { 3599.9, "59:59" }, Case { 6000.0, "100:00" } })
        EXPECT_EQ (formatMinutesSeconds (c.seconds), c.text) << c.seconds;
}
