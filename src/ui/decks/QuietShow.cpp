#include "ui/decks/QuietShow.h"

#include <cmath>

void showToggleQuietly (juce::Button& button, bool on)
{
    if (button.getToggleState() != on)
        button.setToggleState (on, juce::dontSendNotification);
}

// As the decimal it was set as: 0.7f is 0.69999999 as a double, which a
// percent readout that truncates would show as 69 %.
void showKnobQuietly (KnobComponent& knob, double value)
{
    constexpr double digits = 1.0e6;
    const auto asSet = std::round (value * digits) / digits;
    auto& slider = knob.getSlider();
    if (std::abs (slider.getValue() - value) > 1.0e-7)
        slider.setValue (asSet, juce::dontSendNotification);
    knob.updateValueLabel();
}
