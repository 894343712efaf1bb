#include "ui/decks/DeckLevelControls.h"

#include "ui/decks/QuietShow.h"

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

juce::String DeckLevelControls::pitchText (float percent)
{
    if (! std::isfinite (percent) || std::abs (percent) < 0.05f)
        return "0%";
    const auto number = std::abs (percent) >= 10.0f ? juce::String (juce::roundToInt (percent))
                                                    : juce::String (percent, 1);
    return (percent > 0.0f ? "+" : "") + number + "%";
}

juce::String DeckLevelControls::volumeText (float volume)
{
    if (! std::isfinite (volume) || volume < silentVolume)
        return "-inf dB";
    const auto dB = juce::jmax (20.0f * std::log10 (volume), floorDb);
    return std::abs (dB) < zeroDb ? " 0.0 dB" : juce::String (dB, 1) + " dB";
}

juce::String DeckLevelControls::trimText (float dB)
{
    if (! std::isfinite (dB) || std::abs (dB) < zeroDb)
        return "0.0 dB";
    return (dB > 0.0f ? "+" : "") + juce::String (dB, 1) + " dB";
}

DeckLevelControls::DeckLevelControls (Views levelViews, DeckControls& deckControls, Reports padReports)
    : views (levelViews), controls (deckControls), reports (padReports)
{
}

void DeckLevelControls::wire()
{
    wirePitchAndVolume();
    wirePadLevels();
}

void DeckLevelControls::wirePitchAndVolume()
{
    auto& pitchSlider = views.pitch;
    auto& volumeSlider = views.volume;
    // The fader is upside down: its top plays slower. Nudges go through it, so
    // they keep to its range and detents and reach the controls as a drag does.
    pitchSlider.onValueChange = [this, &pitchSlider] { controls.setPitchPercent ((float) -pitchSlider.getValue()); };
    views.nudgeUp.onClick = [&pitchSlider] { pitchSlider.setValue (pitchSlider.getValue() - nudgePercent, juce::sendNotificationSync); };
    views.nudgeDown.onClick = [&pitchSlider] { pitchSlider.setValue (pitchSlider.getValue() + nudgePercent, juce::sendNotificationSync); };

    volumeSlider.onValueChange = [this, &volumeSlider] { controls.setVolume ((float) volumeSlider.getValue()); };
    views.trim->getSlider().onValueChange = [this] { controls.setTrimDb ((float) views.trim->getSlider().getValue()); };
}

void DeckLevelControls::showPitch()
{
    const auto percent = controls.pitchPercent();
    if (views.pitch.getValue() != (double) -percent)
        views.pitch.setValue (-percent, juce::dontSendNotification);
    views.pitchReadout.setText (pitchText (percent), juce::dontSendNotification);
}

void DeckLevelControls::showLevels()
{
    const auto volume = controls.volume();
    if (std::abs (views.volume.getValue() - volume) > 1.0e-7)
        views.volume.setValue (volume, juce::dontSendNotification);
    views.volumeReadout.setText (volumeText (volume), juce::dontSendNotification);
    if (views.trim != nullptr)
    {
        showKnobQuietly (*views.trim, controls.trimDb());
        views.trimReadout.setText (trimText (controls.trimDb()), juce::dontSendNotification);
    }
}

void DeckLevelControls::wirePadLevels()
{
    auto& padVolumeKnob = views.padVolume;
    auto& padDelayKnob = views.padDelay;
    auto& padDelayButton = views.padDelayOn;
    padVolumeKnob->setValueFormatter (percentText);
    padVolumeKnob->getSlider().onValueChange = [this] {
        auto& knob = *views.padVolume;
        if (reports.onPadVolumeChanged)
            reports.onPadVolumeChanged ((float) knob.getSlider().getValue());
        knob.updateValueLabel();
    };
    padDelayKnob->setValueFormatter (percentText);
    padDelayKnob->getSlider().onValueChange = [this] {
        auto& knob = *views.padDelay;
        if (reports.onPadDelaySendChanged)
            reports.onPadDelaySendChanged ((float) knob.getSlider().getValue());
        knob.updateValueLabel();
    };
    // The pads start sent to the echo, as the engine's pad send starts open.
    padDelayButton.setToggleState (true, juce::dontSendNotification);
    padDelayButton.onClick = [this] {
        const auto on = views.padDelayOn.getToggleState();
        if (reports.onPadDelaySendToggled)
            reports.onPadDelaySendToggled (on);
        // Off keeps the knob's value shown, to come back when switched on.
        views.padDelay->setEnabled (on);
        views.padDelay->setActiveLook (on);
    };
    padVolumeKnob->updateValueLabel();
    padDelayKnob->updateValueLabel();
}

void DeckLevelControls::showPadBus (float volume, float delayLevel, bool delayOn)
{
    auto& padVolumeKnob = views.padVolume;
    auto& padDelayKnob = views.padDelay;
    auto& padDelayButton = views.padDelayOn;
    // As the decimal the other deck's knob was set to: 0.64f is 0.63999999 as a
    // double, which the percent readout, truncating, would show as 63 %.
    const auto asSet = [] (float value) { return std::round ((double) value * 1.0e6) / 1.0e6; };
    padVolumeKnob->showOutsideValue (asSet (volume), KnobComponent::followsAboveShare);
    padDelayKnob->showOutsideValue (asSet (delayLevel), KnobComponent::followsAboveShare);
    padDelayButton.setToggleState (delayOn, juce::dontSendNotification);
    padDelayKnob->setEnabled (delayOn);
    padDelayKnob->setActiveLook (delayOn);
}
