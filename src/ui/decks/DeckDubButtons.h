#pragma once

#include "controls/DelayControls.h"
#include "ui/decks/DeckHoldButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The deck's dub gesture buttons: KILL, INF, DUB IT, THROW and DUB. INF goes
// to the echo's controls; the others leave through the reports they are
// given, for the main component to hand to the core's gestures. The buttons
// and the reports belong to the deck panel, which outlives this object.
// Message thread only.
class DeckDubButtons
{
public:
    using Report = std::function<void (bool)>;
    struct Buttons
    {
        juce::TextButton &kill, &inf, &dubIt;
        ThrowButton& throwing;
        juce::TextButton& dubGesture;
    };
    struct Reports
    {
        const Report &onKill, &onDubIt, &onThrow, &onDubGesture;
    };

    DeckDubButtons (Buttons buttons, DelayControls& echo, Reports reports);

    // KILL, INF, DUB IT, THROW and DUB, added to `owner` in that order;
    // `idPrefix` is the deck's ("d1_" / "d2_").
    void build (juce::Component& owner, const juce::String& idPrefix);
    // The theme's colours on KILL and INF.
    void colour();

    // Gesture operations: the button shows the state without its own
    // notification, then the report runs as for a press.
    void setThrow (bool held);
    void setDubIt (bool on);
    // DUB IT and THROW as the core's gestures hold them, without their reports.
    void showDubIt (bool on);
    void showThrow (bool held);

private:
    Buttons buttons;
    DelayControls& echo;
    Reports reports;
};
