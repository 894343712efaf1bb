// The deck panel's resonant filter (morph knob, Q, LP, HP, MORPH, STEP, ON) and
// its phaser (PHASER, PHASE, the sweep knob). The filter's knobs and buttons
// call the deck's controls, whose state the panel shows (showControls); the
// phaser's switch, PHASE and rate knob call the same controls and report
// through the panel's callbacks; the panel shows what the controls hold.
#include "ui/decks/PlayerPanel.h"

#include <cmath>

namespace
{
// Dimmed, but the cream readouts still read at 3:1 on their dark slots.
constexpr float dimmedLabelAlpha = 0.45f;
}   // namespace

void PlayerPanel::updateFilterStepInterval()
{
    if (filterKnob == nullptr)
        return;
    auto& slider = filterKnob->getSlider();
    const auto interval = controls.knobInterval();
    if (slider.getInterval() == interval)
        return;
    const auto value = slider.getValue();
    slider.setRange (-1.0, 1.0, interval);
    slider.setValue (value, juce::dontSendNotification);
}

//==============================================================================
void PlayerPanel::wireSoundControls()
{
    wireFilterKnobs();
    wireFilterButtons();
    wirePhaser();
    wirePitchAndVolume();
    wirePadLevels();
}

void PlayerPanel::wireFilterKnobs()
{
    filterKnob->setValueFormatter ([this] (double value) {
        // The star marks a stepped knob.
        const auto s = computeFilterSetting (value);
        const auto text = FilterKnobLaw::describe (s);
        return s.active && controls.stepped() ? text + " *" : text;
    });
    filterKnob->getSlider().onValueChange = [this] { controls.setFilterKnob (filterKnob->getSlider().getValue()); };

    qKnob->setValueFormatter ([] (double q) { return juce::String (q, 2); });
    qKnob->getSlider().onValueChange = [this] { controls.setResonance ((float) qKnob->getSlider().getValue()); };
}

void PlayerPanel::showFilterReadouts()
{
    filterKnob->updateValueLabel();
    cutoffLabel.setText (filterKnob->valueLabel.getText(), juce::dontSendNotification);
}

// LP, HP, MORPH, STEP and ON toggle themselves as they are clicked; the
// controls take the new state and the panel shows what they make of it.
void PlayerPanel::wireFilterButtons()
{
    lpButton.onClick = [this] { controls.lockFilter (false, lpButton.getToggleState()); };
    hpButton.onClick = [this] { controls.lockFilter (true, hpButton.getToggleState()); };
    morphButton.onClick = [this] { controls.setMorph (morphButton.getToggleState()); };
    stepButton.onClick = [this] { controls.setStepped (stepButton.getToggleState()); };
    filterOnButton.onClick = [this] { controls.setFilterOn (filterOnButton.getToggleState()); };
}

void PlayerPanel::showToggle (juce::Button& button, bool on)
{
    if (button.getToggleState() != on)
        button.setToggleState (on, juce::dontSendNotification);
}

// A knob moved to `value` quietly, unless it is there already (as the decimal it
// was set as: 0.7f is 0.69999999 as a double, which a percent readout that
// truncates would show as 69 %); its readout follows either way.
void PlayerPanel::showKnob (KnobComponent& knob, double value)
{
    constexpr double digits = 1.0e6;
    const auto asSet = std::round (value * digits) / digits;
    auto& slider = knob.getSlider();
    if (std::abs (slider.getValue() - value) > 1.0e-7)
        slider.setValue (asSet, juce::dontSendNotification);
    knob.updateValueLabel();
}

void PlayerPanel::showControls()
{
    showFilterControls();
    showLevelControls();
    showSendControls();
    showPlayControls();
}

// PHASER's light and its knob's look follow only a change, so what a click
// showed stays until the controls hold something else.
void PlayerPanel::showPlayControls()
{
    showToggle (phaseButton, controls.phaseHeld());
    if (phaserButton.getToggleState() != controls.phaserLit())
        showPhaser (controls.phaserLit());
    // The rate knob with the other knobs that follow the engine.
    followEngineKnobs();
    showToggle (rewindButton, controls.rewindHeld());
    showPitch();
}

