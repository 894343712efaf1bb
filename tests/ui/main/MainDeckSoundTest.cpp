/*
 * Checks that the sound controls on the deck panels reach the engine values behind them, and that
 * the panels follow when such a value changes elsewhere. Each case builds its own main component,
 * moves a control and reads the engine at once; no audio is rendered. The phaser belongs to one
 * deck, while pad volume and pad delay belong to a single bus that both decks show. Deck 1's
 * volume also sets the radio level, but only in radio mode. The last case starts from a pad file
 * on disk instead of a control.
 */
#include "ui/main/MainFaceRig.h"

#include "controls/SamplePadsFile.h"
#include "engine/PadRig.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

#include <limits>

namespace
{
using MainDeckSound = test::MainFaceTest;

// The synchronous notification runs the listeners before the call returns, so a test can read the
// engine on the very next line.
void move (KnobComponent& knob, double value) { knob.getSlider().setValue (value, juce::sendNotificationSync); }
void setToggle (juce::Button& button, bool on) { button.setToggleState (on, juce::sendNotificationSync); }
}   // namespace

TEST_F (MainDeckSound, PhaserControlsDriveEachDecksOwnPhaser)
{
    test::MainUnderTest main;
    struct Deck
    {
        PlayerPanel& panel;
        Phaser& phaser;
        Phaser& other;
    };
    // Each deck is paired with the other deck's phaser as well, so a control wired to the wrong
    // deck is noticed.
    for (const auto d : { Deck { *main.deck1Panel, main.engine.deck1Phaser, main.engine.deck2Phaser },
                          Deck { *main.deck2Panel, main.engine.deck2Phaser, main.engine.deck1Phaser } })
    {
        SCOPED_TRACE (d.panel.deckId);
        setToggle (d.panel.phaserButton, true);
        EXPECT_TRUE (d.phaser.enabled.load());
        EXPECT_FALSE (d.other.enabled.load());
        // 5.0 reaches the phaser as 3.0, the upper limit of the rate, while 0.7 lies within the
        // range and passes unchanged.
        move (*d.panel.phaserKnob, 5.0);
        EXPECT_FLOAT_EQ (d.phaser.rate.load(), 3.0f);
        move (*d.panel.phaserKnob, 0.7);
        EXPECT_FLOAT_EQ (d.phaser.rate.load(), 0.7f);
        setToggle (d.panel.phaserButton, false);
        EXPECT_FALSE (d.phaser.enabled.load());

        // PHASE sweeps while held, with PHASER off and with it on.
        for (const auto phaserOn : { false, true })
        {
            setToggle (d.panel.phaserButton, phaserOn);
            d.panel.setPhase (true);
            EXPECT_TRUE (d.phaser.phaseHeld.load());
            d.panel.setPhase (false);
            EXPECT_FALSE (d.phaser.phaseHeld.load());
            EXPECT_EQ (d.phaser.enabled.load(), phaserOn);
            EXPECT_EQ (d.panel.phaserButton.getToggleState(), phaserOn);
        }
        // The loop above ends with PHASER on. It must be off again, because deck 2's round expects
        // deck 1's phaser to be disabled.
        setToggle (d.panel.phaserButton, false);
    }
}

// Two presses before one release (two mappings on one target, a controller
// repeating values): the release leaves PHASER as the performer had it.
TEST_F (MainDeckSound, PhasePressedTwiceStillReleasesToPhaserOff)
{
    test::MainUnderTest main;
    auto& panel = *main.deck1Panel;
    panel.setPhase (true);
    panel.setPhase (true);
    // Presses are not counted: one release ends the hold, however many presses came before it.
    panel.setPhase (false);
    EXPECT_FALSE (panel.phaserButton.getToggleState());
    EXPECT_FALSE (main.engine.deck1Phaser.enabled.load());
    EXPECT_FALSE (main.engine.deck1Phaser.phaseHeld.load());
}

TEST_F (MainDeckSound, PadSectionSetsTheBusLevelAndEachDeckRestoresItsOwnSend)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    move (*main.deck1Panel->padVolumeKnob, 0.35);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.35f);
    move (*main.deck2Panel->padVolumeKnob, 0.6);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.6f);
    // The pad panel's master slider is the same VOLUME, both ways.
    EXPECT_FLOAT_EQ ((float) main.samplePadPanel->volumeSlider.getValue(), 0.6f);
    // A move of the master slider must arrive in the engine, in the pad bus and on both deck
    // knobs. The knobs are compared with a tolerance because the level passes through a float,
    // where 0.45 is about 0.00000001 too small.
    main.samplePadPanel->volumeSlider.setValue (0.45, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine.samplePads.masterVolume.load(), 0.45f);
    EXPECT_FLOAT_EQ (main.core.padBus.volume(), 0.45f);
    for (auto* deck : { main.deck1Panel.get(), main.deck2Panel.get() })
        EXPECT_NEAR (deck->padVolumeKnob->getSlider().getValue(), 0.45, 1.0e-6);
    move (*main.deck1Panel->padVolumeKnob, 0.6);

    move (*main.deck1Panel->padDelayKnob, 0.2);
    move (*main.deck2Panel->padDelayKnob, 0.9);
    // The engine has one send for the pad bus, so the knob moved last wins; deck 1's knob still
    // stands at 0.2.
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.9f);

    setToggle (main.deck1Panel->padDelayButton, false);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.0f);
    EXPECT_FALSE (main.deck1Panel->padDelayKnob->isEnabled());
    // Switching off silences the send and dims the knob but keeps its position, which is the value
    // that switching on brings back.
    EXPECT_DOUBLE_EQ (main.deck1Panel->padDelayKnob->getSlider().getValue(), 0.2);
    setToggle (main.deck1Panel->padDelayButton, true);
    // Deck 1 was pressed, so its own 0.2 returns and not the 0.9 that was in force before the
    // switch went off.
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.2f);
    // Deck 1's press has already turned this button on, so it has to go off first: setting a
    // button to the state it has notifies nobody.
    setToggle (main.deck2Panel->padDelayButton, false);
    setToggle (main.deck2Panel->padDelayButton, true);
    EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.9f);
}

