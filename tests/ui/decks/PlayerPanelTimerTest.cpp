/*
 * Drives the deck panel's periodic update by calling tick() by hand and checks what one pass
 * carries over from the player, echo, reverb, microphone, pads and clock. The usual course is to
 * set the engine's state directly, tick, then read labels, buttons and knobs. Where a track is
 * needed it is loaded first, and the load is awaited because it finishes asynchronously; seeking
 * and playing come after that. Only the last test needs no panel, as it checks the static time
 * formatter.
 */
#include "ui/decks/DeckLoadRig.h"

#include "controls/PadController.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using DeckTimer = test::DeckPanelTest;
using test::DeckLoadRig;

juce::Colour titleColour (PlayerPanel& panel) { return panel.fileNameLabel.findColour (juce::Label::textColourId); }
juce::Colour paletteText() { return juce::Colour (Palette::getColour (Palette::text)); }
using test::ringDimmed;
}   // namespace

TEST_F (DeckTimer, TitleShowsTheNameWithoutExtensionAndTheTimeLeft)
{
    struct Case
    {
        const char* name;
        double seconds, position;
        const char* title;
        const char* elapsed;
    };
    // Just the last extension goes, so "plain.aiff.wav" keeps ".aiff" and ".wav" leaves an empty
    // name between the separators. The title counts down and the label counts up: 193.0 s at 0.6 s
    // leaves 192.4 s, shown as -03:12.4 beside 00:00.6.
    for (const auto c : { Case { "a.b.wav", 193.0, 0.6, "DECK 1   |   a.b   |   -03:12.4", "00:00.6" },
                          Case { ".wav", 3.0, 0.0, "DECK 1   |      |   -00:03.0", "00:00.0" },
                          Case { "plain.aiff.wav", 61.5, 0.0, "DECK 1   |   plain.aiff   |   -01:01.5", "00:00.0" } })
    {
        SCOPED_TRACE (c.name);
        DeckLoadRig rig;
        // A tick with no track must show the placeholders and keep CLEAR hidden.
        rig.panel->tick();
        EXPECT_EQ (rig.panel->fileNameLabel.getText(), "DECK 1   |   No file loaded");
        EXPECT_EQ (rig.panel->remainingTimeLabel.getText(), "--:--.---");
        EXPECT_FALSE (rig.panel->clearButton.isVisible());

        const auto file = DeckLoadRig::wav (c.name, c.seconds);
        rig.panel->loadFileAsync (file);
        // The position belongs to the loaded track, so the seek has to wait for the load to
        // finish.
        ASSERT_TRUE (rig.waitForLoaded (file));
        rig.player().seek (c.position);
        rig.panel->tick();
        EXPECT_EQ (rig.panel->fileNameLabel.getText(), c.title);
        EXPECT_EQ (rig.panel->elapsedTimeLabel.getText(), c.elapsed);
        EXPECT_TRUE (rig.panel->clearButton.isVisible());
    }
}

TEST_F (DeckTimer, TitleTurnsRedInThePlayingTracksLastSecondAndAHalfOnly)
{
    struct Case
    {
        double position;
        bool play;
        bool red;
    };
    // 3 s track: 1.2 s left playing is red; paused it is not; none left is never red.
    for (const auto c : { Case { 1.8, true, true }, Case { 1.8, false, false }, Case { 0.5, true, false },
                          Case { 3.0, true, false } })
    {
        SCOPED_TRACE (c.position);
        DeckLoadRig rig;
        const auto file = DeckLoadRig::wav ("end.wav", 3.0);
        rig.panel->loadFileAsync (file);
        ASSERT_TRUE (rig.waitForLoaded (file));
        rig.player().seek (c.position);
        if (c.play)
            rig.player().play();
        // The 1.5 s limit is met at 1.8 s with 1.2 s left, but not at 0.5 s with 2.5 s left. At
        // 3.0 s nothing is left, so the title keeps its normal colour although the deck was told
        // to play.
        rig.panel->tick();
        EXPECT_EQ (titleColour (*rig.panel), c.red ? juce::Colour (0xffff3b3b) : paletteText());
        EXPECT_EQ (rig.panel->playButton.getToggleState(), c.play);
    }
}

