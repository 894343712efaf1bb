// How a deck looks with its echo and reverb sends on and the delay knob on TIME
// during DUB IT, in the dark and the cream theme.

#include "ui/decks/DeckPanelRig.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
using DeckSendsLook = test::DeckPanelTest;

struct BlackBehind final : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};
}   // namespace

TEST_F (DeckSendsLook, SendsOnAndDubItTimeShowAsTheirReferences)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::Desktop::setMousePosition ({ 1900, 1060 });
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // The panel takes some colours when it is built: the theme comes first.
        applyTheme (theme);
        test::DeckBlocks blocks;
        const auto panel = blocks.makePanel ("DECK 1");
        panel->setSize (712, 395);
        panel->delaySendButton.setToggleState (true, juce::sendNotificationSync);
        panel->reverbSendButton.setToggleState (true, juce::sendNotificationSync);
        panel->delaySendKnob->getSlider().setValue (0.6, juce::sendNotificationSync);
        panel->reverbSendKnob->getSlider().setValue (0.35, juce::sendNotificationSync);
        blocks.delay.setDelayMs (440.0f);
        // DUB IT lit, and the echo's controls sweeping this deck's time (as the core's gestures have them do).
        panel->setDubIt (true);
        blocks.echo.setSweep (0, true);
        // The filter's dimmed look marks the panel's settled looks.
        ASSERT_TRUE (test::runMessageLoopUntil (
            [&] { return (bool) panel->filterKnob->getSlider().getProperties()["ringDimmed"]; }, 5000));

        BlackBehind window;
        window.setSize (panel->getWidth(), panel->getHeight());
        window.addAndMakeVisible (*panel);
        EXPECT_TRUE (test::showsAsReference (window, "ui/decks/references/deck-sends-theme" + juce::String (theme) + ".png"));
    }
}
