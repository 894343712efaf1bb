// The reverb's output filter as the panel shows it: one knob from a 50 Hz
// low-pass through open to an 8.1 kHz high-pass (MORPH), or one direction only
// (LP, HP), stepped through the shared table of cutoffs. The law and the
// knob's place are the controls'; the panel shows them.

#include "ui/effects/ReverbPanel.h"

FilterSetting ReverbPanel::computeFilterSetting (double k) const
{
    return controls.filterSettingAt (k);
}

juce::String ReverbPanel::describeFilterSetting (const FilterSetting& setting) { return FilterKnobLaw::describe (setting); }

juce::String ReverbPanel::formatFilterValue (double k) const
{
    return describeFilterSetting (computeFilterSetting (k));
}

// The mode's detents first, so the knob lands on one of them; then the knob,
// its (hidden) value text and the cutoff readout.
void ReverbPanel::showFilter()
{
    const auto mode = controls.filterMode();
    morphButton.setToggleState (mode == FilterKnobMode::morph, juce::dontSendNotification);
    lpButton.setToggleState (mode == FilterKnobMode::lowPass, juce::dontSendNotification);
    hpButton.setToggleState (mode == FilterKnobMode::highPass, juce::dontSendNotification);

    auto& slider = filterKnob->getSlider();
    if (slider.getInterval() != controls.filterDetent())
        slider.setRange (-1.0, 1.0, controls.filterDetent());
    slider.setValue (controls.filterPosition(), juce::dontSendNotification);
    filterKnob->updateValueLabel();
    cutoffLabel.setText (controls.cutoffText(), juce::dontSendNotification);
}
