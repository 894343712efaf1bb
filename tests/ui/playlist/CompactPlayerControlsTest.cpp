/*
 * Presses the compact player's buttons, bars and drop area and checks what reaches the engine, the
 * core and the host's callbacks. A test acts on a control, renders blocks offline so that the
 * players, siren or pads advance, and then reads engine state or measures the rendered sound.
 * Where the panel has to show a change made elsewhere, the rig's tick must run first, since that
 * is when buttons, colours and the time text follow the engine. Each test builds its own rig, so
 * no deck, kill or gain setting carries over to another.
 */
#include "ui/playlist/CompactPlayerRig.h"

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

namespace
{
// Two pitches far apart, so that toneDb can measure one deck while both sound in the same mix.
constexpr double deck1Hz = 440.0, deck2Hz = 2000.0;
}   // namespace

// PLAY on a playing deck 1: a vinyl stop (the sound lasts while it slows) in
// vinyl-stop mode, an 8 ms fade otherwise; deck 2 (turned down, so only deck 1
// is heard) plays on either way.
TEST (CompactPlayerControls, PlayStopsDeckOneByVinylStopOrFadeAndLeavesDeckTwoPlaying)
{
    for (const bool vinyl : { true, false })
    {
        SCOPED_TRACE (vinyl ? "vinyl stop" : "fade");
        test::CompactPlayerRig rig;
        auto& e = *rig.engine;
        rig.loadDeck1 ("one", 10.0);
        ASSERT_TRUE (e.deck2Player.loadFile (test::writeWavFile ("two.wav", test::toneFile (deck2Hz, 10.0, 0.25f, test::defaultRate), test::defaultRate)));
        e.deck2Player.setVolume (0.0f);
        e.deck1Player.play();
        e.deck2Player.play();
        rig.core->gestures.setVinylStopMode (vinyl);
        rig.render (20);

        test::click (rig.player->playButton);
        const auto after = rig.render (30);
        // Sixteen blocks from block 10 end at block 26, inside the 30 rendered. An 8 ms fade is
        // long over by block 10, while the slowing vinyl stop still sounds there, so the two modes
        // fall on opposite sides of the limits below.
        const float lastingDb = test::rmsDb (after, 0, 10 * test::defaultBlock, 16 * test::defaultBlock);   // 0.1 .. 0.28 s after
        if (vinyl)
            EXPECT_GT (lastingDb, -40.0f);
        else
            EXPECT_LT (lastingDb, -70.0f);
        EXPECT_TRUE (e.deck2Player.isPlaying());
        rig.render (100);   // past the 0.9 s vinyl stop
        EXPECT_FALSE (rig.deck1Plays());
        EXPECT_TRUE (e.deck2Player.isPlaying());
    }
}

// Both decks stay audible here, and each tone is measured over the same blocks 10 to 29, so a
// start that silenced deck 2 would fail even if its player still reported playing.
TEST (CompactPlayerControls, PlayStartsAStoppedDeckOneWithoutTouchingDeckTwo)
{
    test::CompactPlayerRig rig;
    auto& e = *rig.engine;
    rig.loadDeck1 ("one", 10.0);
    ASSERT_TRUE (e.deck2Player.loadFile (test::writeWavFile ("two.wav", test::toneFile (deck2Hz, 10.0, 0.25f, test::defaultRate), test::defaultRate)));
    e.deck2Player.play();
    test::click (rig.player->playButton);
    const auto out = rig.render (30);
    EXPECT_TRUE (rig.deck1Plays());
    EXPECT_TRUE (e.deck2Player.isPlaying());
    EXPECT_GT (test::toneDb (out, deck1Hz, test::defaultRate, 0, 10 * test::defaultBlock, 20 * test::defaultBlock), -30.0f);
    EXPECT_GT (test::toneDb (out, deck2Hz, test::defaultRate, 0, 10 * test::defaultBlock, 20 * test::defaultBlock), -30.0f);
}

// PLAY on a track that has played out plays it again from the top, heard and
// shown (the play glyph turns to pause, the time runs from 00:00), as the full
// face's PLAY does.
TEST (CompactPlayerControls, PlayAtTheEndOfATrackPlaysItAgainFromTheTop)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    rig.loadDeck1 ("short", 1.0);
    rig.engine->deck1Player.play();
    // The bound of 200 blocks, about two seconds for a one-second track, makes a deck that never
    // ends fail the assertion below instead of hanging the test.
    for (int i = 0; i < 200 && rig.deck1Plays(); ++i)
        rig.render (1);
    rig.render (2);
    ASSERT_FALSE (rig.deck1Plays());
    rig.tick();
    ASSERT_EQ (p.display.timeText, "00:01 / 00:01");

    test::click (p.playButton);
    const auto out = rig.render (30);
    rig.tick();
    EXPECT_TRUE (rig.deck1Plays());
    EXPECT_GT (test::toneDb (out, deck1Hz, test::defaultRate, 0, 10 * test::defaultBlock, 20 * test::defaultBlock), -10.0f);
    // Thirty blocks are about 0.3 s, so a position under 0.5 s is possible only if playback went
    // back to the top; it also keeps the shown time at 00:00.
    EXPECT_LT (rig.engine->deck1Player.getPositionSeconds(), 0.5);
    EXPECT_EQ (p.display.timeText, "00:00 / 00:01");
    EXPECT_EQ (p.playButton.getGlyph(), 2);
}

