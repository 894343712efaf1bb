// What a deck's send controls do to the sound: the engine rendered offline with
// a tone on deck 1, the panel on the engine's own blocks.

#include "engine/TestEngine.h"
#include "ui/decks/DeckPanelRig.h"

#include "support/OfflineRender.h"

namespace
{
using DeckSendsHeard = test::DeckPanelTest;

// The echo's loudest published level over twenty blocks of a 1 kHz tone on deck 1
// and forty of silence after it.
float echoPeakWithSendLevel (double sendLevel)
{
    test::TestEngine engine;
    engine.prepareToPlay (test::defaultBlock, test::defaultRate);
    DeckControls controls (0, engine.deck1Player, engine.deck1Filter, engine.deck1Phaser, engine.delay, engine.reverb);
    test::DeckPanelObjects objects (engine);
    const auto shown = objects.makePanel (engine.deck1Player, "DECK 1", controls);
    auto& panel = *shown;
    panel.delaySendButton.setToggleState (true, juce::sendNotificationSync);
    panel.delaySendKnob->getSlider().setValue (sendLevel, juce::sendNotificationSync);

    float peak = 0.0f;
    const auto listen = [&] (int blocks) {
        for (int b = 0; b < blocks; ++b)
        {
            test::renderSource (engine, 1);
            peak = juce::jmax (peak, engine.delay.outputLevel.load());
        }
    };
    engine.deck1 = { 1000.0, 0.5f, 0.5f };
    listen (20);
    engine.deck1 = {};
    listen (40);
    engine.releaseResources();
    return peak;
}
}   // namespace

TEST_F (DeckSendsHeard, DelayOnWithItsSendKnobAtZeroPutsNothingIntoTheEcho)
{
    EXPECT_GT (echoPeakWithSendLevel (1.0), 0.01f) << "the same deck, sent, echoes";
    EXPECT_LT (echoPeakWithSendLevel (0.0), 1.0e-6f);
}
