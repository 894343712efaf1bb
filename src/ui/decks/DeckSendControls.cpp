/*
 * Runs the deck's delay and reverb sends, the echo's band switches and one knob that serves as
 * either TIME or FEEDBACK. The handlers set in wire write the deck's or the echo's controls; show,
 * followEngine and followDelayKnob bring the controls' state back to the views. The knob's meaning
 * hangs on a flag shared by reference with the caller, and after changing it the caller must run
 * showDelayKnobMode so that range, text, title and value agree with it. build must come before
 * wire and showLooks, which use the knobs unchecked.
 */
#include "ui/decks/DeckSendControls.h"

#include "ui/decks/DeckViewMaking.h"
#include "ui/decks/QuietShow.h"

#include "engine/TapeDelay.h"
#include "ui/effects/EchoTimeText.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"

#include <cmath>

namespace
{
constexpr float dimmedBandAlpha = 0.3f;
// The value times 100, whole, then "%". A hair is added first so a value such as
// 0.57, stored a little under, still reads 57 %.
juce::String sendPercentText (double value)
{
    // Converting NaN or an infinity to int is undefined, so these show as 0%.
    if (! std::isfinite (value))
        return "0%";
    // The feedback maximum shows the need for the hair: 1.15 times 100 comes out just under 115
    // and would floor to 114. Real fractions are still cut, so 0.999 reads 99%.
    return juce::String (static_cast<int> (std::floor (value * 100.0 + 1.0e-6))) + "%";
}

float sendLevel (double value) { return juce::jlimit (0.0f, 1.0f, static_cast<float> (value)); }

// The delay knob's time face: whole milliseconds from 20 up to the echo's 2 s.
constexpr double timeKnobMinimumMs = 20.0, timeKnobStepMs = 1.0;
// Ten times finer than the whole percent on the label, so small turns can change the feedback
// without changing the text.
constexpr double feedbackKnobStep = 0.001;
}   // namespace

// Both the flag and the controls are kept by reference and must outlive this object. Changing the
// flag does not by itself update any view.
DeckSendControls::DeckSendControls (Views sendViews, DeckControls& deckControls, DelayControls& echoControls,
                                    bool& delayKnobShowsTime, TitleColour titleColourFor)
    : views (sendViews),
      controls (deckControls),
      echo (echoControls),
      delayKnobTimeMode (delayKnobShowsTime),
      titleColour (titleColourFor)
{
}

void DeckSendControls::build (juce::Component& owner, const juce::String& prefix)
{
    addToggleButton (owner, views.delaySend, "Send this deck to the delay (echo) unit.", false);
    views.delaySend.setComponentID (prefix + "delay_on");
    addToggleButton (owner, views.reverbSend, "Send this deck to the reverb (spring) unit.", false);
    views.reverbSend.setComponentID (prefix + "reverb_on");

    // The three knobs go into the unique_ptrs that views refers to, so their owner is whoever
    // holds those pointers.
    views.delaySendKnob = addDotKnob (owner, {}, 0.0, 1.0, 1.0, "Delay send level for this deck.");
    views.reverbSendKnob = addDotKnob (owner, {}, 0.0, 1.0, 1.0, "Reverb send level for this deck.");
    views.delayKnob = addDotKnob (owner, {}, 0.0, 1.15, 0.5,
                                  "Delay control - sets TIME or FEEDBACK depending on the label above it.");
    // Range, title and this property all start on FEEDBACK, whatever the flag says;
    // showDelayKnobMode is what moves them to TIME.
    views.delayKnob->getProperties().set (deckMidiParam, "delay_feedback");
    auto& title = views.delayKnobTitle;
    addPressButton (owner, title, nullptr, false);
    title.setButtonText ("FEEDBACK");
    title.setComponentID ("knobTitleCream");
    // The title is a button for its looks only: it takes no clicks, and they go to whatever lies
    // behind it.
    title.setInterceptsMouseClicks (false, false);
}

