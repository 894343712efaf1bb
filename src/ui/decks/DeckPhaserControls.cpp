/*
 * Ties the PHASER and PHASE buttons and the rate knob to the deck's controls. A performer's action
 * runs through the handlers set in wire: the controls are written first, then the report goes out.
 * State coming from elsewhere enters through followRate, setPhaserOn and setPhaserRate, which
 * change the views alone, while setPhase takes the same path as a press. buildKnob must run before
 * wire and showKnobLook, which use the knob unchecked.
 */
#include "ui/decks/DeckPhaserControls.h"

#include "ui/decks/DeckViewMaking.h"

#include <cmath>

DeckPhaserControls::DeckPhaserControls (Views phaserViews, DeckControls& deckControls, Reports phaserReports)
    : views (phaserViews), controls (deckControls), reports (phaserReports)
{
}

namespace
{
// Differences below this are the knob's own rounding (half a step), not a change.
constexpr float phaserKnobFollowsAboveHz = 0.005f;
}   // namespace

void DeckPhaserControls::buildButtons (juce::Component& owner, const juce::String& prefix)
{
    addToggleButton (owner, views.phaser, "Enable the phaser on this deck.", false);
    views.phase.setComponentID (prefix + "phase");
    views.phase.setTooltip ("Hold to sweep the phaser; release to return.");
    owner.addAndMakeVisible (views.phase);
}

void DeckPhaserControls::buildKnob (juce::Component& owner, const juce::String& prefix)
{
    // Fills the panel's own unique_ptr through the reference in views, so the knob belongs to the
    // panel.
    views.rateKnob = addDotKnob (owner, {}, 0.1, 3.0, 0.5, "Phaser sweep amount.");
    views.rateKnob->setComponentID (prefix + "phaser_rate");
}

void DeckPhaserControls::showKnobLook() { views.rateKnob->setActiveLook (views.phaser.getToggleState()); }

void DeckPhaserControls::followRate (float hz)
{
    if (views.rateKnob != nullptr)
        views.rateKnob->showOutsideValue (hz, phaserKnobFollowsAboveHz);
}

void DeckPhaserControls::wire()
{
    auto& phaserKnob = views.rateKnob;
    // Changes made with dontSendNotification do not reach this handler, so showing a state never
    // writes it back.
    views.phaser.onClick = [this] {
        const auto on = views.phaser.getToggleState();
        views.rateKnob->setActiveLook (on);
        controls.setPhaserOn (on);
        if (reports.onPhaserToggled)
            reports.onPhaserToggled (on);
    };
    views.phase.onHoldChanged = [this] (bool held) { phaseHoldChanged (held); };
    phaserKnob->setValueFormatter ([] (double hz) { return juce::String (hz, 1) + " Hz"; });
    phaserKnob->getSlider().onValueChange = [this] {
        auto& knob = *views.rateKnob;
        controls.setPhaserRate ((float) knob.getSlider().getValue());
        if (reports.onRateChanged)
            reports.onRateChanged ((float) knob.getSlider().getValue());
        knob.updateValueLabel();
    };
    // The formatter was set after the knob was built, so the label is written again with it.
    phaserKnob->updateValueLabel();
}

// PHASE lights PHASER while held and gives back what PHASER showed before. Two
// presses in a row (two mappings on one target, a controller repeating values)
// must not save the state the first one forced on.
void DeckPhaserControls::phaseHoldChanged (bool held)
{
    // With PHASER dark, a press saves false and lights it, a second press leaves the saved false
    // alone, and the release darkens it again. A release without a press leaves PHASER as it is,
    // but is still passed on and reported.
    if (held)
    {
        if (! phaseHoldActive)
            phaserStateBeforePhase = views.phaser.getToggleState();
        phaseHoldActive = true;
        showPhaser (true);
    }
    else if (phaseHoldActive)
    {
        phaseHoldActive = false;
        showPhaser (phaserStateBeforePhase);
    }
    controls.setPhaseHeld (held);
    if (reports.onPhase)
        reports.onPhase (held);
}

void DeckPhaserControls::showPhaser (bool on)
{
    views.phaser.setToggleState (on, juce::dontSendNotification);
    views.phaser.repaint();
    views.rateKnob->setActiveLook (on);
}

void DeckPhaserControls::setPhase (bool held)
{
    auto& phaseButton = views.phase;
    phaseButton.setToggleState (held, juce::dontSendNotification);
    phaseButton.repaint();
    // The silent toggle above runs no handler, so the hold is passed on by hand; before wire only
    // the button's look changes.
    if (phaseButton.onHoldChanged)
        phaseButton.onHoldChanged (held);
}

void DeckPhaserControls::setPhaserRate (float hz)
{
    auto& phaserKnob = views.rateKnob;
    if (phaserKnob == nullptr || ! std::isfinite (hz))
        return;
    auto& slider = phaserKnob->getSlider();
    // Clamped to the knob's range, so 5 Hz shows as 3.0. Non-finite rates were turned away above
    // because jlimit would let NaN through.
    slider.setValue (juce::jlimit (slider.getMinimum(), slider.getMaximum(), (double) hz), juce::dontSendNotification);
    phaserKnob->updateValueLabel();
}

void DeckPhaserControls::setPhaserOn (bool on)
{
    auto& phaserKnob = views.rateKnob;
    views.phaser.setToggleState (on, juce::dontSendNotification);
    const auto alpha = on ? 1.0f : 0.4f;
    if (phaserKnob != nullptr && phaserKnob->getAlpha() != alpha)
        phaserKnob->setAlpha (alpha);
}
