// The reverb's output filter as the panel shows it: one knob from a 50 Hz
// low-pass through open to an 8.1 kHz high-pass (MORPH), or one direction only
// (LP, HP), stepped through the shared table of cutoffs.

#include "ui/effects/ReverbPanel.h"

#include <cmath>

namespace
{
constexpr int filterSteps = (int) filterStepFrequencies.size();
constexpr double openZone = 0.03;             // MORPH: this close to the centre is open
constexpr float highPassOpenHz = 38.0f;       // what an inactive high-pass rests at
constexpr double oneWayDetent = 0.25, morphDetent = 0.125;
// The knob's continuous law, so a refresh places it where the stored cutoff lies:
// low-pass 20000 Hz at +1 down to 38 Hz at -1; high-pass 38 Hz at -1 up to 20000 Hz at +1.
constexpr double lowPassSpan = 0.0019, highPassSpan = 526.3157894736842;

// The table point n steps in (1..8), limited to the table; halves go to the even step.
int stepsFor (double share)
{
    return std::min (filterSteps, (int) std::nearbyint (filterSteps * share));
}

FilterSetting lowPassAt (int n)
{
    if (n <= 0)
        return {};
    return { filterStepFrequencies[(size_t) (filterSteps - n)], false, true };
}

FilterSetting highPassAt (int n)
{
    if (n <= 0)
        return { highPassOpenHz, true, false };
    return { filterStepFrequencies[(size_t) (n - 1)], true, true };
}

double knobForCutoff (float cutoffHz, bool highPass)
{
    const auto c = (double) juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, cutoffHz);
    const auto k = highPass ? 2.0 * std::log (c / DeckFilter::minCutoffHz) / std::log (highPassSpan) - 1.0
                            : 1.0 - 2.0 * std::log (c / DeckFilter::maxCutoffHz) / std::log (lowPassSpan);
    return juce::jlimit (-1.0, 1.0, k);
}
} // namespace

FilterSetting ReverbPanel::computeFilterSetting (double k) const
{
    if (lpButton.getToggleState())
        return lowPassAt (stepsFor (juce::jlimit (0.0, 1.0, (1.0 - k) / 2.0)));
    if (hpButton.getToggleState())
        return highPassAt (stepsFor (juce::jlimit (0.0, 1.0, (k + 1.0) / 2.0)));
    if (std::abs (k) < openZone)
        return {};
    return k < 0.0 ? lowPassAt (stepsFor (-k)) : highPassAt (stepsFor (k));
}

juce::String ReverbPanel::describeFilterSetting (const FilterSetting& setting)
{
    if (! setting.active)
        return "OPEN";
    const auto hz = setting.cutoffHz;
    const auto frequency = hz >= 1000.0f ? juce::String (hz / 1000.0f, 1) + "k" : juce::String ((int) hz) + " Hz";
    return frequency + (setting.highPass ? " HP" : " LP");
}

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
    slider.setValue (knobForCutoff (cutoff, highPass), juce::dontSendNotification);
    filterKnob->updateValueLabel();
    const auto shown = juce::jlimit (DeckFilter::minCutoffHz, DeckFilter::maxCutoffHz, cutoff);
    cutoffLabel.setText (describeFilterSetting ({ shown, highPass, true }), juce::dontSendNotification);
}