// The pad bus has one DELAY switch: pressed on either deck, both decks show it
// (the knob dimmed while off), and both VOLUME knobs show the bus level.
TEST_F (MainDeckSound, PadDelayAndVolumeShowOnBothDecks)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    // Checks both panels against one expected state. The pressed deck's settings must show on the
    // other deck too, so a single call covers both directions.
    const auto expectBoth = [&main] (bool on, double volume) {
        for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
        {
            SCOPED_TRACE (panel == main.deck1Panel.get() ? "deck 1" : "deck 2");
            EXPECT_EQ (panel->padDelayButton.getToggleState(), on);
            EXPECT_EQ (panel->padDelayKnob->isEnabled(), on);
            EXPECT_NEAR (panel->padVolumeKnob->getSlider().getValue(), volume, 1.0e-6);
        }
    };
    for (const int deck : { 0, 1 })
    {
        SCOPED_TRACE (deck);
        auto& pressed = *(deck == 0 ? main.deck1Panel : main.deck2Panel);
        move (*pressed.padVolumeKnob, deck == 0 ? 0.35 : 0.6);
        setToggle (pressed.padDelayButton, false);
        EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.0f);
        expectBoth (false, deck == 0 ? 0.35 : 0.6);
        setToggle (pressed.padDelayButton, true);
        // No delay knob is moved in this test, so 0.5 is the send the knobs start with.
        EXPECT_FLOAT_EQ (engine.sampleDelaySend.load(), 0.5f);
        expectBoth (true, deck == 0 ? 0.35 : 0.6);
    }
    // Both readouts say the same level, as the moved knob's own does.
    for (const auto level : { 0.64, 0.29, 0.57, 0.8 })
    {
        SCOPED_TRACE (level);
        move (*main.deck1Panel->padVolumeKnob, level);
        // As a float, 0.64 is slightly below 0.64, so a readout that cut instead of rounding could
        // say 63% on one deck and 64% on the other.
        EXPECT_EQ (main.deck2Panel->padVolumeKnob->valueLabel.getText(), main.deck1Panel->padVolumeKnob->valueLabel.getText());
    }
    move (*main.deck2Panel->padVolumeKnob, 0.64);
    EXPECT_EQ (main.deck1Panel->padVolumeKnob->valueLabel.getText(), "64%");
}

TEST_F (MainDeckSound, DeckOnesVolumeSetsTheRadioLevelInRadioMode)
{
    test::MainUnderTest main;
    auto& engine = main.engine;
    main.deck1Panel->volumeSlider.setValue (0.5, juce::sendNotificationSync);
    // Outside radio mode the slider leaves the radio level at its full 1.0.
    EXPECT_FLOAT_EQ (engine.radioVolume.load(), 1.0f);
    main.deck1Panel->setRadioMode (true, "Station", {}, {});
    main.deck1Panel->volumeSlider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (engine.radioVolume.load(), 0.25f);
    // In radio mode the slider still sets the deck's own volume as well, so both values move
    // together.
    EXPECT_FLOAT_EQ (engine.deck1Player.volume.load(), 0.25f);

    // A value from elsewhere that is no number leaves the level alone.
    main.deck1Panel->onRadioVolumeChanged (std::numeric_limits<float>::quiet_NaN());
    // A level above the range is limited to 1.0, and it gets through even though the value before
    // it was no number.
    main.deck1Panel->onRadioVolumeChanged (7.0f);
    EXPECT_FLOAT_EQ (engine.radioVolume.load(), 1.0f);
}

// The pads read from the pad file at start show on both decks once read.
TEST_F (MainDeckSound, DeckPadButtonsShowThePadsOfThePadFile)
{
    const auto sound = test::writePadFile ("Horn Blast.wav", test::levels ({ 0.5f }, 480));
    {
        // The pad file has to exist before the main component is built, since the pads are read at
        // its start. Pad indices count from 0, so 3 here is padButtons[3] below, and the empty pad
        // beside it shows "---".
        SamplePadBank bank;
        ASSERT_TRUE (bank.loadPad (3, sound));
        ASSERT_TRUE (writeSamplePadsFile (bank));
    }
    test::MainUnderTest main;
    // The pads load in the background; until the loader is idle the buttons may not show their
    // names yet.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ! main.core.pads.loader.isBusy(); }));
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        SCOPED_TRACE (panel->deckId);
        EXPECT_EQ (panel->padButtons[3].padName, "Horn Blast");
        EXPECT_EQ (panel->padButtons[2].padName, "---");
    }
}
