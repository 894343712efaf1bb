/*
 * Wires five buttons to their effects and lets other code work them. A press on INF sets the
 * echo's hold, while the other four pass their new state to a report. State set from outside comes
 * by two ways: the set methods change the button and run its report, and the show methods change
 * only what the button displays. Use the show methods for state the core already holds, so that it
 * is not reported back.
 */
#include "ui/decks/DeckDubButtons.h"

#include "ui/decks/CallIfSet.h"
#include "ui/decks/DeckViewMaking.h"
#include "ui/decks/QuietShow.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/Palette.h"

// The reports are held by reference, so a callback the owner fills in after this constructor is
// still the one a press runs.
DeckDubButtons::DeckDubButtons (Buttons dubButtons, DelayControls& echoControls, Reports dubReports)
    : buttons (dubButtons), echo (echoControls), reports (dubReports)
{
    buttons.kill.onClick = [this] { callIfSet (reports.onKill, buttons.kill.getToggleState()); };
    buttons.inf.onClick = [this] { echo.setHold (buttons.inf.getToggleState()); };
    // The gestures light DUB IT on every view and the echo's controls turn
    // the delay knob to TIME.
    buttons.dubIt.onClick = [this] { callIfSet (reports.onDubIt, buttons.dubIt.getToggleState()); };
    // THROW reports both edges of a hold, true and then false, where the others report on a click.
    buttons.throwing.onHoldChanged = [this] (bool held) { callIfSet (reports.onThrow, held); };
    buttons.dubGesture.onClick = [this] { callIfSet (reports.onDubGesture, buttons.dubGesture.getToggleState()); };
}

void DeckDubButtons::build (juce::Component& owner, const juce::String& prefix)
{
    addPressButton (owner, buttons.kill, "KILL: drop the MID + HIGH crossover bands, leaving only bass.", true);
    addPressButton (owner, buttons.inf, "Infinite repeat - freeze the current delay loop into an endless cycle", true);
    buttons.inf.setComponentID ("delay_hold");
    addPressButton (owner, buttons.dubIt, "DUB: send on > wait one phrase > M+H kill > INF freeze. Press again to release.",
                    true);
    buttons.dubIt.setButtonText ("DUB IT");
    // With the prefix "d1_" the IDs are "d1_dub" and "d1_throw"; INF's "delay_hold" carries no
    // prefix and is the same on both decks.
    buttons.dubIt.setComponentID (prefix + "dub");
    buttons.throwing.setComponentID (prefix + "throw");
    buttons.throwing.setTooltip ("Hold for spring reverb wash. Release to let tail decay.");
    owner.addAndMakeVisible (buttons.throwing);
    addPressButton (owner, buttons.dubGesture, "DUB gesture: kill mids/highs + freeze main delay (infinite repeat)", true);
}

void DeckDubButtons::colour()
{
    // The text colour is read from the palette at each call, so a changed theme reaches these
    // buttons only when this runs again.
    const auto text = Palette::colour (Palette::text);
    const auto dark = juce::Colour (0xff0f0b05);
    setButtonColours (buttons.kill, dark, juce::Colour (0xff802020), text, text);
    setButtonColours (buttons.inf, dark, juce::Colour (0xff006060), text, juce::Colour (0xff00ffff));
}

void DeckDubButtons::setThrow (bool held)
{
    // The report is run by hand below, so the button's own notification stays off.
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
