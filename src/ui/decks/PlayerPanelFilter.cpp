// The deck panel's resonant filter (morph knob, Q, LP, HP, MORPH, STEP, ON) and
// its phaser (PHASER, PHASE, the sweep knob). The filter is written straight
// into the deck's DeckFilter; the phaser leaves through the panel's callbacks.
#include "ui/decks/PlayerPanel.h"

#include "engine/DeckFilter.h"

#include <cmath>

namespace
{
// Dimmed, but the cream readouts still read at 3:1 on their dark slots.
constexpr float dimmedLabelAlpha = 0.45f;
} // namespace

FilterKnobMode PlayerPanel::filterKnobMode() const
{
    if (lpButton.getToggleState())
        return FilterKnobMode::lowPass;
    if (hpButton.getToggleState())
        return FilterKnobMode::highPass;
    return FilterKnobMode::morph;
}

FilterSetting PlayerPanel::computeFilterSetting (double knobPosition) const
{
    return FilterKnobLaw::settingAt (knobPosition, filterKnobMode(), stepButton.getToggleState());
}

double PlayerPanel::knobPositionFor (float cutoffHz) const
{
    const auto mode = filterKnobMode();
    if (! std::isfinite (cutoffHz) || mode == FilterKnobMode::morph)
        return 0.0;
    const auto highPass = mode == FilterKnobMode::highPass;
    const auto stepped = stepButton.getToggleState();
    // Continuous, a locked knob never rests inside its open band: the cutoff it shows must run.
    const auto share = FilterKnobLaw::shareFor (highPass, cutoffHz, stepped);
    return FilterKnobLaw::knobAt (highPass, stepped ? share : juce::jmax (FilterKnobLaw::lockedOpenShare, share));
}

void PlayerPanel::applyFilter()
{
    if (filterKnob == nullptr)
        return;
    if (! filterOnButton.getToggleState())
    {
        filter.setEnabled (false);
        return;
    }
    filterStepOn = stepButton.getToggleState();
    const auto s = computeFilterSetting (filterKnob->getSlider().getValue());
    if (s.active)
    {
        // setCutoff keeps the setting a session saves and jumps there at the next
        // slice: a knob move is a retune, never a glide.
        filter.setHighPass (s.highPass);
        filter.setCutoff (s.cutoffHz);
        filter.setEnabled (true);
    }
    else
    {
        filter.setEnabled (false);
    }
    filterKnob->updateValueLabel();
}

void PlayerPanel::updateFilterStepInterval()
{
    if (filterKnob == nullptr)
        return;
    const auto locked = lpButton.getToggleState() || hpButton.getToggleState();
    const auto interval = stepButton.getToggleState() ? (locked ? 0.25 : 0.125) : 0.0;
    auto& slider = filterKnob->getSlider();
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
        return s.active && stepButton.getToggleState() ? text + " *" : text;
    });
    filterKnob->getSlider().onValueChange = [this] { filterKnobMoved(); };

    qKnob->setValueFormatter ([] (double q) { return juce::String (q, 2); });
    qKnob->getSlider().onValueChange = [this] {
        const auto q = juce::jlimit (DeckFilter::minResonance, DeckFilter::maxResonance,
                                     (float) qKnob->getSlider().getValue());
        // Stored as the setting a session saves and the MIDI getter reads; the
        // sound still glides to it.
        filter.setResonance (q);
        qValueLabel.setText (juce::String (q, 2), juce::dontSendNotification);
        qKnob->updateValueLabel();
    };
}

void PlayerPanel::filterKnobMoved()
{
    applyFilter();
    showFilterReadouts();
}

void PlayerPanel::showFilterReadouts()
{
    filterKnob->updateValueLabel();
    cutoffLabel.setText (filterKnob->valueLabel.getText(), juce::dontSendNotification);
}

void PlayerPanel::wireFilterButtons()
{
    lpButton.onClick = [this] { lockFilter (false, lpButton.getToggleState()); };
    hpButton.onClick = [this] { lockFilter (true, hpButton.getToggleState()); };
    morphButton.onClick = [this] { morphClicked(); };
    stepButton.onClick = [this] {
        filterStepOn = stepButton.getToggleState();
        updateFilterStepInterval();
        filterKnobMoved();
    };
    filterOnButton.onClick = [this] { filterOnClicked(); };
}

// LP or HP switched: on locks the whole knob travel to that type with the knob
// at its open end; off returns to morph at the centre. Either way the filter
// rests bypassed until the knob moves.
void PlayerPanel::lockFilter (bool highPass, bool on)
{
    auto& other = highPass ? lpButton : hpButton;
    if (on)
    {
        other.setToggleState (false, juce::dontSendNotification);
        morphButton.setToggleState (false, juce::dontSendNotification);
        filterMorphOn = false;
        filter.setHighPass (highPass);
        filter.setCutoff (highPass ? DeckFilter::minCutoffHz : DeckFilter::maxCutoffHz);
    }
    else
    {
        morphButton.setToggleState (true, juce::dontSendNotification);
        filterMorphOn = true;
    }
    filter.setEnabled (false);
    auto& slider = filterKnob->getSlider();
    slider.setComponentID ("dots");
    slider.setValue (on ? (highPass ? -1.0 : 1.0) : 0.0, juce::dontSendNotification);
    updateFilterStepInterval();
    showFilterReadouts();
}

void PlayerPanel::morphClicked()
{
    filterMorphOn = morphButton.getToggleState();
    if (filterMorphOn)
    {
        lpButton.setToggleState (false, juce::dontSendNotification);
        hpButton.setToggleState (false, juce::dontSendNotification);
        filter.setEnabled (false);
        filterKnob->getSlider().setComponentID ("dots");
        filterKnob->getSlider().setValue (0.0, juce::dontSendNotification);
    }
    updateFilterStepInterval();
    showFilterReadouts();
}

void PlayerPanel::filterOnClicked()
{
    const auto on = filterOnButton.getToggleState();
    if (on)
        applyFilter();
    else
        filter.setEnabled (false);
    showFilterLook (on);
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
        if (onPhaserToggled)
            onPhaserToggled (on);
    };
    phaseButton.onHoldChanged = [this] (bool held) { phaseHoldChanged (held); };
    phaserKnob->setValueFormatter ([] (double hz) { return juce::String (hz, 1) + " Hz"; });
    phaserKnob->getSlider().onValueChange = [this] {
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
