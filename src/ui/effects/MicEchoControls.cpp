/*
 * Sets the microphone echo's time, feedback and hold, by knob, by tapping or as a note division,
 * and writes each choice to the InputControls. The time knob has two scales, milliseconds and,
 * under SYNC, division numbers; setSyncMode() swaps its range, text and value together. A control
 * that follows another is set without notification, so the handlers do not set each other off.
 * Taps yield a tempo, which applyTempoSync() combines with the chosen division into an echo time.
 * In the other direction, showValues() and showSwitches() bring the state of the controls back
 * onto the knobs and buttons.
 */
#include "ui/effects/MicEchoControls.h"

#include "ui/effects/EchoTimeText.h"
#include "ui/effects/ExtInputPanelStyle.h"

using namespace extinput;

namespace
{
constexpr double minEchoMs = 20.0, maxEchoMs = 2000.0, middleEchoMs = 300.0;
constexpr double maxEchoFeedback = 0.95;
// Taps closer than this are a double press, further apart a new start.
constexpr double shortestTapMs = 100.0, longestTapMs = 3000.0;
}   // namespace

MicEchoControls::MicEchoControls (InputControls& inputControls, std::function<double()> clock)
    : controls (inputControls),
      clockMs (std::move (clock))
{
    echoOnButton.setToggleState (true, juce::dontSendNotification);
    echoOnButton.setVisible (false);
    colourDarkButton (echoOnButton, juce::Colour (0xffff9800));
    echoOnButton.setTooltip ("Enable the dedicated microphone echo (tape-style delay on the mic signal only).");

    // Ids start at 1 because a ComboBox uses 0 for "nothing selected"; the table index is
    // therefore the id minus 1.
    for (int i = 0; i < numEchoDivisions; ++i)
        divisionBox.addItem (echoDivisions[(size_t) i].text, i + 1);
    divisionBox.setSelectedId (defaultEchoDivisionId, juce::dontSendNotification);
    divisionBox.setComponentID ("preset_screen");
    divisionBox.setColour (juce::ComboBox::textColourId, palette (Palette::green));
    divisionBox.setColour (juce::ComboBox::arrowColourId, palette (Palette::green));
    divisionBox.setTooltip ("Note division used when SYNC is on - sets the echo time as a musical fraction of the "
                            "tempo (1/4, 1/8, dotted, etc.).");
    divisionBox.onChange = [this] { divisionChosen(); };

    makeToggle (syncButton, false, "Lock the echo time to the tempo instead of free-running milliseconds.");
    syncButton.onClick = [this] { setSyncMode (syncButton.getToggleState()); };
    makeToggle (infButton, controls.echoHeld(), "Infinite repeat - freeze the current echo loop into an endless cycle");
    colourDarkButton (infButton, juce::Colour (0xffcc2020));
    infButton.onClick = [this] { controls.setEchoHold (infButton.getToggleState()); };
    tapButton.setTooltip ("Tap tempo - tap repeatedly to set the echo time by ear.");
    tapButton.onClick = [this] { tapPressed(); };

    timeKnob = makeKnob ("TIME", minEchoMs, maxEchoMs, juce::jlimit (minEchoMs, maxEchoMs, (double) controls.echoMs()));
    timeKnob->setDotsStyle (0);
    timeKnob->titleOnTop = true;
    showTimeAsMilliseconds();
    // Attached after the scale and value are in place, so setting up the knob cannot write an echo
    // time.
    timeKnob->getSlider().onValueChange = [this] { timeMoved(); };
    timeKnob->getSlider().setTooltip ("Mic echo time in milliseconds (20-2000 ms). Ignored while SYNC is engaged.");

    feedbackKnob = makeKnob ("FEEDBACK", 0.0, maxEchoFeedback, juce::jlimit (0.0, maxEchoFeedback, (double) controls.echoFeedback()));
    feedbackKnob->setDotsStyle (0);
    feedbackKnob->titleOnTop = true;
    // Cuts off the fraction instead of rounding: 0.479 shows as 47%.
    feedbackKnob->setValueFormatter ([] (double v) { return juce::String ((int) (v * 100.0)) + "%"; });
    feedbackKnob->getSlider().onValueChange = [this] {
        controls.setEchoFeedback ((float) feedbackKnob->getSlider().getValue());
        feedbackKnob->updateValueLabel();
        feedbackKnob->repaint();
    };
    feedbackKnob->getSlider().setTooltip ("Mic echo feedback - how much of the echo is fed back into itself. Higher = more repeats.");
    feedbackKnob->updateValueLabel();
    // Titles on the section box, values on their dark slots, in every theme.
    for (auto* knob : { timeKnob.get(), feedbackKnob.get() })
        knob->setLabelColours (palette (Palette::textdim), textOnDarkSlot());
}

