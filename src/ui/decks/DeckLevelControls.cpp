/*
 * Carries level changes two ways. The pitch fader, VOLUME and TRIM write to DeckControls, and
 * showPitch() and showLevels() read the held values back into the sliders and readouts; the pad
 * knobs and DELAY go out through the Reports callbacks and come back through showPadBus(). Held
 * values are shown without notification, so they are not sent out again. build() and
 * buildPadLevels() make the knobs that wire() dereferences, so both come first.
 */
#include "ui/decks/DeckLevelControls.h"

#include "ui/decks/DeckViewMaking.h"
#include "ui/decks/QuietShow.h"

#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
// Five detents of the pitch fader, whose interval is 0.1.
constexpr double nudgePercent = 0.5;
// Below this a level in dB means silence.
constexpr float floorDb = -100.0f;
// Below this volume the readout gives up on decibels.
constexpr float silentVolume = 0.001f;
// Readouts round to one decimal: anything closer to zero reads as zero.
constexpr float zeroDb = 0.05f;

// Cuts the fraction off instead of rounding: 0.999 gives 99%.
juce::String percentText (double value) { return juce::String ((int) (value * 100.0)) + "%"; }
}   // namespace

// Drops the decimal from 10 percent up: 12.4 reads +12%, while 3.5 reads +3.5%. A minus comes with
// the number itself, so just the plus is added here. A value that is not finite reads as 0%.
juce::String DeckLevelControls::pitchText (float percent)
{
    if (! std::isfinite (percent) || std::abs (percent) < 0.05f)
        return "0%";
    const auto number = std::abs (percent) >= 10.0f ? juce::String (juce::roundToInt (percent))
                                                    : juce::String (percent, 1);
    return (percent > 0.0f ? "+" : "") + number + "%";
}

// Amplitude to decibels: 0.5 gives 20 log10 (0.5), so -6.0 dB. A volume under 0.001, which is -60
// dB, reads as -inf, and so does a negative or non-finite one, before log10 sees it. Zero has a
// leading space where a quieter value has its minus.
juce::String DeckLevelControls::volumeText (float volume)
{
    if (! std::isfinite (volume) || volume < silentVolume)
        return "-inf dB";
    const auto dB = juce::jmax (20.0f * std::log10 (volume), floorDb);
    return std::abs (dB) < zeroDb ? " 0.0 dB" : juce::String (dB, 1) + " dB";
}

// The zero case comes first so that -0.04 reads 0.0 dB and not -0.0 dB.
juce::String DeckLevelControls::trimText (float dB)
{
    if (! std::isfinite (dB) || std::abs (dB) < zeroDb)
        return "0.0 dB";
    return (dB > 0.0f ? "+" : "") + juce::String (dB, 1) + " dB";
}

// Both structs hold references, so a callback the panel assigns later is the one that gets called.
DeckLevelControls::DeckLevelControls (Views levelViews, DeckControls& deckControls, Reports padReports)
    : views (levelViews), controls (deckControls), reports (padReports)
{
}

void DeckLevelControls::buildPadLevels (juce::Component& owner)
{
    views.padVolume = addDotKnob (owner, {}, 0.0, 1.0, 0.8, "Sample-pad volume.");
    views.padVolume->setComponentID ("sample_vol");
    views.padDelay = addDotKnob (owner, {}, 0.0, 1.0, 0.5, "Sample-pad delay send level.");
    views.padDelay->setComponentID ("sample_delay");
    addToggleButton (owner, views.padDelayOn, "Toggle sample -> delay send on/off", false);
    views.padVolumeTitle.setComponentID ("knobTitleCream");
    // The title is a button used as a caption; clicks pass through to what lies behind.
    views.padVolumeTitle.setInterceptsMouseClicks (false, false);
    owner.addAndMakeVisible (views.padVolumeTitle);
}

