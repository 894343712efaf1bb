// The deck panel's pitch fader and nudges, volume and trim, which call the
// deck's controls; and the pad
// section's level knobs and DELAY switch, which leave through the panel's
// callbacks.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"

#include <cmath>

namespace
{
constexpr double nudgePercent = 0.5;
// Below this a level in dB means silence.
constexpr float floorDb = -100.0f;
// Below this volume the readout gives up on decibels.
constexpr float silentVolume = 0.001f;
// Readouts round to one decimal: anything closer to zero reads as zero.
constexpr float zeroDb = 0.05f;

juce::String percentText (double value) { return juce::String ((int) (value * 100.0)) + "%"; }
}   // namespace

juce::String PlayerPanel::pitchText (float percent)
{
    if (! std::isfinite (percent) || std::abs (percent) < 0.05f)
        return "0%";
    const auto number = std::abs (percent) >= 10.0f ? juce::String (juce::roundToInt (percent))
                                                    : juce::String (percent, 1);
    return (percent > 0.0f ? "+" : "") + number + "%";
}

juce::String PlayerPanel::volumeText (float volume)
{
    if (! std::isfinite (volume) || volume < silentVolume)
        return "-inf dB";
    const auto dB = juce::jmax (20.0f * std::log10 (volume), floorDb);
    return std::abs (dB) < zeroDb ? " 0.0 dB" : juce::String (dB, 1) + " dB";
}

juce::String PlayerPanel::trimText (float dB)
{
    if (! std::isfinite (dB) || std::abs (dB) < zeroDb)
        return "0.0 dB";
    return (dB > 0.0f ? "+" : "") + juce::String (dB, 1) + " dB";
}

void PlayerPanel::wirePitchAndVolume()
{
    // The fader is upside down: its top plays slower. Nudges go through it, so
    // they keep to its range and detents and reach the controls as a drag does.
    pitchSlider.onValueChange = [this] { controls.setPitchPercent ((float) -pitchSlider.getValue()); };
    nudgeUpButton.onClick = [this] { pitchSlider.setValue (pitchSlider.getValue() - nudgePercent, juce::sendNotificationSync); };
    nudgeDownButton.onClick = [this] { pitchSlider.setValue (pitchSlider.getValue() + nudgePercent, juce::sendNotificationSync); };

    volumeSlider.onValueChange = [this] { controls.setVolume ((float) volumeSlider.getValue()); };
    trimKnob->getSlider().onValueChange = [this] { controls.setTrimDb ((float) trimKnob->getSlider().getValue()); };
}

void PlayerPanel::showPitch()
{
    const auto percent = controls.pitchPercent();
    if (pitchSlider.getValue() != (double) -percent)
        pitchSlider.setValue (-percent, juce::dontSendNotification);
    pitchValueLabel.setText (pitchText (percent), juce::dontSendNotification);
}

void PlayerPanel::showLevelControls()
{
    const auto volume = controls.volume();
    if (std::abs (volumeSlider.getValue() - volume) > 1.0e-7)
        volumeSlider.setValue (volume, juce::dontSendNotification);
    volumeValueLabel.setText (volumeText (volume), juce::dontSendNotification);
    if (trimKnob != nullptr)
    {
        showKnob (*trimKnob, controls.trimDb());
        trimValueLabel.setText (trimText (controls.trimDb()), juce::dontSendNotification);
    }
}

void PlayerPanel::wirePadLevels()
{
    padVolumeKnob->setValueFormatter (percentText);
    padVolumeKnob->getSlider().onValueChange = [this] {
        if (onSampleVolumeChanged)
            onSampleVolumeChanged ((float) padVolumeKnob->getSlider().getValue());
        padVolumeKnob->updateValueLabel();
    };
    padDelayKnob->setValueFormatter (percentText);
    padDelayKnob->getSlider().onValueChange = [this] {
        if (onSampleDelaySendChanged)
            onSampleDelaySendChanged ((float) padDelayKnob->getSlider().getValue());
        padDelayKnob->updateValueLabel();
    };
    // The pads start sent to the echo, as the engine's pad send starts open.
    padDelayButton.setToggleState (true, juce::dontSendNotification);
    padDelayButton.onClick = [this] {
        const auto on = padDelayButton.getToggleState();
        if (onSampleDelaySendToggled)
            onSampleDelaySendToggled (on);
        // Off keeps the knob's value shown, to come back when switched on.
        padDelayKnob->setEnabled (on);
        padDelayKnob->setActiveLook (on);
    };
    padVolumeKnob->updateValueLabel();
    padDelayKnob->updateValueLabel();
}

void PlayerPanel::showPadBus (float volume, float delayLevel, bool delayOn)
{
    // As the decimal the other deck's knob was set to: 0.64f is 0.63999999 as a
    // double, which the percent readout, truncating, would show as 63 %.
    const auto asSet = [] (float value) { return std::round ((double) value * 1.0e6) / 1.0e6; };
    padVolumeKnob->showOutsideValue (asSet (volume), KnobComponent::followsAboveShare);
    padDelayKnob->showOutsideValue (asSet (delayLevel), KnobComponent::followsAboveShare);
    padDelayButton.setToggleState (delayOn, juce::dontSendNotification);
    padDelayKnob->setEnabled (delayOn);
    padDelayKnob->setActiveLook (delayOn);
}