// The host does not take ownership; this object keeps the components and has to outlive their use
// there.
void MicEchoControls::addTo (juce::Component& host)
{
    host.addAndMakeVisible (divisionBox);
    for (auto* button : { &syncButton, &infButton, &tapButton })
        host.addAndMakeVisible (*button);
    host.addAndMakeVisible (*timeKnob);
    host.addAndMakeVisible (*feedbackKnob);
}

void MicEchoControls::setShown (bool shown)
{
    for (auto* c : std::initializer_list<juce::Component*> { &syncButton, &infButton, &tapButton, &divisionBox,
                                                             timeKnob.get(), feedbackKnob.get() })
        c->setVisible (shown);
    echoOnButton.setVisible (false);
}

void MicEchoControls::showValues()
{
    feedbackKnob->showOutsideValue (controls.echoFeedback(), KnobComponent::followsAboveShare);
    // Under SYNC the knob chooses a division; the time follows it.
    if (! syncOn)
        timeKnob->showOutsideValue (controls.echoMs(), KnobComponent::followsAboveMs);
}

// SYNC is not refreshed here, as its state is kept in syncOn and not read from the controls.
void MicEchoControls::showSwitches()
{
    showState (echoOnButton, controls.echoOn());
    showState (infButton, controls.echoHeld());
}

void MicEchoControls::setActiveLook (bool delayOn)
{
    timeKnob->setActiveLook (delayOn);
    feedbackKnob->setActiveLook (delayOn);
    // Alpha changes only the look: the box and the switch still take clicks while dimmed.
    divisionBox.setAlpha (delayOn ? 1.0f : 0.45f);
    echoModeSwitch.setAlpha (delayOn ? 1.0f : 0.45f);
}

void MicEchoControls::timeMoved()
{
    const auto value = timeKnob->getSlider().getValue();
    if (syncOn)
    {
        // Under SYNC the slider's value is a division id, not a time.
        const auto id = (int) juce::jlimit (1.0, (double) numEchoDivisions, value);
        if (id != divisionBox.getSelectedId())
            divisionBox.setSelectedId (id, juce::dontSendNotification);
        applyTempoSync();
    }
    else
    {
        controls.setEchoMs ((float) value);
    }
    timeKnob->updateValueLabel();
    timeKnob->repaint();
}

void MicEchoControls::divisionChosen()
{
    if (syncOn)
    {
        timeKnob->getSlider().setValue (divisionBox.getSelectedId(), juce::dontSendNotification);
        timeKnob->updateValueLabel();
    }
    // Does nothing without SYNC; the choice then waits in the box until setSyncMode() turns SYNC
    // on.
    applyTempoSync();
}