TEST_F (DeckTimer, RadioModeHidesClearAndTimesKeepsTheTitleAndMetersTheRadio)
{
    DeckLoadRig rig;
    const auto file = DeckLoadRig::wav ("radio.wav");
    rig.panel->loadFileAsync (file);
    ASSERT_TRUE (rig.waitForLoaded (file));
    rig.panel->setRadioMode (true, "Station One", {}, {});
    rig.panel->radioLevel = 0.4f;
    int sourceReads = 0;
    // Counts its reads, which reveals whether a tick consulted the deck's own source or took the
    // radio level instead.
    rig.panel->levelSourceL = [&] {
        ++sourceReads;
        return 0.1f;
    };
    rig.panel->levelSourceR = [] { return 0.2f; };
    rig.panel->tick();
    EXPECT_FALSE (rig.panel->clearButton.isVisible());
    EXPECT_FALSE (rig.panel->remainingTimeLabel.isVisible());
    EXPECT_FALSE (rig.panel->elapsedTimeLabel.isVisible());
    EXPECT_EQ (rig.panel->fileNameLabel.getText(), "Station One");
    // The meter shows the radio while it has a level, the deck's sources otherwise.
    EXPECT_EQ (sourceReads, 0);
    // Still in radio mode, but with no radio level the next tick falls back to the deck's source
    // and reads it once.
    rig.panel->radioLevel = 0.0f;
    rig.panel->tick();
    EXPECT_EQ (sourceReads, 1);

    // Back in file mode the deck's own sources drive it.
    rig.panel->setRadioMode (false, {}, {}, {});
    rig.panel->tick();
    EXPECT_TRUE (rig.panel->clearButton.isVisible());
    EXPECT_TRUE (rig.panel->remainingTimeLabel.isVisible());
    // The track stayed loaded under the radio, so its name comes back. "radio" here is the file
    // radio.wav, not the mode, and the time left is not pinned.
    EXPECT_TRUE (rig.panel->fileNameLabel.getText().startsWith ("DECK 1   |   radio   |   -"));
}

TEST_F (DeckTimer, OneTickMirrorsTheEngineSendsMicrophoneAndPads)
{
    DeckLoadRig rig;
    auto& p = *rig.panel;
    SamplePadBank bank;
    PadController pads (bank);
    p.pads = &pads;
    bool micOn = false;
    // Reads micOn by reference, so changing the variable below takes effect at the next tick.
    p.isMicEnabled = [&] { return micOn; };
    p.isMicMuted = [] { return true; };
    // A first pass with the sends off gives the baseline, so the lit states checked later must
    // come from the second tick.
    p.tick();
    // (The knobs' dimmed looks at start come from the deck's start-up step.)
    EXPECT_FALSE (p.delaySendButton.getToggleState());
    EXPECT_NEAR (p.bandLowButton.getAlpha(), 0.3f, 0.005f);

    rig.blocks.delay.send1 = true;
    rig.blocks.delay.bandLow = true;
    rig.blocks.reverb.send1 = true;
    micOn = true;
    bank.pads[2].playing = true;
    p.tick();
    EXPECT_TRUE (p.delaySendButton.getToggleState());
    EXPECT_TRUE (p.reverbSendButton.getToggleState());
    for (auto* knob : { p.delayKnob.get(), p.delaySendKnob.get(), p.reverbSendKnob.get() })
        EXPECT_FALSE (ringDimmed (*knob));
    // With the send on, the bands are drawn at full strength; with it off, the low band stood at
    // 0.3.
    for (auto* band : { &p.bandLowButton, &p.bandMidButton, &p.bandHighButton })
        EXPECT_EQ (band->getAlpha(), 1.0f);
    EXPECT_TRUE (p.bandLowButton.getToggleState());
    EXPECT_TRUE (p.micOnButton.getToggleState());
    EXPECT_TRUE (p.muteButton.getToggleState());
    EXPECT_TRUE (p.padButtons[2].padPlaying);
    EXPECT_FALSE (p.padButtons[3].padPlaying);

    // Deck 2 follows the engine's second sends, which are off.
    auto deck2 = rig.blocks.makePanel ("DECK 2");
    // This panel shares the same blocks, where send1 is now on. Its button must stay off, which
    // shows that it does not read deck 1's switch.
    deck2->tick();
    EXPECT_FALSE (deck2->delaySendButton.getToggleState());
}

