// Every view of the main echo's FEEDBACK and bands, with no window: the delay
// panel and both decks on the core, tied by the face's own wiring.

#include "ui/main/WiredPanels.h"

#include "ui/decks/DeckPanelRig.h"

namespace
{
using DelayViews = test::DeckPanelTest;
}   // namespace

TEST_F (DelayViews, FeedbackReachesTheEchoAndTheKnobWithoutASecondNotification)
{
    HubCore core;
    test::WiredPanels face { core };
    auto& panel = *face.delay;
    struct Count final : DelayControls::Listener
    {
        void delayChanged (const DelayControls&) override { ++told; }
        int told = 0;
    } count;
    core.delay.addListener (&count);

    panel.feedbackKnob->getSlider().setValue (0.75, juce::sendNotificationSync);
    EXPECT_EQ (count.told, 1);
    EXPECT_FLOAT_EQ (core.engine.delay.feedback.load(), 0.75f);
    EXPECT_DOUBLE_EQ (face.deck1->delayKnob->getSlider().getValue(), 0.75);

    // Set from elsewhere (a controller), the knob and its readout follow quietly.
    core.delay.setFeedback (0.5f);
    EXPECT_EQ (count.told, 2);
    EXPECT_FLOAT_EQ (core.engine.delay.feedback.load(), 0.5f);
    EXPECT_DOUBLE_EQ (panel.feedbackKnob->getSlider().getValue(), 0.5);
    EXPECT_EQ (panel.feedbackKnob->valueLabel.getText(), "50%");

    // The band buttons route the echo and show on the decks.
    panel.bandLowButton.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (core.engine.delay.bandLow.load());
    EXPECT_TRUE (face.deck2->bandLowButton.getToggleState());
    core.delay.removeListener (&count);
}
