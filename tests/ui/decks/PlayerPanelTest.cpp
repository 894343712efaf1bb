#include "ui/decks/DeckPanelRig.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

#include <string>
#include <vector>

namespace
{
using DeckPanel = test::DeckPanelTest;

using test::ringDimmed;
}   // namespace

// A deck knows itself by its title: "1" anywhere makes it deck 1, so its
// learnable controls carry deck 1's ids.
TEST_F (DeckPanel, TitleWithAOneGivesDeckOneIdsAnyOtherTitleDeckTwo)
{
    struct Case
    {
        const char* title;
        const char* prefix;
    };
    for (const auto c : { Case { "DECK 1", "d1_" }, Case { "DECK 2", "d2_" }, Case { "MY DECK 1", "d1_" },
                          Case { "DECK", "d2_" }, Case { "", "d2_" } })
    {
        SCOPED_TRACE (c.title);
        test::DeckBlocks blocks;
        const auto panel = blocks.makePanel (c.title);
        const juce::String p (c.prefix);
        EXPECT_EQ (panel->isDeckOne, p == "d1_");
        EXPECT_EQ (panel->dubItButton.getComponentID(), p + "dub");
        EXPECT_EQ (panel->delaySendButton.getComponentID(), p + "delay_on");
        EXPECT_EQ (panel->reverbSendButton.getComponentID(), p + "reverb_on");
        EXPECT_EQ (panel->throwButton.getComponentID(), p + "throw");
        EXPECT_EQ (panel->phaseButton.getComponentID(), p + "phase");
        EXPECT_EQ (panel->phaserKnob->getComponentID(), p + "phaser_rate");
        EXPECT_EQ (panel->pitchSlider.getProperties()["midiParam"].toString(), p + "pitch");
    }
}

TEST_F (DeckPanel, StartsUnfilteredWithTheEchoOnMidAndHighAndTheDelayKnobOnFeedback)
{
    test::DeckBlocks blocks;
    // Whatever the filter did before, the new deck starts it bypassed in low-pass.
    blocks.filter.setEnabled (true);
    blocks.filter.setHighPass (true);
    blocks.filter.setResonance (4.0f);
    const auto panel = blocks.makePanel ("DECK 1");

    EXPECT_FALSE (panel->clearButton.isVisible());
    EXPECT_TRUE (panel->morphButton.getToggleState());
    EXPECT_FALSE (panel->morphButton.isVisible());
    EXPECT_TRUE (panel->controls.morphLit());
    EXPECT_FALSE (panel->bandLowButton.getToggleState());
    EXPECT_NEAR (panel->bandLowButton.getAlpha(), 0.3f, 0.005f);
    EXPECT_TRUE (panel->bandMidButton.getToggleState());
    EXPECT_TRUE (panel->bandHighButton.getToggleState());
    EXPECT_FALSE (blocks.filter.enabled.load());
    EXPECT_FALSE (blocks.filter.highPass.load());
    EXPECT_FLOAT_EQ (blocks.filter.targetResonance.load(), 0.707f);
    EXPECT_FALSE (panel->delayKnobTimeMode);
    EXPECT_EQ (panel->delayKnob->getProperties()["midiParam"].toString(), "delay_feedback");
    EXPECT_EQ (panel->delayKnobTitle.getButtonText(), "FEEDBACK");
    EXPECT_DOUBLE_EQ (panel->delayKnob->getSlider().getMaximum(), 1.15);

    // What the performer reads before touching anything.
    EXPECT_EQ (panel->dubItButton.getButtonText(), "DUB IT");
    EXPECT_EQ (panel->sirenSlotButtons[2].getButtonText(), "S3");
    EXPECT_EQ (panel->fileNameLabel.getText(), "No file loaded");
    EXPECT_EQ (panel->volumeValueLabel.getText(), " 0.0 dB");
    EXPECT_EQ (panel->padButtons[7].getComponentID(), "sample_8");
    EXPECT_EQ (panel->padButtons[7].padIndex, 7);
    EXPECT_EQ (panel->padButtons[7].padName, "---");
    EXPECT_EQ (panel->trimKnob->getSlider().getComponentID(), "noring");
    EXPECT_EQ (panel->pitchSlider.getTooltip(), "Pitch / tempo: shift playback up to +/-18 %.");
    // Kept for its state only, never shown.
    for (juce::Component* hidden : { (juce::Component*) &panel->loopButton, (juce::Component*) &panel->delaySendValueLabel })
        EXPECT_EQ (panel->getIndexOfChildComponent (hidden), -1);
}

