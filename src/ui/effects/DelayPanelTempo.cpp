// The delay panel's tempo sync: the MS / SYNC lever and SYNC button, TAP, DOT,
// the division selector and TIME while it selects a division. Each calls the
// echo's controls (app/DelayControls.h), which hold SYNC, the division and DOT
// and write the echo; the panel shows what they tell. Message thread only.

#include "ui/effects/DelayPanel.h"

#include "ui/effects/EchoTimeText.h"

#include <cmath>

void DelayPanel::wireTempoControls()
{
    timeModeSwitch.onToggle = [this] (bool sync) { controls.setSync (sync); };
    // The SYNC button (never placed; the "delay_sync" controller target presses
    // it through the controls too) switches the whole panel as the lever does,
    // and asks for a tempo once, even when one is known.
    syncButton.onClick = [this] { controls.pressSync (syncButton.getToggleState()); };
    tapButton.onClick = [this] { controls.tap(); };
    divisionSelector.onChange = [this] { controls.setDivision (divisionSelector.getSelectedId()); };
    // Runs on every flip of DOT that notifies (a click, or a notifying set).
    dotButton.onClick = [this] { controls.setDotted (dotButton.getToggleState()); };
}

// TIME becomes what SYNC says: a division selector or a millisecond knob at
// the echo's time (leaving SYNC keeps the echo's last synced time).
void DelayPanel::showSyncMode (bool on)
{
    syncOn = on;
    syncButton.setToggleState (on, juce::dontSendNotification);
    timeModeSwitch.isSync = on;
    timeModeSwitch.repaint();
    if (! on)
    {
        showTimeAsMilliseconds();
        return;
    }
    const auto id = controls.division();
    showTimeAsDivision (id);
    divisionSelector.setSelectedId (id, juce::dontSendNotification);
}

void DelayPanel::showTimeAsDivision (int id)
{
    auto& slider = timeKnob->getSlider();
    slider.setSkewFactor (1.0, false);
    slider.setValue (id, juce::dontSendNotification);
    slider.setRange (1.0, numDivisions, 1.0);
    timeKnob->setValueFormatter ([this] (double value) {
        const auto index = std::isfinite (value) ? juce::jlimit (0, numDivisions - 1, static_cast<int> (juce::jlimit (0.0, 100.0, value)) - 1)
                                                 : -1;
        return index >= 0 && index < divisionSelector.getNumItems() ? divisionSelector.getItemText (index) : juce::String();
    });
    slider.setValue (id, juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

void DelayPanel::showTimeAsMilliseconds()
{
    auto& slider = timeKnob->getSlider();
    slider.setRange (DelayControls::minTimeMs, DelayControls::maxTimeMs, 0.0);
    slider.setSkewFactorFromMidPoint (DelayControls::middleTimeMs);
    timeKnob->setValueFormatter (formatEchoTime);
    slider.setValue (TapeDelay::delayMsRange.sanitise (controls.timeMs()), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}