void DeckSendControls::buildBands (juce::Component& owner)
{
    addPressButton (owner, views.bandLow, "Echo passes the LOW band. Switch off to keep bass out of the delay.", true);
    // LOW starts off, MID and HIGH on. Later the three share one alpha, which tells whether the
    // deck feeds the delay, not whether a band is on.
    views.bandLow.setAlpha (0.3f);
    addPressButton (owner, views.bandMid, "Echo passes the MID band.", true);
    views.bandMid.setToggleState (true, juce::dontSendNotification);
    addPressButton (owner, views.bandHigh, "Echo passes the HIGH band.", true);
    views.bandHigh.setToggleState (true, juce::dontSendNotification);
}

void DeckSendControls::colour()
{
    const auto text = Palette::colour (Palette::text), green = Palette::colour (Palette::green);
    setButtonColours (views.delaySend, juce::Colour (0xff2c2c2c), juce::Colour (0xfff2ecdc), text, juce::Colour (0xff0a0a0a));
    setButtonColours (views.reverbSend, juce::Colour (0xff143a1e), green, green, juce::Colour (0xff0a140a));
    // Transparent in both states, so only the title's text shows.
    setButtonColours (views.delayKnobTitle, juce::Colours::transparentBlack, juce::Colours::transparentBlack, text, {});
}

void DeckSendControls::showLooks()
{
    // Goes by the buttons' toggle states, not by the controls, and redraws without looking for a
    // change. The bands' alpha is left to showDelaySendLook and followEngine.
    const auto delayOn = views.delaySend.getToggleState();
    views.delayKnobTitle.setColour (juce::TextButton::textColourOffId, titleColour (delayOn));
    views.delayKnobTitle.repaint();
    views.delaySendKnob->setActiveLook (delayOn);
    views.delayKnob->setActiveLook (delayOn);
    views.reverbSendKnob->setActiveLook (views.reverbSend.getToggleState());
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
    // The knob is reached through this at each call, not through the local reference above.
    delaySendKnob->getSlider().onValueChange = [this] {
        controls.setDelaySendLevel (sendLevel (views.delaySendKnob->getSlider().getValue()));
    };
    reverbSendKnob->setValueFormatter (sendPercentText);
    reverbSendKnob->getSlider().onValueChange = [this] {
        controls.setReverbSendLevel (sendLevel (views.reverbSendKnob->getSlider().getValue()));
    };
    // The labels were first written before the percent formatter was in place, so they are written
    // again.
    delaySendKnob->updateValueLabel();
    reverbSendKnob->updateValueLabel();
    wireDelayKnobAndBands();
}

// The switches, their looks (lit while the deck feeds that block) and the levels.
void DeckSendControls::show()
{
    auto& delaySendKnob = views.delaySendKnob;
    auto& reverbSendKnob = views.reverbSendKnob;
    // Silent and only on a change, so showing the engine's state neither runs onClick nor repaints
    // an unchanged button.
    const auto showSwitch = [] (juce::Button& button, bool on) {
        if (button.getToggleState() == on)
            return;
        button.setToggleState (on, juce::dontSendNotification);
        button.repaint();
    };
    showSwitch (views.delaySend, controls.delaySendOn());
    showSwitch (views.reverbSend, controls.reverbSendOn());
    // The switches are up to date even before the knobs exist; what follows needs both send knobs.
    if (delaySendKnob == nullptr || reverbSendKnob == nullptr)
        return;
    // The toggle state can't tell whether the look is due, since showSwitch has just overwritten
    // it; the state last handled here is remembered on its own.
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
        // The readout gives two decimals, so 0.5 reads "0.50", while the knob's own label gives
        // percent.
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
        // The flag is read at each change, so one handler serves both meanings: 350 is taken as
        // milliseconds in TIME, 0.35 as a feedback share otherwise.
        if (delayKnobTimeMode)
            echo.sweepTimeMs (value);
        else
            echo.setFeedback (value);
    };

    // The echo's controls route the bands, and every view of them follows.
    const std::pair<juce::Button*, int> bands[] = { { &views.bandLow, 0 }, { &views.bandMid, 1 }, { &views.bandHigh, 2 } };
    // The names are captured by initialisers because a plain capture of structured bindings is not
    // allowed before C++20. The numbers 0, 1 and 2 must match those followEngine passes to bandOn.
    for (auto [button, band] : bands)
        button->onClick = [this, button = button, band = band] { echo.setBand (band, button->getToggleState()); };
}