// The dimmed knob looks come 50 ms after construction; an echo send switched on
// by then lights its knobs instead.
TEST_F (DeckPanel, KnobsTakeTheirDimmedLooksAfterFiftyMilliseconds)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 2");
    // Switched on as a click does: the deck's timer keeps the button on the engine's send.
    panel->delaySendButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return ringDimmed (*panel->filterKnob); }, 5000));

    EXPECT_TRUE (ringDimmed (*panel->qKnob));
    EXPECT_TRUE (ringDimmed (*panel->phaserKnob));
    EXPECT_FALSE (ringDimmed (*panel->delaySendKnob));
    EXPECT_FALSE (ringDimmed (*panel->delayKnob));
    EXPECT_TRUE (ringDimmed (*panel->reverbSendKnob));
    EXPECT_EQ (panel->delayKnobTitle.findColour (juce::TextButton::textColourOffId).getARGB(),
               Palette::getColour (Palette::text));
    // Q's title dims by its colour, which stays readable on every theme's fill.
    EXPECT_NE (panel->qTitleLabel.findColour (juce::Label::textColourId).getARGB(), Palette::getColour (Palette::text));
    EXPECT_FLOAT_EQ (panel->qTitleLabel.getAlpha(), 1.0f);
    for (auto* label : { &panel->qValueLabel, &panel->cutoffLabel })
        EXPECT_NEAR (label->getAlpha(), 0.45f, 0.005f);
}

// A filter and PHASER switched on before the panel settles (a session coming
// back, a mapped controller at start-up) keep their lit knobs: the first looks
// follow the switches rather than dimming them blindly.
TEST_F (DeckPanel, FilterAndPhaserSwitchedOnBeforeTheFirstLooksStayLit)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    ASSERT_FALSE (panel->initialLooksApplied);
    panel->filterKnob->getSlider().setValue (-0.5, juce::sendNotificationSync);
    panel->filterOnButton.setToggleState (true, juce::sendNotificationSync);
    panel->phaserButton.setToggleState (true, juce::sendNotificationSync);
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return panel->initialLooksApplied; }, 5000));

    EXPECT_TRUE (blocks.filter.enabled.load());
    for (auto* knob : { panel->filterKnob.get(), panel->qKnob.get(), panel->phaserKnob.get() })
        EXPECT_FALSE (ringDimmed (*knob));
    for (auto* label : { &panel->qTitleLabel, &panel->qValueLabel, &panel->cutoffLabel })
        EXPECT_FLOAT_EQ (label->getAlpha(), 1.0f);
    EXPECT_TRUE (ringDimmed (*panel->reverbSendKnob));
}

// The looks are scheduled for 50 ms later: a panel gone by then is left alone
// (AddressSanitizer reports any touch of the freed panel).
TEST_F (DeckPanel, PanelDeletedBeforeItsLooksAreAppliedIsLeftAlone)
{
    test::DeckBlocks blocks;
    auto panel = blocks.makePanel ("DECK 1");
    test::runMessageLoopFor (10);
    panel.reset();
    test::runMessageLoopFor (120);
    SUCCEED();
}

namespace
{
// A deck panel on the display, recording which outward callbacks a gesture
// calls and when its REWIND starts and ends.
struct RoutedDeck final : DeckControls::Listener
{
    RoutedDeck()
    {
        host.addAndMakeVisible (*panel);
        panel->setBounds (host.getLocalBounds());
        auto& p = *panel;
        blocks.controls->addListener (this);
        p.onMasterAreaClicked = [this] { calls.push_back ("master"); };
        p.onPanelClicked = [this] { calls.push_back ("panel"); };
        p.onSirenSlotDown = [this] (int slot) { calls.push_back ("down" + std::to_string (slot)); };
        p.onSirenSlotUp = [this] (int slot) { calls.push_back ("up" + std::to_string (slot)); };
    }

    juce::Point<float> centreOf (const juce::Component& c) const
    {
        return panel->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    }

    ~RoutedDeck() override { blocks.controls->removeListener (this); }

    std::vector<std::string> take() { return std::exchange (calls, {}); }

    void deckChanged (const DeckControls& controls) override
    {
        if (controls.rewindHeld() != rewinding)
            calls.push_back ((rewinding = controls.rewindHeld()) ? "rewindStart" : "rewindStop");
    }