// The siren held open from elsewhere: each SIREN press still restarts the
// sweep from its start, as a fresh press of a closed gate does.
TEST (CompactPlayerControls, EverySirenPressIsANewRisingEdge)
{
    test::CompactPlayerRig rig;
    auto& siren = rig.engine->siren;
    auto& button = rig.player->gestures.sirenButton;
    siren.lfoRetrig = true;
    // Opens the closed gate once to get the reference: the frequency after one block of a fresh
    // sweep.
    button.onHoldChanged (true);
    rig.render (1);
    const float startHz = siren.outputFrequency.load();

    // No release comes between the presses, so both find the gate already open; the second also
    // has the trigger set from outside the button.
    for (int press = 0; press < 2; ++press)
    {
        SCOPED_TRACE (press);
        rig.render (90);   // about a second into the sweep
        // The sweep must have left its start by over 10 %, or the 5 % check below would pass
        // without any restart. From 400 Hz, say, it has to be more than 40 Hz away and then come
        // back to within 20 Hz.
        ASSERT_GT (std::abs (siren.outputFrequency.load() - startHz), startHz * 0.1f);
        if (press == 1)
            siren.setTrigger (true);   // held open from elsewhere as well
        button.onHoldChanged (true);
        rig.render (1);
        EXPECT_NEAR (siren.outputFrequency.load(), startHz, startHz * 0.05f);
    }
    // One release closes the gate, however many presses and outside triggers came before it.
    button.onHoldChanged (false);
    EXPECT_FALSE (siren.trigger.load());
}

// One click on a kill button: the four bands' kills before it, the button clicked and the kills
// expected after it. Bands run SUB, BASS, MID, HI.
struct KillCase
{
    const char* what;
    bool link;
    std::array<bool, 4> before;
    int clicked;
    std::array<bool, 4> after;
};

// With the link on, bands 0 and 1 form one pair and 2 and 3 the other, and the partner is given
// the clicked band's new state. In "BASS set, not flipped" SUB goes from off to on and BASS,
// already on, stays on; flipping it would have turned it off.
TEST (CompactPlayerControls, KillButtonsActAloneOrInLinkedPairs)
{
    const KillCase cases[] = {
        { "alone", false, { false, true, false, false }, 0, { true, true, false, false } },
        { "alone off", false, { true, true, false, false }, 0, { false, true, false, false } },
        { "SUB takes BASS along", true, { false, false, false, false }, 0, { true, true, false, false } },
        { "BASS set, not flipped", true, { false, true, false, false }, 0, { true, true, false, false } },
        { "BASS off takes SUB", true, { true, true, false, false }, 1, { false, false, false, false } },
        { "MID with HI", true, { false, false, false, true }, 2, { false, false, true, true } },
        { "HI with MID", true, { false, false, true, false }, 3, { false, false, true, true } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::CompactPlayerRig rig;
        auto& p = *rig.player;
        auto& crossover = rig.engine->crossover;
        for (int band = 0; band < 4; ++band)
            rig.core->crossover.setKillFlag (band, c.before[size_t (band)]);
        // Brings the buttons in line with the flags just set, so that the click starts from the
        // same state in the panel and the crossover.
        rig.tick();
        // Set without a notification, so that the click below is the one action under test.
        p.section.linkSwitch.setToggleState (c.link, juce::dontSendNotification);
        test::click (*p.section.killButtons[c.clicked]);
        rig.tick();   // the partner's button follows here
        for (int band = 0; band < 4; ++band)
        {
            EXPECT_EQ (crossover.bandKill[size_t (band)].load(), c.after[size_t (band)]) << band;
            EXPECT_EQ (p.section.killButtons[band]->getToggleState(), c.after[size_t (band)]) << band;
        }
    }
}

TEST (CompactPlayerControls, APadClickRestartsALoadedPadAndLeavesAnEmptyOneAlone)
{
    test::CompactPlayerRig rig;
    auto& pads = rig.engine->samplePads;
    ASSERT_TRUE (pads.loadPad (1, test::writePadFile ("hit.wav", test::levels ({ 0.25f, 0.25f }, 48000))));
    auto& p = *rig.player;
    rig.tick();
    EXPECT_EQ (p.section.padButtons[1]->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff1a5a2a));

    test::click (*p.section.padButtons[1]);
    rig.render (10);
    // The pad must have moved on from zero, or the restart check after the second click would
    // prove nothing.
    ASSERT_GT (pads.pads[1].position.load(), 0);
    test::click (*p.section.padButtons[1]);
    // Read before any further render, which would move the position on again.
    EXPECT_EQ (pads.pads[1].position.load(), 0);
    EXPECT_TRUE (pads.pads[1].playing.load());
    const auto out = rig.render (4);
    EXPECT_GT (test::peakDb (out), -30.0f);

    test::click (*p.section.padButtons[0]);
    EXPECT_FALSE (pads.pads[0].playing.load());
}

