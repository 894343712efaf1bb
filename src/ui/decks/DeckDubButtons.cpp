#include "ui/decks/DeckDubButtons.h"

#include "ui/decks/CallIfSet.h"
#include "ui/decks/QuietShow.h"

DeckDubButtons::DeckDubButtons (Buttons dubButtons, DelayControls& echoControls, Reports dubReports)
    : buttons (dubButtons), echo (echoControls), reports (dubReports)
{
    buttons.kill.onClick = [this] { callIfSet (reports.onKill, buttons.kill.getToggleState()); };
    buttons.inf.onClick = [this] { echo.setHold (buttons.inf.getToggleState()); };
    // The gestures light DUB IT on every view and the echo's controls turn
    // the delay knob to TIME.
    buttons.dubIt.onClick = [this] { callIfSet (reports.onDubIt, buttons.dubIt.getToggleState()); };
    buttons.throwing.onHoldChanged = [this] (bool held) { callIfSet (reports.onThrow, held); };
    buttons.dubGesture.onClick = [this] { callIfSet (reports.onDubGesture, buttons.dubGesture.getToggleState()); };
}

void DeckDubButtons::setThrow (bool held)
{
    buttons.throwing.setToggleState (held, juce::dontSendNotification);
    buttons.throwing.repaint();
    callIfSet (reports.onThrow, held);
}

void DeckDubButtons::setDubIt (bool on)
{
    buttons.dubIt.setToggleState (on, juce::dontSendNotification);
    buttons.dubIt.repaint();
    callIfSet (reports.onDubIt, on);
}

void DeckDubButtons::showDubIt (bool on) { showToggleQuietly (buttons.dubIt, on); }

void DeckDubButtons::showThrow (bool held) { showToggleQuietly (buttons.throwing, held); }
