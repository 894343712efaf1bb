/*
 * Checks the decks' transport, cue, rewind and microphone buttons against the state of the engine
 * and the radio. A click runs the button's handler at once, but a fade, a vinyl stop or a rewind
 * only proceeds as blocks are rendered. The cases therefore read the flags right after the click
 * and then render until the sound has followed. Loops reuse one main component, so a round has to
 * leave nothing behind that would change the next one.
 */
#include "ui/main/MainDeckRig.h"

#include <gtest/gtest.h>

namespace
{
using MainDeckTransport = test::MainDeckTest;
}   // namespace

TEST_F (MainDeckTransport, PlayOnDeck2LeavesTheRadioAndPlaysDeck2)
{
    loadAndPlay (1, wav ("two.wav"));
    // Deck 2 holds a track but is stopped, and the 20 blocks let its fade end, so the later PLAY
    // click means start and not pause.
    player (1).stop();
    render (20);
    main->startRadioStation (0);
    ASSERT_TRUE (main->core.radio.on);
    ASSERT_TRUE (deck (0).isInRadioMode());

    clickPlay (1);
    EXPECT_FALSE (main->core.radio.on);
    EXPECT_FALSE (engine().radioMode.load());
    EXPECT_FALSE (deck (0).isInRadioMode());
    EXPECT_FALSE (main->header.radioButton.getToggleState());
    render (4);
    EXPECT_TRUE (player (1).isPlaying());
}

TEST_F (MainDeckTransport, PlayStopsTheOtherDeckUnlessADeckIsOnTheCueBus)
{
    struct Case
    {
        int cueMode;
        bool deck1OnCue;
        bool vinyl;
        bool deck1KeepsPlaying;
    };
    // Deck 1 keeps playing only when its cue button is on and the cue mode is not 0. In the second
    // case the button is on but the mode is 0, so deck 1 stops; the last two differ only in how it
    // stops, with a vinyl stop or without one.
    for (const auto c : { Case { 1, true, true, true }, Case { 0, true, true, false }, Case { 1, false, true, false },
                          Case { 1, false, false, false } })
    {
        SCOPED_TRACE (juce::String (c.cueMode) + " " + juce::String ((int) c.deck1OnCue) + " " + juce::String ((int) c.vinyl));
        // The interface and the engine each hold a vinyl mode value, so the test sets both to the
        // same one.
        main->core.gestures.vinylStopMode = c.vinyl;
        engine().vinylStopMode = c.vinyl;
        engine().cueMode = c.cueMode;
        loadAndPlay (0, wav ("one.wav"));
        ASSERT_TRUE (player (1).loadFile (wav ("two.wav")));
        if (c.deck1OnCue)
            click (deck (0).cueButton);
        render (4);

        clickPlay (1);
        EXPECT_TRUE (player (1).isPlaying());
        // Read before any rendering: the click has just raised the flag, and the blocks that
        // follow run the stop out.
        EXPECT_EQ (engine().deck1VinylStopActive.load(), c.vinyl && ! c.deck1KeepsPlaying);
        // Where deck 1 keeps playing, the condition never comes true and all 400 blocks run, about
        // 4.3 s, which the 10 s file outlasts.
        renderUntil ([&] { return ! player (0).isPlaying(); });
        EXPECT_EQ (player (0).isPlaying(), c.deck1KeepsPlaying);
        EXPECT_TRUE (player (1).isPlaying());

        // Back to a clean start for the next case.
        engine().cueDeck1 = engine().cueDeck2 = false;
        // The engine's flags were cleared directly, so the button must follow without a
        // notification; left on, the next round's click would switch the cue off instead of on.
        deck (0).cueButton.setToggleState (false, juce::dontSendNotification);
        player (0).unload();
        player (1).unload();
    }
}

TEST_F (MainDeckTransport, PauseOnDeck1InRadioModeLeavesTheRadioWithAVinylStopInVinylMode)
{
    for (const auto vinyl : { true, false })
    {
        SCOPED_TRACE (vinyl);
        main->core.gestures.vinylStopMode = vinyl;
        main->startRadioStation (1);
        deck (0).playButton.setToggleState (true, juce::dontSendNotification);   // radio: the timer leaves PLAY alone
        click (deck (0).playButton);
        EXPECT_FALSE (main->core.radio.on);
        EXPECT_FALSE (engine().radioMode.load());
        EXPECT_EQ (engine().deck1VinylStopActive.load(), vinyl);
        // The stop must run out here, or its flag would still be up in the next round, which
        // expects none.
        renderUntil ([&] { return ! engine().deck1VinylStopActive.load(); });
    }

    // Outside radio mode: a vinyl stop, or the player's fade.
    for (const auto vinyl : { true, false })
    {
        main->core.gestures.vinylStopMode = vinyl;
        loadAndPlay (1, wav ("two.wav"));
        render (4);
        // clickPlay first lets the deck's timer set PLAY to on, because the player runs; the click
        // then flips it to off, which means pause.
        clickPlay (1);
        EXPECT_EQ (engine().deck2VinylStopActive.load(), vinyl);
        EXPECT_TRUE (renderUntil ([&] { return ! player (1).isPlaying(); }));
    }
}

