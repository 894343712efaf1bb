// The deck panel's resonant filter (morph knob, Q, LP, HP, MORPH, STEP, ON) and
// its phaser (PHASER, PHASE, the sweep knob). The filter is written straight
// into the deck's DeckFilter; the phaser leaves through the panel's callbacks.
#include "ui/decks/PlayerPanel.h"

#include "engine/DeckFilter.h"

#include <cmath>
#include <limits>

namespace
{
// Dimmed, but the cream readouts still read at 3:1 on their dark slots.
constexpr float dimmedLabelAlpha = 0.45f;
// Below this share of its travel from the open end a locked knob stays open,
// so a knob resting a hair off its end does not run a filter at 20 kHz.
constexpr float lockedOpenShare = 0.01f;
// The morph knob's "off" band around its centre.
constexpr double morphDeadZone = 0.03;
// A low-pass sweeps down from 20 kHz by this factor at full travel (to 38 Hz);
// a high-pass up from 38 Hz by its inverse.
constexpr float lowPassSpan = 0.0019f;
constexpr float highPassSpan = DeckFilter::maxCutoffHz / DeckFilter::minCutoffHz;
constexpr int numSteps = (int) filterStepFrequencies.size();

// The detent a share `d` of the knob's travel falls on: 0 (open) .. 8.
int stepNumber (float d)
{
    // Ties go to the even detent, as the readouts have always shown them.
    return juce::jlimit (0, numSteps, (int) std::nearbyint (d * (float) numSteps));
}

// One filter type over a share `d` (0 open .. 1 fully closed) of its travel.
FilterSetting sweep (bool highPass, float d, bool stepped, float openShare)
{
    FilterSetting s;
    s.highPass = highPass;
    s.cutoffHz = highPass ? DeckFilter::minCutoffHz : DeckFilter::maxCutoffHz;
    if (stepped)
    {
        const auto n = stepNumber (d);
        if (n == 0)
            return s;
        s.cutoffHz = filterStepFrequencies[(size_t) (highPass ? n - 1 : numSteps - n)];
    }
    else
    {
        if (d < openShare)
            return s;
        s.cutoffHz = highPass ? DeckFilter::minCutoffHz * std::pow (highPassSpan, d)
                              : DeckFilter::maxCutoffHz * std::pow (lowPassSpan, d);
    }
    s.active = true;
    return s;
}

// The share of one type's travel (as sweep() takes it) at which it runs at
// `cutoffHz`; stepped, the detent whose cutoff lies nearest in pitch.
float shareFor (bool highPass, float cutoffHz, bool stepped)
{
    const auto hz = juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, cutoffHz);
    if (! stepped)
        return juce::jlimit (lockedOpenShare, 1.0f,
                             highPass ? std::log (hz / DeckFilter::minCutoffHz) / std::log (highPassSpan)
                                      : std::log (hz / DeckFilter::maxCutoffHz) / std::log (lowPassSpan));
    auto nearest = 1;
    auto nearestDistance = std::numeric_limits<float>::max();
    for (int n = 1; n <= numSteps; ++n)
    {
        const auto stepHz = filterStepFrequencies[(size_t) (highPass ? n - 1 : numSteps - n)];
        if (const auto distance = std::abs (std::log (hz / stepHz)); distance < nearestDistance)
        {
            nearest = n;
            nearestDistance = distance;
        }
    }
    return (float) nearest / (float) numSteps;
}
} // namespace

FilterSetting PlayerPanel::computeFilterSetting (double knobPosition) const
{
    const auto x = std::isfinite (knobPosition) ? juce::jlimit (-1.0, 1.0, knobPosition) : 0.0;
    const auto stepped = stepButton.getToggleState();
    if (lpButton.getToggleState())
        return sweep (false, juce::jlimit (0.0f, 1.0f, (float) (1.0 - x) * 0.5f), stepped, lockedOpenShare);
    if (hpButton.getToggleState())
        return sweep (true, juce::jlimit (0.0f, 1.0f, (float) (x + 1.0) * 0.5f), stepped, lockedOpenShare);
    if (std::abs (x) < morphDeadZone)
        return {};
    // Morph: down is a low-pass, up a high-pass, each closing from the centre.
    return sweep (x > 0.0, (float) std::abs (x), stepped, 0.0f);
}

double PlayerPanel::knobPositionFor (float cutoffHz) const
{
    if (! std::isfinite (cutoffHz))
        return 0.0;
    const auto stepped = stepButton.getToggleState();
    if (lpButton.getToggleState())
        return 1.0 - 2.0 * shareFor (false, cutoffHz, stepped);
    if (hpButton.getToggleState())
        return 2.0 * shareFor (true, cutoffHz, stepped) - 1.0;
    return 0.0;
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
        const auto s = computeFilterSetting (value);
        if (! s.active)
            return juce::String ("OPEN");
        const auto mode = juce::String (s.highPass ? " HP" : " LP") + (stepButton.getToggleState() ? " *" : "");
        if (s.cutoffHz < 1000.0f)
            return juce::String ((int) s.cutoffHz) + " Hz" + mode;
        return juce::String (s.cutoffHz / 1000.0f, 1) + "k" + mode;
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