TEST (CompactPlayerControls, TheVolumeBarTakesPressesUpToSixPixelsOffIt)
{
    struct Case
    {
        int dy;
        bool sets;
    };
    for (const auto c : { Case { -5, true }, Case { 5, true }, Case { -7, false }, Case { 7, false } })
    {
        SCOPED_TRACE (c.dy);
        test::CompactPlayerRig rig;
        auto& p = *rig.player;
        rig.engine->masterGain = 1.0f;
        const auto v = p.volume.area;
        // getBottom() is one past the last row, hence the - 1. For a bar covering rows 100 to 109,
        // the offsets -5 and 5 press rows 95 and 114, and -7 and 7 press rows 93 and 116.
        const int y = c.dy < 0 ? v.getY() + c.dy : v.getBottom() - 1 + c.dy;
        const juce::Point<int> at (v.getX() + v.getWidth() / 4, y);
        p.mouseDown (test::mouseAt (p, at));
        p.mouseUp (test::mouseAt (p, at));
        // A press a quarter of the way along that is accepted brings the gain below 0.5; a refused
        // one leaves it at 1.
        EXPECT_EQ (rig.engine->masterGain.load() < 0.5f, c.sets);
    }
}

TEST (CompactPlayerControls, SeekingMovesAFileDeckAndIgnoresAnEmptyOne)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    juce::Image image (juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
    juce::Graphics g (image);
    p.paintEntireComponent (g, false);   // the progress bar's place is known from the first paint
    const auto bar = p.display.progressArea;
    ASSERT_FALSE (bar.isEmpty());
    const juce::Point<int> half (bar.getX() + bar.getWidth() / 2, bar.getCentreY());

    // With no file loaded, the same press and release must leave both the shown progress and the
    // player at zero.
    p.mouseDown (test::mouseAt (p, half));
    p.mouseUp (test::mouseAt (p, half));
    EXPECT_EQ (p.display.progress, 0.0f);
    EXPECT_EQ (rig.engine->deck1Player.getPositionSeconds(), 0.0);

    rig.loadDeck1 ("seek", 10.0);
    p.mouseDown (test::mouseAt (p, half));
    EXPECT_TRUE (p.display.seeking);
    p.mouseUp (test::mouseAt (p, half));
    EXPECT_FALSE (p.display.seeking);
    EXPECT_NEAR (p.display.progress, 0.5f, 0.01f);
    rig.render (2);
    // Half of the 10 s file is 5 s; the tolerance covers the two blocks played or rendered since
    // the release and the bar's whole-pixel steps.
    EXPECT_NEAR (rig.engine->deck1Player.getPositionSeconds(), 5.0, 0.1);
}

TEST (CompactPlayerControls, ButtonsReachTheirCallbacksAndDropsPassEveryPath)
{
    test::CompactPlayerRig rig;
    auto& p = *rig.player;
    test::click (p.fullControlButton);
    test::click (p.topButton);
    test::click (p.listButton);
    test::click (p.minimiseButton);
    test::click (p.previousButton);
    test::click (p.nextButton);
    test::click (p.sirenMenuButton);
    EXPECT_EQ (rig.calls, (std::vector<juce::String> { "full", "top:off", "list:on", "minimise", "previous", "next",
                                                       "sirenMenu" }));
    // REWIND holds deck 1's own REWIND, as the full face's does.
    p.gestures.rewindButton.onHoldChanged (true);
    EXPECT_TRUE (rig.core->deck1Controls.rewindHeld());
    p.gestures.rewindButton.onHoldChanged (false);
    EXPECT_FALSE (rig.core->deck1Controls.rewindHeld());

    // One playable file is enough for a drag to be accepted, and its extension may be in capitals.
    const juce::StringArray mixed { "/music/a.M4A", "/music/notes.txt" }, none { "/music/notes.txt", "/music/b.pdf" };
    EXPECT_TRUE (p.isInterestedInFileDrag (mixed));
    EXPECT_FALSE (p.isInterestedInFileDrag (none));
    p.fileDragEnter (mixed, 5, 5);
    p.filesDropped (mixed, 5, 5);
    EXPECT_FALSE (p.display.dropHighlight);
    // The drop hands on the whole list, including the text file, so the receiver has to do the
    // filtering.
    EXPECT_EQ (rig.calls.back(), "drop:/music/a.M4A|/music/notes.txt");

    rig.calls.clear();
    // The starting state is read, not assumed, so the check holds whichever way the equaliser
    // starts.
    const bool was = rig.engine->masterEq.enabled.load();
    test::click (p.eqPresets.eqButton);
    EXPECT_EQ (rig.engine->masterEq.enabled.load(), ! was);
    EXPECT_EQ (rig.calls, std::vector<juce::String> { "eq" });
}
