#include "ui/decks/DeckSendControls.h"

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

DeckSendControls::DeckSendControls (Views sendViews, DeckControls& deckControls, DelayControls& echoControls,
                                    bool& delayKnobShowsTime, TitleColour titleColourFor)
    : views (sendViews),
      controls (deckControls),
      echo (echoControls),
      delayKnobTimeMode (delayKnobShowsTime),
      titleColour (titleColourFor)
{
}

void DeckSendControls::wire()
{
    auto& delaySendButton = views.delaySend;
    auto& reverbSendButton = views.reverbSend;
    auto& delaySendKnob = views.delaySendKnob;
    auto& reverbSendKnob = views.reverbSendKnob;
    delaySendButton.onClick = [this] { controls.setDelaySendOn (views.delaySend.getToggleState()); };
    reverbSendButton.onClick = [this] { controls.setReverbSendOn (views.reverbSend.getToggleState()); };
    delaySendKnob->setValueFormatter (sendPercentText);
    delaySendKnob->getSlider().onValueChange = [this] {
        controls.setDelaySendLevel (sendLevel (views.delaySendKnob->getSlider().getValue()));
    };
    reverbSendKnob->setValueFormatter (sendPercentText);
    reverbSendKnob->getSlider().onValueChange = [this] {
        controls.setReverbSendLevel (sendLevel (views.reverbSendKnob->getSlider().getValue()));
    };
    delaySendKnob->updateValueLabel();
    reverbSendKnob->updateValueLabel();
    wireDelayKnobAndBands();
}

// The switches, their looks (lit while the deck feeds that block) and the levels.
void DeckSendControls::show()
{
    auto& delaySendKnob = views.delaySendKnob;
    auto& reverbSendKnob = views.reverbSendKnob;
    const auto showSwitch = [] (juce::Button& button, bool on) {
        if (button.getToggleState() == on)
            return;
        button.setToggleState (on, juce::dontSendNotification);
        button.repaint();
    };
    showSwitch (views.delaySend, controls.delaySendOn());
    showSwitch (views.reverbSend, controls.reverbSendOn());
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
    showLevel (*delaySendKnob, views.delaySendReadout, controls.delaySendLevel());
    showLevel (*reverbSendKnob, views.reverbSendReadout, controls.reverbSendLevel());
}

void DeckSendControls::wireDelayKnobAndBands()
{
    auto& delayKnob = views.delayKnob;
    installDelayKnobFormatter();
    // The echo's controls write the echo and tell every view of it, this knob
    // and the other deck's included: a TIME sweep writes the time whatever SYNC says.
    delayKnob->getSlider().onValueChange = [this] {
        auto& knob = *views.delayKnob;
        knob.updateValueLabel();
        const auto value = static_cast<float> (knob.getSlider().getValue());
        if (delayKnobTimeMode)
            echo.sweepTimeMs (value);
        else
            echo.setFeedback (value);
    };

    // The echo's controls route the bands, and every view of them follows.
    const std::pair<juce::Button*, int> bands[] = { { &views.bandLow, 0 }, { &views.bandMid, 1 }, { &views.bandHigh, 2 } };
    for (auto [button, band] : bands)
        button->onClick = [this, button = button, band = band] { echo.setBand (band, button->getToggleState()); };
}

// The title, both knobs and the band buttons look lit only while the deck feeds
// the echo; they stay operable either way.
void DeckSendControls::showDelaySendLook (bool on)
{
    views.delayKnobTitle.setColour (juce::TextButton::textColourOffId, titleColour (on));
    views.delayKnobTitle.repaint();
    views.delaySendKnob->setActiveLook (on);
    views.delayKnob->setActiveLook (on);
    for (auto* band : { &views.bandLow, &views.bandMid, &views.bandHigh })
        band->setAlpha (on ? 1.0f : dimmedBandAlpha);
}

void DeckSendControls::installDelayKnobFormatter()
{
    auto& delayKnob = views.delayKnob;
    if (delayKnobTimeMode)
        delayKnob->setValueFormatter ([] (double ms) { return formatEchoTime (ms); });
    else
        delayKnob->setValueFormatter (sendPercentText);
}

//==============================================================================
void DeckSendControls::refreshDelayKnob()
{
    auto& delayKnob = views.delayKnob;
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

void DeckSendControls::setEchoBands (bool low, bool mid, bool high)
{
    views.bandLow.setToggleState (low, juce::dontSendNotification);
    views.bandMid.setToggleState (mid, juce::dontSendNotification);
    views.bandHigh.setToggleState (high, juce::dontSendNotification);
}

// A send or band changed behind the objects' backs (THROW's wash, a session)
// shows on the deck within one tick; only what changed is touched.
void DeckSendControls::followEngine()
{
    auto& delaySendButton = views.delaySend;
    auto& reverbSendButton = views.reverbSend;
    const auto follow = [] (juce::Button& button, bool on) {
        if (button.getToggleState() == on)
            return false;
        button.setToggleState (on, juce::dontSendNotification);
        return true;
    };
    if (follow (delaySendButton, controls.delaySendOn()))
        showDelaySendLook (delaySendButton.getToggleState());
    if (follow (reverbSendButton, controls.reverbSendOn()))
        views.reverbSendKnob->setActiveLook (reverbSendButton.getToggleState());
    follow (views.bandLow, echo.bandOn (0));
    follow (views.bandMid, echo.bandOn (1));
    follow (views.bandHigh, echo.bandOn (2));

    const auto bandAlpha = delaySendButton.getToggleState() ? 1.0f : dimmedBandAlpha;
    for (auto* band : { &views.bandLow, &views.bandMid, &views.bandHigh })
        if (std::abs (band->getAlpha() - bandAlpha) > 0.01f)
            band->setAlpha (bandAlpha);
}