TEST_F (MainDeckTransport, NextAndRestartStepThroughTheStationsInRadioMode)
{
    main->startRadioStation (0);
    std::vector<int> stations;
    for (int i = 0; i < 3; ++i)
    {
        click (deck (0).nextButton);
        stations.push_back (main->core.radio.stationIndex);
    }
    for (int i = 0; i < 3; ++i)
    {
        click (deck (0).restartButton);
        stations.push_back (main->core.radio.stationIndex);
    }
    // There are three stations and the steps wrap at both ends: NEXT goes from 0 to 1, 2 and back
    // to 0, RESTART from 0 to 2, 1 and 0.
    EXPECT_EQ (stations, (std::vector<int> { 1, 2, 0, 2, 1, 0 }));

    // Outside radio mode NEXT starts no station.
    main->stopRadio();
    click (deck (0).nextButton);
    EXPECT_FALSE (main->core.radio.on);
}

TEST_F (MainDeckTransport, OneDeckOnCueAtATime)
{
    click (deck (0).cueButton);
    EXPECT_TRUE (engine().cueDeck1.load());
    click (deck (1).cueButton);
    EXPECT_TRUE (engine().cueDeck2.load());
    // Taking deck 2 on cue clears deck 1 in two places, the engine's flag and the button, and both
    // must agree.
    EXPECT_FALSE (engine().cueDeck1.load());
    EXPECT_FALSE (deck (0).cueButton.getToggleState());
    click (deck (0).cueButton);
    EXPECT_FALSE (engine().cueDeck2.load());
    EXPECT_FALSE (deck (1).cueButton.getToggleState());
    // Switching one off touches only that deck.
    click (deck (0).cueButton);
    EXPECT_FALSE (engine().cueDeck1.load());
    EXPECT_FALSE (engine().cueDeck2.load());
}

TEST_F (MainDeckTransport, RewindRunsFromThePressToTheNextBlockAndTheReleaseRunsItOut)
{
    for (const auto index : { 0, 1 })
    {
        SCOPED_TRACE (index);
        auto& rewind = index == 0 ? engine().deck1Rewind : engine().deck2Rewind;
        loadAndPlay (index, wav ("spin.wav"));
        // 40 blocks are about 0.43 s of playback, which gives the rewind something to run back
        // over.
        render (40);
        // The deck's REWIND held, then the same from its button.
        for (const auto fromButton : { false, true })
        {
            if (fromButton)
                deck (index).setRewind (true);
            else
                main->core.deckControls (index).setRewindHeld (true);
            // The press only raises the request; the rewind itself becomes active with the next
            // rendered block.
            EXPECT_TRUE ((index == 0 ? engine().deck1RewindActive : engine().deck2RewindActive).load());
            render (1);
            EXPECT_EQ (rewind.active.load(), 1);
            if (fromButton)
                deck (index).setRewind (false);
            else
                main->core.deckControls (index).setRewindHeld (false);
            // The release asks for a fast stop rather than ending the rewind, which stays active
            // until further blocks have run it out.
            EXPECT_TRUE (rewind.fastStop.load());
            EXPECT_TRUE (renderUntil ([&] { return rewind.active.load() == 0; }));
        }
        player (index).unload();
    }
}

TEST_F (MainDeckTransport, MicrophoneButtonsWriteAndFollowTheEngine)
{
    auto& p = deck (1);
    click (p.muteButton);
    EXPECT_TRUE (engine().micMuted.load());
    // These two values change behind the panel's back; the tick below carries them to the buttons.
    engine().micMuted = false;
    engine().micEnabled = true;
    p.tick();
    EXPECT_FALSE (p.muteButton.getToggleState());
    EXPECT_TRUE (p.micOnButton.getToggleState());
    // The tick has put the button on, so this click flips it to off and the handler disables the
    // microphone. Without the tick the click would have switched it on.
    click (p.micOnButton);
    EXPECT_FALSE (engine().micEnabled.load());
}