void DeckLevelControls::build (juce::Component& owner, const juce::String& prefix)
{
    auto& volumeSlider = views.volume;
    volumeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    volumeSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    volumeSlider.setRange (0.0, 1.0, 0.001);
    volumeSlider.setValue (1.0, juce::dontSendNotification);
    volumeSlider.setDoubleClickReturnValue (true, 1.0);
    volumeSlider.setComponentID ("dots");
    volumeSlider.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
    volumeSlider.setTooltip ("Deck volume: 0 dB (unity) to -inf. No boost. Use TRIM for gain. Double-click to reset.");
    owner.addAndMakeVisible (volumeSlider);

    views.trim = addDotKnob (owner, {}, -12.0, 12.0, 0.0, "Trim: -12 to +12 dB. Double-click to reset to 0 dB.");
    // After the dot style, which names the slider "dots": the trim knob has no ring.
    views.trim->getSlider().setComponentID ("noring");

    auto& pitchSlider = views.pitch;
    pitchSlider.setSliderStyle (juce::Slider::LinearVertical);
    pitchSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    pitchSlider.setRange (-18.0, 18.0, 0.1);
    pitchSlider.setValue (0.0, juce::dontSendNotification);
    pitchSlider.setDoubleClickReturnValue (true, 0.0);
    // The prefix tells the decks apart: d1_ makes d1_pitch.
    pitchSlider.getProperties().set (deckMidiParam, prefix + "pitch");
    // The slider moves the pitch by a percentage of the speed, not in semitones.
    pitchSlider.setTooltip ("Pitch / tempo: shift playback up to +/-18 %.");
    owner.addAndMakeVisible (pitchSlider);
    addPressButton (owner, views.nudgeUp, "Pitch nudge +0.5%", false);
    addPressButton (owner, views.nudgeDown, "Pitch nudge -0.5%", false);
}

void DeckLevelControls::colour (juce::Colour titleInk)
{
    const auto text = Palette::colour (Palette::text);
    for (auto* b : { &views.nudgeUp, &views.nudgeDown })
        setButtonColours (*b, {}, {}, text, {});
    setButtonColours (views.padDelayOn, juce::Colour (0xff2c2c2c), juce::Colour (0xfff2ecdc), text, juce::Colour (0xff0a0a0a));
    setButtonColours (views.padVolumeTitle, juce::Colours::transparentBlack, juce::Colours::transparentBlack, text, {});
    // Comes after setButtonColours, which was handed the plain text colour, so that titleInk is
    // the one that stays.
    views.padVolumeTitle.setColour (juce::TextButton::textColourOffId, titleInk);
    // build() took this colour from the palette as it was then; taking it again follows a change
    // of theme.
    views.volume.setColour (juce::Slider::thumbColourId, Palette::colour (Palette::knobRing));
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
    // Up lowers the slider because its handler negates the value: at +2.0% the slider stands at
    // -2.0, goes to -2.5, and the controls get +2.5. The synchronous notification runs that
    // handler before the click returns.
    views.nudgeUp.onClick = [&pitchSlider] { pitchSlider.setValue (pitchSlider.getValue() - nudgePercent, juce::sendNotificationSync); };
    views.nudgeDown.onClick = [&pitchSlider] { pitchSlider.setValue (pitchSlider.getValue() + nudgePercent, juce::sendNotificationSync); };

    volumeSlider.onValueChange = [this, &volumeSlider] { controls.setVolume ((float) volumeSlider.getValue()); };
    views.trim->getSlider().onValueChange = [this] { controls.setTrimDb ((float) views.trim->getSlider().getValue()); };
}

void DeckLevelControls::showPitch()
{
    const auto percent = controls.pitchPercent();
    // The fader holds the negated pitch, so +4% stands at -4. The readout is written from the
    // controls' value, not from the fader, which would round it to 0.1 and keep it within 18
    // either way.
    if (views.pitch.getValue() != (double) -percent)
        views.pitch.setValue (-percent, juce::dontSendNotification);
    views.pitchReadout.setText (pitchText (percent), juce::dontSendNotification);
}

void DeckLevelControls::showLevels()
{
    const auto volume = controls.volume();
    // The controls are given the volume as a float, so 0.8 may come back as 0.800000012. The
    // tolerance lets such a rounding difference pass without setting the slider again.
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
    // The handler refreshes the knob's label itself, whether or not a report is attached.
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
    // Rounded to six decimals, 0.64f becomes 640000 / 1000000, the double 0.64, and reads 64%.
    padVolumeKnob->showOutsideValue (asSet (volume), KnobComponent::followsAboveShare);
    padDelayKnob->showOutsideValue (asSet (delayLevel), KnobComponent::followsAboveShare);
    // A silent toggle does not run onClick, so the enabling and dimming done there are repeated
    // here; the two have to stay in step.
    padDelayButton.setToggleState (delayOn, juce::dontSendNotification);
    padDelayKnob->setEnabled (delayOn);
    padDelayKnob->setActiveLook (delayOn);
}
