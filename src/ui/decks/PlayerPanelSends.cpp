// The deck's sends into the main echo and the spring reverb, the shared delay
// knob and the echo band buttons. The sends go to the deck's controls, the
// delay knob and the bands to the echo's. The dub gestures' buttons are
// DeckDubButtons'.
#include "ui/decks/PlayerPanel.h"

#include "ui/decks/QuietShow.h"

#include "ui/effects/EchoTimeText.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
constexpr float dimmedBandAlpha = 0.3f;
// The value times 100, whole, then "%". A hair is added first so a value such as
// 0.57, stored a little under, still reads 57 %.
juce::String sendPercentText (double value)
{
    if (! std::isfinite (value))
        return "0%";
    return juce::String (static_cast<int> (std::floor (value * 100.0 + 1.0e-6))) + "%";
}

float sendLevel (double value) { return juce::jlimit (0.0f, 1.0f, static_cast<float> (value)); }
}   // namespace

void PlayerPanel::wireSendsAndEcho()
{
    delaySendButton.onClick = [this] { controls.setDelaySendOn (delaySendButton.getToggleState()); };
    reverbSendButton.onClick = [this] { controls.setReverbSendOn (reverbSendButton.getToggleState()); };
    delaySendKnob->setValueFormatter (sendPercentText);
    delaySendKnob->getSlider().onValueChange = [this] {
        controls.setDelaySendLevel (sendLevel (delaySendKnob->getSlider().getValue()));
    };
    reverbSendKnob->setValueFormatter (sendPercentText);
    reverbSendKnob->getSlider().onValueChange = [this] {
        controls.setReverbSendLevel (sendLevel (reverbSendKnob->getSlider().getValue()));
    };
    delaySendKnob->updateValueLabel();
    reverbSendKnob->updateValueLabel();
    wireDelayKnobAndBands();
}

// The switches, their looks (lit while the deck feeds that block) and the levels.
void PlayerPanel::showSendControls()
{
    const auto showSwitch = [] (juce::Button& button, bool on) {
        if (button.getToggleState() == on)
            return;
        button.setToggleState (on, juce::dontSendNotification);
        button.repaint();
    };
    showSwitch (delaySendButton, controls.delaySendOn());
    showSwitch (reverbSendButton, controls.reverbSendOn());
    if (delaySendKnob == nullptr || reverbSendKnob == nullptr)
        return;
    if (shownDelaySendOn != controls.delaySendOn())
    {
        shownDelaySendOn = controls.delaySendOn();
        showDelaySendLook (shownDelaySendOn);
    }
    if (shownReverbSendOn != controls.reverbSendOn())
    {
        shownReverbSendOn = controls.reverbSendOn();
        reverbSendKnob->setActiveLook (shownReverbSendOn);
    }
    const auto showLevel = [] (KnobComponent& knob, juce::Label& readout, float level) {
        readout.setText (juce::String (level, 2), juce::dontSendNotification);
        showKnobQuietly (knob, level);
    };
    showLevel (*delaySendKnob, delaySendValueLabel, controls.delaySendLevel());
    showLevel (*reverbSendKnob, reverbSendValueLabel, controls.reverbSendLevel());
}

void PlayerPanel::wireDelayKnobAndBands()
{
    installDelayKnobFormatter();
    // The echo's controls write the echo and tell every view of it, this knob
    // and the other deck's included: a TIME sweep writes the time whatever SYNC says.
    delayKnob->getSlider().onValueChange = [this] {
        delayKnob->updateValueLabel();
        const auto value = static_cast<float> (delayKnob->getSlider().getValue());
        if (delayKnobTimeMode)
            echo.sweepTimeMs (value);
        else
            echo.setFeedback (value);
    };

    // The echo's controls route the bands, and every view of them follows.
    const std::pair<juce::Button*, int> bands[] = { { &bandLowButton, 0 }, { &bandMidButton, 1 }, { &bandHighButton, 2 } };
    for (auto [button, band] : bands)
        button->onClick = [this, button = button, band = band] { echo.setBand (band, button->getToggleState()); };
}

// The title, both knobs and the band buttons look lit only while the deck feeds
// the echo; they stay operable either way.
void PlayerPanel::showDelaySendLook (bool on)
{
    delayKnobTitle.setColour (juce::TextButton::textColourOffId, delayTitleColour (on));
    delayKnobTitle.repaint();
    delaySendKnob->setActiveLook (on);
    delayKnob->setActiveLook (on);
    for (auto* band : { &bandLowButton, &bandMidButton, &bandHighButton })
        band->setAlpha (on ? 1.0f : dimmedBandAlpha);
}

void PlayerPanel::installDelayKnobFormatter()
{
    if (delayKnobTimeMode)
        delayKnob->setValueFormatter ([] (double ms) { return formatEchoTime (ms); });
    else
        delayKnob->setValueFormatter (sendPercentText);
}

//==============================================================================
void PlayerPanel::refreshDelayKnob()
{
    if (delayKnob == nullptr)
        return;
    // A time below the knob's 20 ms shows as 20; nothing is written back. A
    // knob already on the value (the one the performer turned) stays where it is.
    const auto value = delayKnobTimeMode ? echo.timeMs() : echo.feedback();
    auto& slider = delayKnob->getSlider();
    if (static_cast<float> (slider.getValue()) != value)
        slider.setValue (std::isfinite (value) ? value : 0.0, juce::dontSendNotification);
    delayKnob->updateValueLabel();
}

void PlayerPanel::setEchoBands (bool low, bool mid, bool high)
{
    bandLowButton.setToggleState (low, juce::dontSendNotification);
    bandMidButton.setToggleState (mid, juce::dontSendNotification);
    bandHighButton.setToggleState (high, juce::dontSendNotification);
}

void PlayerPanel::delayChanged (const DelayControls&)
{
    if (const auto sweeping = echo.sweeping (isDeckOne ? 0 : 1); sweeping != delayKnobTimeMode)
        showDelayKnobMode (sweeping);
    else
        refreshDelayKnob();
    setEchoBands (echo.bandOn (0), echo.bandOn (1), echo.bandOn (2));
}

// A send or band changed behind the objects' backs (THROW's wash, a session)
// shows on the deck within one tick; only what changed is touched.
void PlayerPanel::followEngineSends()
{
    const auto follow = [] (juce::Button& button, bool on) {
        if (button.getToggleState() == on)
            return false;
        button.setToggleState (on, juce::dontSendNotification);
        return true;
    };
    if (follow (delaySendButton, controls.delaySendOn()))
        showDelaySendLook (delaySendButton.getToggleState());
    if (follow (reverbSendButton, controls.reverbSendOn()))
        reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    follow (bandLowButton, echo.bandOn (0));
    follow (bandMidButton, echo.bandOn (1));
    follow (bandHighButton, echo.bandOn (2));

    const auto bandAlpha = delaySendButton.getToggleState() ? 1.0f : dimmedBandAlpha;
    for (auto* band : { &bandLowButton, &bandMidButton, &bandHighButton })
        if (std::abs (band->getAlpha() - bandAlpha) > 0.01f)
            band->setAlpha (bandAlpha);
}
