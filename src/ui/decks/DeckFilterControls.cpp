#include "ui/decks/DeckFilterControls.h"

#include "ui/decks/QuietShow.h"

#include <cmath>

namespace
{
// Dimmed, but the cream readouts still read at 3:1 on their dark slots.
constexpr float dimmedLabelAlpha = 0.45f;
}   // namespace

DeckFilterControls::DeckFilterControls (Views filterViews, DeckControls& deckControls, TitleColour titleColourFor)
    : views (filterViews), controls (deckControls), titleColour (titleColourFor)
{
}

void DeckFilterControls::wire()
{
    wireFilterKnobs();
    wireFilterButtons();
}

void DeckFilterControls::updateFilterStepInterval()
{
    auto& filterKnob = views.filterKnob;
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

void DeckFilterControls::wireFilterKnobs()
{
    auto& filterKnob = views.filterKnob;
    auto& qKnob = views.qKnob;
    filterKnob->setValueFormatter ([this] (double value) {
        // The star marks a stepped knob.
        const auto s = controls.settingAt (value);
        const auto text = FilterKnobLaw::describe (s);
        return s.active && controls.stepped() ? text + " *" : text;
    });
    filterKnob->getSlider().onValueChange = [this] { controls.setFilterKnob (views.filterKnob->getSlider().getValue()); };

    qKnob->setValueFormatter ([] (double q) { return juce::String (q, 2); });
    qKnob->getSlider().onValueChange = [this] { controls.setResonance ((float) views.qKnob->getSlider().getValue()); };
}

void DeckFilterControls::showFilterReadouts()
{
    views.filterKnob->updateValueLabel();
    views.cutoffReadout.setText (views.filterKnob->valueLabel.getText(), juce::dontSendNotification);
}

// LP, HP, MORPH, STEP and ON toggle themselves as they are clicked; the
// controls take the new state and the panel shows what they make of it.
void DeckFilterControls::wireFilterButtons()
{
    views.lp.onClick = [this] { controls.lockFilter (false, views.lp.getToggleState()); };
    views.hp.onClick = [this] { controls.lockFilter (true, views.hp.getToggleState()); };
    views.morph.onClick = [this] { controls.setMorph (views.morph.getToggleState()); };
    views.step.onClick = [this] { controls.setStepped (views.step.getToggleState()); };
    views.on.onClick = [this] { controls.setFilterOn (views.on.getToggleState()); };
}

void DeckFilterControls::show()
{
    auto& filterKnob = views.filterKnob;
    auto& qKnob = views.qKnob;
    showToggleQuietly (views.lp, controls.filterMode() == FilterKnobMode::lowPass);
    showToggleQuietly (views.hp, controls.filterMode() == FilterKnobMode::highPass);
    showToggleQuietly (views.morph, controls.morphLit());
    showToggleQuietly (views.step, controls.stepped());
    showToggleQuietly (views.on, controls.filterOn());
    if (filterKnob == nullptr)
        return;
    // The look changes with ON, as a click changes it; until the first looks
    // are taken (the panel's applyInitialLooks) the knobs otherwise keep the look they were built with.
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
        showKnobQuietly (*qKnob, q);
        views.qReadout.setText (juce::String (q, 2), juce::dontSendNotification);
    }
}

void DeckFilterControls::showFilterLook (bool on)
{
    views.filterKnob->setActiveLook (on);
    views.qKnob->setActiveLook (on);
    for (auto* label : { &views.qReadout, &views.cutoffReadout })
        label->setAlpha (on ? 1.0f : dimmedLabelAlpha);
    // The title dims by its colour, which still reads on the filter's fill where
    // a faded one would not (a light theme's fill is a mid grey).
    views.qTitle.setColour (juce::Label::textColourId, titleColour (on));
}
