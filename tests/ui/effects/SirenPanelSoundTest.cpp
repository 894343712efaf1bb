// The siren panel played through the whole engine, rendered offline: what the
// performer hears from the panel's controls.

#include "ui/effects/SirenPanelRig.h"

#include "support/Measure.h"

TEST_F (SirenPanelTest, ManualModeAtTheLowestPitchStepPlaysLowE)
{
    panel->shapes.manualButton.setToggleState (true, juce::sendNotification);
    ASSERT_EQ (engine->siren.mode.load(), 1);
    panel->pitchKnob->getSlider().setValue (0.0, juce::sendNotificationSync);
    press (panel->triggerButton);
    const auto sound = render (2.0);
    EXPECT_GT (test::peakDb (sound), -30.0f);
    EXPECT_NEAR (strongestFrequency (sound, 30.0, 2000.0), 82.41, 82.41 * 0.02);
    release (panel->triggerButton);
}

// With both sends switched off nothing is left once the release has run out;
// with the echo's send on, the echo still sounds then.
TEST_F (SirenPanelTest, ReleaseFallsSilentWithoutSendsAndTheEchoCarriesOnWithIt)
{
    click (panel->reverbSendButton);
    for (const auto echoOn : { false, true })
    {
        SCOPED_TRACE (echoOn ? "echo send on" : "both sends off");
        if (panel->delaySendButton.getToggleState() != echoOn)
            click (panel->delaySendButton);
        ASSERT_EQ (engine->sirenReverbSend.load(), 0.0f);
        ASSERT_EQ (engine->sirenDelaySend.load() > 0.0f, echoOn);

        press (panel->triggerButton);
        EXPECT_GT (test::peakDb (render (0.5)), -30.0f);
        release (panel->triggerButton);
        const auto decaySeconds = (double) engine->siren.decay.load();
        render (decaySeconds + 0.1);
        const auto after = test::peakDb (render (0.5));
        if (echoOn)
            EXPECT_GT (after, -50.0f);
        else
            EXPECT_LT (after, -80.0f);
    }
}