// The title, both knobs and the band buttons look lit only while the deck feeds
// the echo; they stay operable either way.
void DeckSendControls::showDelaySendLook (bool on)
{
    views.delayKnobTitle.setColour (juce::TextButton::textColourOffId, titleColour (on));
    views.delayKnobTitle.repaint();
    // Both knobs must exist by now, as nothing here checks them.
    views.delaySendKnob->setActiveLook (on);
    views.delayKnob->setActiveLook (on);
    for (auto* band : { &views.bandLow, &views.bandMid, &views.bandHigh })
        band->setAlpha (on ? 1.0f : dimmedBandAlpha);
}

void DeckSendControls::installDelayKnobFormatter()
{
    // No null check of its own: showDelayKnobMode makes one first, and wire counts on build having
    // run.
    auto& delayKnob = views.delayKnob;
    if (delayKnobTimeMode)
        delayKnob->setValueFormatter ([] (double ms) { return formatEchoTime (ms); });
    else
        delayKnob->setValueFormatter (sendPercentText);
}

void DeckSendControls::showDelayKnobMode()
{
    if (views.delayKnob == nullptr)
        return;
    // The range comes first, because the slider clamps its value to it: a time of 350 ms set under
    // the feedback range would be cut down to that range's maximum.
    auto& slider = views.delayKnob->getSlider();
    if (delayKnobTimeMode)
        slider.setRange (timeKnobMinimumMs, TapeDelay::delayMsRange.maximum, timeKnobStepMs);
    else
        slider.setRange (TapeDelay::feedbackRange.minimum, TapeDelay::feedbackRange.maximum, feedbackKnobStep);
    installDelayKnobFormatter();
    views.delayKnobTitle.setButtonText (delayKnobTimeMode ? "TIME" : "FEEDBACK");
    views.delayKnob->getProperties().set (deckMidiParam, delayKnobTimeMode ? "delay_time" : "delay_feedback");
    // Last, because the value left in the slider belongs to the other unit: a feedback of 0.5
    // would stand at 20 ms in TIME until the echo's own time replaces it. This also writes the
    // label with the new formatter.
    refreshDelayKnob();
}

// A time below the knob's 20 ms shows as 20 and is never written back.
void DeckSendControls::followDelayKnob()
{
    auto& delayKnob = views.delayKnob;
    if (delayKnob == nullptr)
        return;
    // The two faces need separate thresholds, as one works in milliseconds and the other in
    // shares.
    if (delayKnobTimeMode)
        delayKnob->showOutsideValue (echo.timeMs(), KnobComponent::followsAboveMs);
    else
        delayKnob->showOutsideValue (echo.feedback(), KnobComponent::followsAboveShare);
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
    // Compared as float because the slider holds doubles: 0.123 turned on the knob and its float
    // copy from the echo would differ as doubles and nudge the slider. NaN is unequal to
    // everything, so it gets here and becomes 0, which the TIME range raises to 20.
    if (static_cast<float> (slider.getValue()) != value)
        slider.setValue (std::isfinite (value) ? value : 0.0, juce::dontSendNotification);
    delayKnob->updateValueLabel();
}

void DeckSendControls::setEchoBands (bool low, bool mid, bool high)
{
    // Set without notification, so the bands' onClick does not send the same routing back to the
    // echo.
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
    // Returns true only when the button had to change, so the looks below are redone just for a
    // switch that moved.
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
    // The result is not needed for the bands, since their alpha depends on the delay send alone.
    follow (views.bandLow, echo.bandOn (0));
    follow (views.bandMid, echo.bandOn (1));
    follow (views.bandHigh, echo.bandOn (2));

    // Worked out at every call, not just when the switch moves, so the alphas from buildBands are
    // corrected too: with the send off, MID and HIGH drop from 1.0 to 0.3 at the first call.
    const auto bandAlpha = delaySendButton.getToggleState() ? 1.0f : dimmedBandAlpha;
    // JUCE keeps a component's alpha in 8 bits, so 0.3 reads back a few thousandths off; an exact
    // comparison would set it again at every call.
    for (auto* band : { &views.bandLow, &views.bandMid, &views.bandHigh })
        if (std::abs (band->getAlpha() - bandAlpha) > 0.01f)
            band->setAlpha (bandAlpha);
}
