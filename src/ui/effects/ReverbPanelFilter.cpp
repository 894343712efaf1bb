// The reverb's output filter as the panel shows it: one knob from a 50 Hz
// low-pass through open to an 8.1 kHz high-pass (MORPH), or one direction only
// (LP, HP), stepped through the shared table of cutoffs.

#include "ui/effects/ReverbPanel.h"

#include <cmath>

namespace
{
constexpr double oneWayDetent = 0.25, morphDetent = 0.125;
} // namespace

// The knob always falls on the shared detents here: STEP only makes it click to them.
FilterSetting ReverbPanel::computeFilterSetting (double k) const
{
    const auto mode = lpButton.getToggleState()   ? FilterKnobMode::lowPass
                      : hpButton.getToggleState() ? FilterKnobMode::highPass
                                                  : FilterKnobMode::morph;
    return FilterKnobLaw::settingAt (k, mode, true);
}

juce::String ReverbPanel::describeFilterSetting (const FilterSetting& setting) { return FilterKnobLaw::describe (setting); }

juce::String ReverbPanel::formatFilterValue (double k) const
{
    return describeFilterSetting (computeFilterSetting (k));
}

void ReverbPanel::applyOutputFilter()
{
    const auto setting = computeFilterSetting (filterKnob->getSlider().getValue());
    auto& filter = reverb.outputFilter;
    if (setting.active)
    {
        // The deck filter jumps to a new cutoff on its own: no glide to switch off.
        filter.setHighPass (setting.highPass);
        filter.setCutoff (juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, setting.cutoffHz));
        filter.setEnabled (true);
    }
    else
    {
        filter.setEnabled (false);
    }
    filterKnob->updateValueLabel();
    cutoffLabel.setText (describeFilterSetting (setting), juce::dontSendNotification);
}

void ReverbPanel::updateFilterStepping()
{
    const auto oneWay = lpButton.getToggleState() || hpButton.getToggleState();
    const auto interval = stepOn ? (oneWay ? oneWayDetent : morphDetent) : 0.0;
    auto& slider = filterKnob->getSlider();
    const auto value = slider.getValue();
    slider.setRange (-1.0, 1.0, interval);
    slider.setValue (value, juce::dontSendNotification);
}

// Display only: the engine's cutoff is shown as it is, never rounded to a table
// point and written back, so a stored 1500 Hz stays 1500 Hz.
void ReverbPanel::showFilterFromEngine()
{
    const auto& filter = reverb.outputFilter;
    const auto enabled = filter.enabled.load();
    const auto highPass = enabled && filter.highPass.load();
    morphOn = ! enabled;
    morphButton.setToggleState (! enabled, juce::dontSendNotification);
    lpButton.setToggleState (enabled && ! highPass, juce::dontSendNotification);
    hpButton.setToggleState (highPass, juce::dontSendNotification);

    // The detents of the new mode first, so the knob snaps to one of them.
    updateFilterStepping();
    auto& slider = filterKnob->getSlider();
    if (! enabled)
    {
        slider.setValue (0.0, juce::dontSendNotification);
        filterKnob->updateValueLabel();
        cutoffLabel.setText ("OPEN", juce::dontSendNotification);
        return;
    }
    const auto cutoff = std::isfinite (filter.cutoff) ? filter.cutoff : DeckFilter::maxCutoffHz;
    // The knob sits on the continuous law, so a refresh places it where the stored cutoff lies.
    slider.setValue (FilterKnobLaw::knobAt (highPass, FilterKnobLaw::shareFor (highPass, cutoff, false)),
                     juce::dontSendNotification);
    filterKnob->updateValueLabel();
    const auto shown = juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, cutoff);
    cutoffLabel.setText (describeFilterSetting ({ shown, highPass, true }), juce::dontSendNotification);
}
