// The delay panel's tempo sync: the nineteen note divisions, the MS / SYNC
// lever and SYNC button, TAP, DOT, the division selector and TIME while it
// selects a division. Everything here runs on the message thread; the echo
// takes a synced time as one atomic store and a delay-time update.

#include "ui/effects/DelayPanel.h"

#include "ui/effects/EchoTimeText.h"

#include <cmath>

namespace
{
constexpr double minSyncedMs = 1.0, maxSyncedMs = 1000.0, middleSyncedMs = 500.0;
constexpr double dottedFactor = 1.5;
const juce::String detectingText ("...detecting");
} // namespace

// Shares of a whole note, held as floats as they always were (2/3 as 0.6666667).
const std::array<DelayPanel::Division, DelayPanel::numDivisions> DelayPanel::divisions { {
    { "1/1", 1.0f },           { "1/1 D", 1.5f },          { "1/1 T", 2.0f / 3.0f },   { "3/4", 0.75f },
    { "1/2", 0.5f },           { "1/2 D", 0.75f },         { "1/2 T", 1.0f / 3.0f },   { "1/4", 0.25f },
    { "1/4 D", 0.375f },       { "1/4 T", 1.0f / 6.0f },   { "1/8", 0.125f },          { "1/8 D", 0.1875f },
    { "1/8 T", 1.0f / 12.0f }, { "1/16", 0.0625f },        { "1/16 D", 0.09375f },     { "1/16 T", 1.0f / 24.0f },
    { "1/32", 0.03125f },      { "1/32 D", 0.046875f },    { "1/32 T", 1.0f / 48.0f },
} };

void DelayPanel::wireTempoControls()
{
    timeModeSwitch.onToggle = [this] (bool sync) { setSyncMode (sync); };
    syncButton.onClick = [this] { syncClicked(); };
    tapButton.onClick = [this] { tapClicked(); };
    divisionSelector.onChange = [this] { divisionChanged(); };
    // Runs on every flip of DOT that notifies (a click, or a notifying set).
    dotButton.onClick = [this] {
        if (syncOn)
            updateSyncedTime();
    };
}

double DelayPanel::syncedTimeMs (double bpm, int id, bool dotted)
{
    const auto& division = divisions[(size_t) (juce::jlimit (1, numDivisions, id) - 1)];
    auto ms = 60000.0 / bpm * 4.0 * static_cast<double> (division.factor);
    if (dotted)
        ms *= dottedFactor;
    return juce::jlimit (minSyncedMs, maxSyncedMs, ms);
}

void DelayPanel::updateSyncedTime()
{
    const auto bpm = tapTempo.bpm;
    if (! (std::isfinite (bpm) && bpm > 0.0))
        return;
    const auto id = divisionSelector.getSelectedId();
    const auto ms = static_cast<float> (syncedTimeMs (bpm, id, dotButton.getToggleState()));
    delay.delayMs.store (TapeDelay::delayMsRange.sanitise (ms));
    delay.updateDelayTime();
    // No selection counts as the first division; TIME shows where it stands.
    timeKnob->getSlider().setValue (juce::jlimit (1, numDivisions, id), juce::dontSendNotification);
    timeKnob->updateValueLabel();
    bpmLabel.setText (tempoText (bpm), juce::dontSendNotification);
}

void DelayPanel::updateBpmDisplay()
{
    bpmLabel.setText (tempoText (tapTempo.bpm), juce::dontSendNotification);
    if (syncOn && tapTempo.bpm > 0.0)
        updateSyncedTime();
}

void DelayPanel::setSyncMode (bool on)
{
    syncOn = on;
    syncButton.setToggleState (on, juce::dontSendNotification);
    timeModeSwitch.isSync = on;
    timeModeSwitch.repaint();
    if (! on)
    {
        // The echo keeps its last synced time; TIME shows it in milliseconds.
        showTimeAsMilliseconds();
        return;
    }
    const auto selected = divisionSelector.getSelectedId();
    const auto id = selected >= 1 && selected <= numDivisions ? selected : defaultDivisionId;
    showTimeAsDivision (id);
    if (selected != id)
        divisionSelector.setSelectedId (id, juce::dontSendNotification);
    if (! (tapTempo.bpm > 0.0) && onTempoRequest)
    {
        bpmLabel.setText (detectingText, juce::dontSendNotification);
        onTempoRequest();
    }
    else
        updateSyncedTime();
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
    slider.setRange (minSyncedMs, maxSyncedMs, 0.0);
    slider.setSkewFactorFromMidPoint (middleSyncedMs);
    timeKnob->setValueFormatter (formatEchoTime);
    slider.setValue (TapeDelay::delayMsRange.sanitise (delay.delayMs.load()), juce::dontSendNotification);
    timeKnob->updateValueLabel();
}

// The SYNC button (never placed; the "delay_sync" controller target clicks it)
// switches the whole panel as the lever does, so TIME is always what SYNC says.
// A press that engages SYNC asks the owner for a tempo once, even when one is known.
void DelayPanel::syncClicked()
{
    const auto on = syncButton.getToggleState();
    const auto request = on ? std::exchange (onTempoRequest, nullptr) : nullptr;
    setSyncMode (on);
    if (! on)
        return;
    if (request)
    {
        onTempoRequest = request;
        bpmLabel.setText (detectingText, juce::dontSendNotification);
        onTempoRequest();
    }
    else
    {
        bpmLabel.setText ({}, juce::dontSendNotification);
        updateSyncedTime();
    }
}

void DelayPanel::tapClicked()
{
    tapTempo.tap();
    bpmLabel.setText (tempoText (tapTempo.bpm), juce::dontSendNotification);
    if (syncOn)
        updateSyncedTime();
}

void DelayPanel::divisionChanged()
{
    if (! syncOn)
        return;
    timeKnob->getSlider().setValue (divisionSelector.getSelectedId(), juce::dontSendNotification);
    timeKnob->updateValueLabel();
    updateSyncedTime();
}

void DelayPanel::timeMovedInSync()
{
    const auto value = timeKnob->getSlider().getValue();
    const auto id = static_cast<int> (juce::jlimit (1.0, static_cast<double> (numDivisions), std::isfinite (value) ? value : 1.0));
    if (id != divisionSelector.getSelectedId())
        divisionSelector.setSelectedId (id, juce::dontSendNotification);
    updateSyncedTime();
    timeKnob->updateValueLabel();
}