    bool rewinding = false;
    const test::DisplayTurn turn;
    test::DeckBlocks blocks;
    std::unique_ptr<PlayerPanel> panel = blocks.makePanel ("DECK 1");
    test::DesktopHost host { 712, 395 };
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
}   // namespace

TEST_F (DeckPanel, LeftClickOnTheLimLampOnlyOpensTheMasterDrawer)
{
    TWH_REQUIRE_DISPLAY();
    RoutedDeck d;
    const auto lamp = d.panel->masterArea.getCentre().toFloat();
    ASSERT_FALSE (d.panel->masterArea.isEmpty());

    test::peerClick (*d.panel, lamp);
    EXPECT_EQ (d.take(), (Calls { "master" }));

    test::peerRightPress (*d.panel, lamp);
    test::peerRelease (*d.panel, lamp);
    EXPECT_EQ (d.take(), (Calls { "panel" }));

    // Anywhere else on the panel itself: the panel click alone.
    test::peerClick (*d.panel, { 3.0f, (float) d.panel->getHeight() - 3.0f });
    EXPECT_EQ (d.take(), (Calls { "panel" }));
}

TEST_F (DeckPanel, RewindRunsWhileHeldAndStopsWhereverItIsReleased)
{
    TWH_REQUIRE_DISPLAY();
    RoutedDeck d;
    const auto rewind = d.centreOf (d.panel->rewindButton);

    test::peerMove (*d.panel, rewind);
    test::peerPress (*d.panel, rewind);
    EXPECT_EQ (d.take(), (Calls { "panel", "rewindStart" }));
    test::peerRelease (*d.panel, rewind);
    EXPECT_EQ (d.take(), (Calls { "rewindStop" }));

    // Dragged off the button before the release: the rewind still ends.
    test::peerDrag (*d.panel, rewind, d.centreOf (*d.panel->waveformDisplay));
    EXPECT_EQ (d.take(), (Calls { "panel", "rewindStart", "rewindStop" }));
}

TEST_F (DeckPanel, SirenSlotSoundsWhileHeldAndARightPressOnlyReleases)
{
    TWH_REQUIRE_DISPLAY();
    RoutedDeck d;
    const auto s3 = d.centreOf (d.panel->sirenSlotButtons[2]);
    ASSERT_GT (d.panel->sirenSlotButtons[2].getWidth(), 0);

    test::peerMove (*d.panel, s3);
    test::peerPress (*d.panel, s3);
    EXPECT_EQ (d.take(), (Calls { "panel", "down2" }));
    test::peerRelease (*d.panel, s3);
    EXPECT_EQ (d.take(), (Calls { "up2" }));

    // The right press belongs to the slot's menu; its release still ends the sound.
    test::peerRightPress (*d.panel, s3);
    EXPECT_EQ (d.take(), (Calls { "panel" }));
    EXPECT_FALSE (d.panel->sirenSlotButtons[2].isDown());
    test::peerRelease (*d.panel, s3);
    EXPECT_EQ (d.take(), (Calls { "up2" }));
}

TEST_F (DeckPanel, RadioScreenShowsTheStationOrRadioAndLeavingItShowsTheFileAgain)
{
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    auto& waveform = *panel->waveformDisplay;

    // In file mode a station text changes nothing the performer reads.
    panel->setStationName ("Now playing: nothing");
    EXPECT_EQ (panel->fileNameLabel.getText(), "No file loaded");
    EXPECT_FALSE (waveform.showsRadio());
    EXPECT_EQ (waveform.getRadioText(), "");

    panel->setRadioMode (true, "", "https://page.invalid/", "ticker");
    EXPECT_EQ (panel->fileNameLabel.getText(), "Radio");
    EXPECT_TRUE (waveform.showsRadio());
    EXPECT_EQ (waveform.getShownTicker(), "ticker");

    panel->setStationName ("Artist - Title");
    EXPECT_EQ (waveform.getRadioText(), "Artist - Title");
    EXPECT_EQ (panel->fileNameLabel.getText(), "Radio");
    EXPECT_EQ (waveform.getShownTicker(), "ticker");

    panel->titleLine.loadedFileName = "Track.flac";
    panel->setRadioMode (false, {}, {}, {});
    EXPECT_EQ (panel->fileNameLabel.getText(), "Track.flac");
    EXPECT_FALSE (waveform.showsRadio());
    EXPECT_EQ (panel->restartButton.getTooltip(), "Restart: jump back to the start of the track.");
}