void PlayerPanel::showFilterControls()
{
    showToggle (lpButton, controls.filterMode() == FilterKnobMode::lowPass);
    showToggle (hpButton, controls.filterMode() == FilterKnobMode::highPass);
    showToggle (morphButton, controls.morphLit());
    showToggle (stepButton, controls.stepped());
    showToggle (filterOnButton, controls.filterOn());
    if (filterKnob == nullptr)
        return;
    // The look changes with ON, as a click changes it; until the first looks
    // are taken (applyInitialLooks) the knobs otherwise keep the look they were built with.
    if (shownFilterOn != controls.filterOn())
    {
        shownFilterOn = controls.filterOn();
        showFilterLook (shownFilterOn);
    }
    updateFilterStepInterval();
    auto& slider = filterKnob->getSlider();
    if (slider.getValue() != controls.filterKnob())
        slider.setValue (controls.filterKnob(), juce::dontSendNotification);
    showFilterReadouts();

    if (qKnob != nullptr)
    {
        const auto q = controls.resonance();
        showKnob (*qKnob, q);
        qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
    }
}

void PlayerPanel::showFilterLook (bool on)
{
    filterKnob->setActiveLook (on);
    qKnob->setActiveLook (on);
    for (auto* label : { &qValueLabel, &cutoffLabel })
        label->setAlpha (on ? 1.0f : dimmedLabelAlpha);
    // The title dims by its colour, which still reads on the filter's fill where
    // a faded one would not (a light theme's fill is a mid grey).
    qTitleLabel.setColour (juce::Label::textColourId, delayTitleColour (on));
}

//==============================================================================
void PlayerPanel::wirePhaser()
{
    phaserButton.onClick = [this] {
        const auto on = phaserButton.getToggleState();
        phaserKnob->setActiveLook (on);
        controls.setPhaserOn (on);
        if (onPhaserToggled)
            onPhaserToggled (on);
    };
    phaseButton.onHoldChanged = [this] (bool held) { phaseHoldChanged (held); };
    phaserKnob->setValueFormatter ([] (double hz) { return juce::String (hz, 1) + " Hz"; });
    phaserKnob->getSlider().onValueChange = [this] {
        controls.setPhaserRate ((float) phaserKnob->getSlider().getValue());
        if (onPhaserAmountChanged)
            onPhaserAmountChanged ((float) phaserKnob->getSlider().getValue());
        phaserKnob->updateValueLabel();
    };
    phaserKnob->updateValueLabel();
}

// PHASE lights PHASER while held and gives back what PHASER showed before. Two
// presses in a row (two mappings on one target, a controller repeating values)
// must not save the state the first one forced on.
void PlayerPanel::phaseHoldChanged (bool held)
{
    if (held)
    {
        if (! phaseHoldActive)
            phaserStateBeforePhase = phaserButton.getToggleState();
        phaseHoldActive = true;
        showPhaser (true);
    }
    else if (phaseHoldActive)
    {
        phaseHoldActive = false;
        showPhaser (phaserStateBeforePhase);
    }
    controls.setPhaseHeld (held);
    if (onPhase)
        onPhase (held);
}

void PlayerPanel::showPhaser (bool on)
{
    phaserButton.setToggleState (on, juce::dontSendNotification);
    phaserButton.repaint();
    phaserKnob->setActiveLook (on);
}

void PlayerPanel::setPhase (bool held)
{
    phaseButton.setToggleState (held, juce::dontSendNotification);
    phaseButton.repaint();
    if (phaseButton.onHoldChanged)
        phaseButton.onHoldChanged (held);
}

void PlayerPanel::setPhaserRate (float hz)
{
    if (phaserKnob == nullptr || ! std::isfinite (hz))
        return;
    auto& slider = phaserKnob->getSlider();
    slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), (double) hz), juce::dontSendNotification);
    phaserKnob->updateValueLabel();
}

void PlayerPanel::setPhaserOn (bool on)
{
    phaserButton.setToggleState (on, juce::dontSendNotification);
    const auto alpha = on ? 1.0f : 0.4f;
    if (phaserKnob != nullptr && phaserKnob->getAlpha() != alpha)
        phaserKnob->setAlpha (alpha);
}
