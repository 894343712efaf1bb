// The siren panel showing its controls: every knob and button as the siren's
// controls hold it, set without notifications, the slot confirmation, and
// SPIN's throw of the echo strip.

#include "ui/effects/SirenPanel.h"

#include "ui/effects/SirenPanelStyle.h"

using namespace sirenstyle;

std::array<KnobComponent*, SirenControls::numKnobs> SirenPanel::knobsInOrder() const
{
    // In the order of SirenControls::Knob.
    return { pitchKnob.get(), modRateKnob.get(), modDepthKnob.get(), toneKnob.get(), glideKnob.get(), decayKnob.get(),
             wobRateKnob.get(), wobbleKnob.get(), outputKnob.get(), delaySendKnob.get(), reverbSendKnob.get() };
}

void SirenPanel::sirenChanged (const SirenControls& c)
{
    const auto knobs = knobsInOrder();
    for (int k = 0; k < SirenControls::numKnobs; ++k)
    {
        auto* knob = knobs[(size_t) k];
        if (knob == nullptr)
            continue;
        const auto value = c.knob (static_cast<SirenControls::Knob> (k));
        if (knob->getSlider().getValue() != value)
        {
            knob->getSlider().setValue (value, juce::dontSendNotification);
            knob->updateValueLabel();
        }
    }
    shapes.show (c);
    showQuietly (triggerButton, c.triggerShown());
    showQuietly (holdButton, c.holdLatched);
    showQuietly (spinButton, c.spinOn);
    showQuietly (delaySendButton, c.sendOn (0));
    showQuietly (reverbSendButton, c.sendOn (1));
    presets.show (c);
}

void SirenPanel::sirenSlotStored (int slot)
{
    repaint();
    if (onSlotStored)
        onSlotStored (slot);
}

// SPIN by the mouse throws the echo as a controller's does (the core wires
// that one), without moving the controller target's own state.
void SirenPanel::pressSpin()
{
    echoControls.setSpin (true);
}

void SirenPanel::releaseSpin()
{
    echoControls.setSpin (false);
}
