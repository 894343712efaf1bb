// The deck's sound controls played by hand: presses and drags through the
// window's peer, and the shaped deck as the X server shows it.
#include "ui/decks/DeckPanelRig.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
using DeckSoundWindow = test::DeckPanelTest;

juce::Point<float> centreIn (const PlayerPanel& panel, const juce::Component& c)
{
    return panel.getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
}
}   // namespace

TEST_F (DeckSoundWindow, PressesAndDragsReachTheFilterAndThePitch)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::DeckBlocks blocks;
    const auto panel = blocks.makePanel ("DECK 1");
    test::DesktopHost host { 712, 395 };
    host.addAndMakeVisible (*panel);
    panel->setBounds (host.getLocalBounds());
    ASSERT_GT (panel->filterOnButton.getWidth(), 0);

    test::peerClick (*panel, centreIn (*panel, panel->filterOnButton));
    EXPECT_TRUE (panel->filterOnButton.getToggleState());
    EXPECT_FALSE (blocks.filter.enabled.load());   // the knob rests in the centre

    // Dragged down, the morph knob closes a low-pass.
    const auto knob = centreIn (*panel, panel->filterKnob->getSlider());
    test::peerDrag (*panel, knob, knob + juce::Point<float> (0.0f, 60.0f), 6);
    EXPECT_LT (panel->filterKnob->getSlider().getValue(), -0.03);
    EXPECT_TRUE (blocks.filter.enabled.load());
    EXPECT_FALSE (blocks.filter.highPass.load());
    EXPECT_LT (blocks.filter.cutoff, 20000.0f);
    EXPECT_EQ (panel->cutoffLabel.getText(), panel->filterKnob->valueLabel.getText());

    for (int i = 0; i < 3; ++i)
        test::peerClick (*panel, centreIn (*panel, panel->nudgeUpButton));
    EXPECT_NEAR (blocks.player.pitchPercent.load(), 1.5f, 1.0e-4f);
    EXPECT_EQ (panel->pitchValueLabel.getText(), "+1.5%");

    // PHASE lights PHASER only while the button is down.
    const auto phase = centreIn (*panel, panel->phaseButton);
    test::peerMove (*panel, phase);
    test::peerPress (*panel, phase);
    EXPECT_TRUE (panel->phaserButton.getToggleState());
    test::peerRelease (*panel, phase);
    EXPECT_FALSE (panel->phaserButton.getToggleState());
}

// A shaped deck: filter on in steps at a low-pass, Q raised, PHASER on, pitch
// up, volume down, trim up and the pad send switched off.
TEST_F (DeckSoundWindow, ShapedDeckShowsAsItsReferenceInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        test::SizedDeck deck ("DECK 1", 712, 395);
        auto& p = *deck.panel;
        // The settled panel is the one a performer shapes.
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return p.initialLooksApplied; }, 5000));
        const auto sync = juce::sendNotificationSync;
        p.filterOnButton.setToggleState (true, sync);
        p.stepButton.setToggleState (true, sync);
        p.filterKnob->getSlider().setValue (-0.5, sync);
        p.qKnob->getSlider().setValue (4.0, sync);
        p.phaserButton.setToggleState (true, sync);
        p.pitchSlider.setValue (-2.5, sync);
        p.volumeSlider.setValue (0.5, sync);
        p.trimKnob->getSlider().setValue (6.0, sync);
        p.padDelayButton.setToggleState (false, sync);
        test::Backdrop window (p);
        EXPECT_TRUE (test::showsAsReference (window, "ui/decks/references/deck-shaped-theme" + juce::String (theme) + ".png"));
    }
}