void MicEchoControls::tapPressed()
{
    const auto now = clockMs();
    // 0 stands for "no tap yet", so the clock has to return positive times.
    if (lastTapMs > 0.0)
    {
        auto interval = now - lastTapMs;
        if (interval > shortestTapMs && interval < longestTapMs)
        {
            // Each new interval counts half and the earlier average the other half. Taps at 1000,
            // 1500 and 2100 ms give 500 and then 550 ms, so the tempo goes from 120 to about 109
            // BPM.
            if (tapIntervalMs > 0.0)
                interval = 0.5 * interval + 0.5 * tapIntervalMs;
            tapIntervalMs = interval;
            // Stored without SYNC too, so that switching it on later uses the tapped tempo. The
            // limits match the accepted interval: 3000 ms is 20 BPM and 100 ms is 600.
            tempoBpm = juce::jlimit (20.0, 600.0, 60000.0 / interval);
            if (syncOn)
                applyTempoSync();
            else
            {
                // Accepted intervals can be longer than the longest echo: 2500 ms sets 24 BPM but
                // an echo of 2000 ms.
                const auto ms = juce::jlimit (minEchoMs, maxEchoMs, interval);
                controls.setEchoMs ((float) ms);
                timeKnob->getSlider().setValue (ms, juce::dontSendNotification);
                timeKnob->updateValueLabel();
            }
        }
        else
        {
            // Forgets the average but keeps the tempo; this tap becomes the start of a new series.
            tapIntervalMs = 0.0;
        }
    }
    lastTapMs = now;
}

void MicEchoControls::setSyncMode (bool on)
{
    // Comes first because applyTempoSync() returns early while syncOn is false. The button and the
    // switch are both updated, so they agree whichever was clicked.
    syncOn = on;
    syncButton.setToggleState (on, juce::dontSendNotification);
    echoModeSwitch.isSync = on;
    echoModeSwitch.repaint();
    if (on)
    {
        showTimeAsDivision();
        applyTempoSync();
    }
    else
    {
        showTimeAsMilliseconds();
    }
}

void MicEchoControls::showTimeAsDivision()
{
    auto& slider = timeKnob->getSlider();
    // setRange() keeps the skew of the millisecond scale, which would space the divisions unevenly
    // along the knob's travel.
    slider.setSkewFactor (1.0, false);
    slider.setRange (1.0, (double) juce::jmax (numEchoDivisions, 1), 1.0);
    timeKnob->setValueFormatter ([] (double v) {
        const auto index = juce::jlimit (0, numEchoDivisions - 1, (int) v - 1);
        return juce::String (echoDivisions[(size_t) index].text);
    });
    // setRange() has already forced the old milliseconds into the id range, so the real division
    // has to be put back.
    slider.setValue (divisionBox.getSelectedId(), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void MicEchoControls::showTimeAsMilliseconds()
{
    auto& slider = timeKnob->getSlider();
    slider.setRange (minEchoMs, maxEchoMs, 0.0);
    // Has to follow setRange(), since the skew is worked out from the current range. It puts 300
    // ms at half travel, giving short times finer control.
    slider.setSkewFactorFromMidPoint (middleEchoMs);
    timeKnob->setValueFormatter ([] (double v) { return formatEchoTime (v); });
    // The echo keeps the time the division gave it; the knob now shows it.
    slider.setValue (juce::jlimit (minEchoMs, maxEchoMs, (double) controls.echoMs()), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void MicEchoControls::applyTempoSync()
{
    const auto id = divisionBox.getSelectedId();
    // An empty selection has id 0 and stops here, before the division lookup.
    if (! syncOn || id < 1 || id > numEchoDivisions)
        return;
    controls.setEchoMs ((float) echoDivisionMs (id, tempoBpm));
}

void MicEchoControls::EchoModeSwitch::mouseDown (const juce::MouseEvent&)
{
    // Flipped before the callback, which receives the new state.
    isSync = ! isSync;
    if (onChange)
        onChange (isSync);
    repaint();
}

void MicEchoControls::EchoModeSwitch::paint (juce::Graphics& g)
{
    paintMsSyncSwitch (g, (float) getWidth(), (float) getHeight(), isSync);
}
