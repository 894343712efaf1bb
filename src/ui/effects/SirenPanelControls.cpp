// The siren panel showing its controls: every knob and button as the siren's
// controls hold it, set without notifications, the slot confirmation, SPIN's
// throw of the echo strip, and the factory menu.

#include "ui/effects/SirenPanel.h"

std::array<KnobComponent*, SirenControls::numKnobs> SirenPanel::knobsInOrder() const
{
    // In the order of SirenControls::Knob.
    return { pitchKnob.get(), modRateKnob.get(), modDepthKnob.get(), toneKnob.get(), glideKnob.get(), decayKnob.get(),
             wobRateKnob.get(), wobbleKnob.get(), outputKnob.get(), delaySendKnob.get(), reverbSendKnob.get() };
}

void SirenPanel::showQuietly (juce::Button& button, bool on)
{
    if (button.getToggleState() == on)
        return;
    button.setToggleState (on, juce::dontSendNotification);
    button.repaint();
}

void SirenPanel::showLit (WaveButton& button, bool lit)
{
    if (button.selected == lit)
        return;
    button.selected = lit;
    button.repaint();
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
    for (int i = 0; i < 4; ++i)
    {
        if (waveButtons[(size_t) i] != nullptr)
            showLit (*waveButtons[(size_t) i], c.waveLit (i));
        if (lfoShapeButtons[(size_t) i] != nullptr)
            showLit (*lfoShapeButtons[(size_t) i], c.lfoShapeLit() == i);
    }
    if (subButton != nullptr)
        showLit (*subButton, c.subLit());
    // PITCH and AMP share a radio group: the one going dark first.
    for (auto* b : { &modPitchButton, &modAmpButton })
        if (b->getToggleState() && ! (b == &modPitchButton ? c.modPitchLit() : c.modAmpLit()))
            showQuietly (*b, false);
    showQuietly (modPitchButton, c.modPitchLit());
    showQuietly (modAmpButton, c.modAmpLit());
    showQuietly (retriggerButton, c.retriggerLit());
    showQuietly (manualButton, c.manualLit());
    showQuietly (triggerButton, c.triggerShown());
    showQuietly (holdButton, c.holdLatched);
    showQuietly (bendButton, c.bendLit());
    showQuietly (spinButton, c.spinOn);
    showQuietly (delaySendButton, c.sendOn (0));
    showQuietly (reverbSendButton, c.sendOn (1));
    for (int i = 0; i < numQuickPresets; ++i)
        if (quickPresetButtons[(size_t) i].getToggleState() != (i == c.quickPresetLit()))
            quickPresetButtons[(size_t) i].setToggleState (i == c.quickPresetLit(), juce::dontSendNotification);
    presetDisplay.setButtonText (c.displayText());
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

juce::PopupMenu SirenPanel::buildFactoryPresetMenu() const
{
    juce::PopupMenu menu;
    for (int row = 0; row < numFactorySirenPresets; ++row)
        menu.addItem (row + 1, factorySirenPresets[(size_t) row].name, true, row == controls.currentFactoryPreset);
    return menu;
}

void SirenPanel::showFactoryPresetMenu()
{
    juce::Component::SafePointer<SirenPanel> safe (this);
    buildFactoryPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&factoryPresetButton),
                                            [safe] (int id) {
                                                if (safe != nullptr)
                                                    safe->handleFactoryPresetMenuResult (id);
                                            });
}

void SirenPanel::handleFactoryPresetMenuResult (int id)
{
    if (id >= 1 && id <= numFactorySirenPresets)
        controls.chooseFactoryPreset (id - 1);
}
