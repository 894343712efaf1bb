/*
 * Connects the deck's filter switches and knobs to DeckControls. A click or turn goes out through
 * the handlers set in wire(), and show() brings back what the controls then hold, without
 * notification, so showing a state does not set off a handler again. The filter's state lives in
 * the controls; what is remembered here is the ON that show() last drew. buildKnobs() has to run
 * before wire(), which dereferences the knobs, while show() may come earlier and then updates just
 * the switches.
 */
#include "ui/decks/DeckFilterControls.h"

#include "ui/decks/DeckViewMaking.h"
#include "ui/decks/QuietShow.h"

#include "engine/DeckFilter.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
// Dimmed, but the cream readouts still read at 3:1 on their dark slots.
constexpr float dimmedLabelAlpha = 0.45f;
// JUCE takes any id but zero as a radio group: siblings under one parent that share it switch each
// other off.
constexpr int resonanceRadioGroup = 55;
}   // namespace

// The knob pointers are held by reference and may still be null here; building fills them in
// later.
DeckFilterControls::DeckFilterControls (Views filterViews, DeckControls& deckControls, TitleColour titleColourFor)
    : views (filterViews), controls (deckControls), titleColour (titleColourFor)
{
}

void DeckFilterControls::buildSwitches (juce::Component& owner)
{
    addPressButton (owner, views.lp, "Lock the filter to LOW-PASS: closing the knob cuts the highs.", true);
    addPressButton (owner, views.hp, "Lock the filter to HIGH-PASS: opening the knob cuts the lows.", true);
    addPressButton (owner, views.morph,
                    "Morph mode: the knob sweeps from low-pass (turned down) through open to high-pass (turned up). "
                    "Disable to lock to LP or HP.",
                    true);
    // MORPH starts lit but hidden; show() keeps its toggle state up to date all the same.
    views.morph.setToggleState (true, juce::dontSendNotification);
    views.morph.setVisible (false);
    addToggleButton (owner, views.step, "Stepped filter mode (Duke Malvern style) - quantises filter to discrete steps",
                     false);
    addToggleButton (owner, views.on, "Toggle filter on/off (bypass)", false);
}

void DeckFilterControls::buildKnobs (juce::Component& owner)
{
    views.filterKnob = addDotKnob (owner, {}, -1.0, 1.0, 0.0,
                                   "Filter cutoff: centre is off, turn down for low-pass, up for high-pass (morph mode).");
    views.qKnob = addDotKnob (owner, "Q", 0.1, 10.0, DeckFilter::defaultResonance,
                              "Filter resonance (Q): 0.1 = flat, 0.707 = Butterworth, 10 = very resonant. "
                              "Double-click to reset.");
    // Puts Q 1.5 at half travel, where a linear range would have 5.05, so the low values get more
    // of the turn.
    views.qKnob->getSlider().setSkewFactorFromMidPoint (1.5);

    auto& qSlider = views.qSlider;
    qSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    qSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    qSlider.setRange (0.1, 10.0);
    qSlider.setValue (DeckFilter::defaultResonance, juce::dontSendNotification);
    qSlider.setTooltip ("Filter resonance (Q): 0.1 = flat, 0.707 = Butterworth, 10 = very resonant.");
    owner.addAndMakeVisible (qSlider);

    const char* const texts[] = { "LOW", "MED", "HIGH" };
    const char* const tips[] = { "Filter resonance preset: LOW (gentle, broad).", "Filter resonance preset: MEDIUM.",
                                 "Filter resonance preset: HIGH (sharp, resonant peak)." };
    // Both text arrays are indexed by the preset's place, so each needs an entry for every button.
    for (size_t i = 0; i < views.resonancePresets.size(); ++i)
    {
        auto& preset = views.resonancePresets[i];
        preset.setButtonText (texts[i]);
        addToggleButton (owner, preset, tips[i], false);
        preset.setRadioGroupId (resonanceRadioGroup, juce::dontSendNotification);
    }
}

void DeckFilterControls::colour()
{
    const auto accent = Palette::colour (Palette::accent);
    const auto dark = juce::Colour (0xff0f0b05);
    for (auto* b : { &views.lp, &views.hp, &views.morph })
        setButtonColours (*b, dark, accent, accent, juce::Colour (0xff000000));
    setButtonColours (views.step, {}, {}, juce::Colour (0xff6ed080), juce::Colour (0xff0a140a));
    setButtonColours (views.on, dark, juce::Colour (0xffffffff), juce::Colour (0xffaaaaaa), juce::Colour (0xff0a0a0a));
}

void DeckFilterControls::wire()
{
    wireFilterKnobs();
    wireFilterButtons();
}

// show() calls this each time; the early return on an equal interval spares it from rebuilding the
// range for nothing.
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
    // The value is put back silently and rounded to the new detents: with an interval of 0.25,
    // say, 0.3 would come to rest on 0.25.
    slider.setRange (-1.0, 1.0, interval);
    slider.setValue (value, juce::dontSendNotification);
}

void DeckFilterControls::wireFilterKnobs()
{
    auto& filterKnob = views.filterKnob;
    auto& qKnob = views.qKnob;
    // STEP is read from the controls at each call, so the text can change while the knob stands
    // still.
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
    // The knob's label is refreshed first because the cutoff readout copies its text, star
    // included.
    views.filterKnob->updateValueLabel();
    views.cutoffReadout.setText (views.filterKnob->valueLabel.getText(), juce::dontSendNotification);
}

// LP, HP, MORPH, STEP and ON toggle themselves as they are clicked; the
// controls take the new state and the panel shows what they make of it.
void DeckFilterControls::wireFilterButtons()
{
    // LP and HP share one call: the first argument is false for low-pass and true for high-pass,
    // the second says whether the lock is now on.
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
    // LP and HP are compared with one mode, so at most one of them lights.
    showToggleQuietly (views.lp, controls.filterMode() == FilterKnobMode::lowPass);
    showToggleQuietly (views.hp, controls.filterMode() == FilterKnobMode::highPass);
    showToggleQuietly (views.morph, controls.morphLit());
    showToggleQuietly (views.step, controls.stepped());
    showToggleQuietly (views.on, controls.filterOn());
    // Without the knobs there is nothing more to show. shownFilterOn stays as it was, so a later
    // call still catches up with the look.
    if (filterKnob == nullptr)
        return;
    // The look changes with ON, as a click changes it; until the first looks
    // are taken (the panel's applyInitialLooks) the knobs otherwise keep the look they were built with.
    if (shownFilterOn != controls.filterOn())
    {
        shownFilterOn = controls.filterOn();
        showFilterLook (shownFilterOn);
    }
    // Detents come before the value, since setValue rounds to the interval in force; the other way
    // round, the value would first be rounded to the old detents.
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

// Needs both knobs built. shownFilterOn is recorded by show() and not here, so a direct call
// changes the look without changing what show() compares against.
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