TEST_F (DeckTimer, DelayKnobInTimeModeFollowsChangesAboveHalfAMillisecond)
{
    DeckLoadRig rig;
    auto& knob = rig.panel->delayKnob->getSlider();
    // An interval of 0 turns off snapping, so the knob can hold fractions such as 400.6.
    knob.setRange (1.0, 2000.0, 0.0);
    knob.setValue (400.0, juce::dontSendNotification);
    rig.panel->delayKnobTimeMode = true;
    rig.blocks.delay.delayMs = 400.5f;
    rig.panel->tick();
    // 400.5 is exactly half a millisecond away and does not count as a change; 400.6 is 0.6 away
    // and does.
    EXPECT_EQ (knob.getValue(), 400.0);
    rig.blocks.delay.delayMs = 400.6f;
    rig.panel->tick();
    EXPECT_NEAR (knob.getValue(), 400.6, 1e-4);

    // In FEEDBACK mode the knob shows the echo's feedback, never its time.
    rig.panel->delayKnobTimeMode = false;
    // The 900 ms set next lies far outside this range, so a knob wrongly following the time would
    // end at 1.2 rather than 0.45.
    knob.setRange (0.0, 1.2, 0.0);
    rig.blocks.delay.delayMs = 900.0f;
    rig.blocks.delay.feedback = 0.45f;
    rig.panel->tick();
    EXPECT_NEAR (knob.getValue(), 0.45, 1e-4);
}

TEST_F (DeckTimer, AStaleDropHighlightGoesOneAndAHalfSecondsAfterTheLastMove)
{
    // The panel's clock handler holds a share of this value, so the test can move time forward by
    // exact milliseconds without waiting.
    auto now = std::make_shared<juce::uint32> (20000);
    DeckLoadRig rig;
    auto& p = *rig.panel;
    p.panelClock = [now] { return *now; };
    p.drops.fileDragActive = p.drops.fileDragOverPads = true;
    p.padButtons[1].fileDragOver = true;
    p.drops.dragStartMs = 20000;
    *now += 1500;
    // The clock is at 21500, exactly 1500 ms after the last move, and the highlight must still
    // stand. One millisecond more makes it stale.
    p.tick();
    EXPECT_TRUE (p.drops.fileDragOverPads && p.padButtons[1].fileDragOver);

    *now += 1;
    p.tick();
    // Any flag left set fails this, so the drag state and the pad's own mark have to clear in the
    // same tick.
    EXPECT_FALSE (p.drops.fileDragActive || p.drops.fileDragOverPads || p.padButtons[1].fileDragOver);
    EXPECT_FALSE (p.isDropHighlightActive());
}

TEST_F (DeckTimer, ThumbnailFollowsThePlayersFileWhateverLoadedIt)
{
    DeckLoadRig rig;
    const auto file = DeckLoadRig::wav ("thumb.wav");
    // Loading straight into the player means that the panel can learn of the file only through its
    // tick.
    ASSERT_TRUE (rig.player().loadFile (file));   // not through the panel
    rig.panel->tick();
    // The thumbnail may take a while to load, so the message loop runs until its length in seconds
    // is known.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return rig.panel->thumbnail.get().getTotalLength() > 1.9; }));
    rig.player().unload();
    rig.panel->tick();
    // Clearing needs no wait: the tick after the unload empties the thumbnail at once.
    EXPECT_EQ (rig.panel->thumbnail.get().getTotalLength(), 0.0);
}

TEST_F (DeckTimer, DeckTimeIsTruncatedMinutesSecondsAndTenths)
{
    EXPECT_EQ (PlayerPanelTitle::formatDeckTime (0.0), "00:00.0");
    // Cut, not rounded: 192.49 s would round to 12.5, and 3599.99 s would spill over into 60:00.0.
    // Minutes have no upper limit and never turn into hours, so 6000 s reads 100:00.0.
    EXPECT_EQ (PlayerPanelTitle::formatDeckTime (192.49), "03:12.4");
    EXPECT_EQ (PlayerPanelTitle::formatDeckTime (3599.99), "59:59.9");
    EXPECT_EQ (PlayerPanelTitle::formatDeckTime (6000.0), "100:00.0");
}
