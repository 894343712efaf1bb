#include "ui/playlist/CompactGestureButtons.h"

#include "ui/playlist/CompactButtonLooks.h"

using CompactButtonLooks::standFor;

CompactGestureButtons::CompactGestureButtons (DubGestureController& g, DeckControls& d, SirenControls& s)
    : gestures (g), deck (d), siren (s)
{
    rewindButton.setTooltip ("Hold for vinyl rewind");
    standFor (rewindButton, "d1_rewind");
    rewindButton.onHoldChanged = [this] (bool held) { deck.setRewindHeld (held); };

    dubItButton.setTooltip ("DUB: kill mids/highs and freeze the delay. Press again to release.");
    dubItButton.setClickingTogglesState (true);
    dubItButton.setTriggeredOnMouseDown (true);
    // Each press turns DUB IT over as the gestures hold it, wherever it was
    // engaged; the button then shows what they hold.
    dubItButton.onClick = [this] {
        const auto d1 = deck.deck();
        gestures.dubIt (d1, ! gestures.dubItOn (d1));
        show();
    };
    throwButton.onHoldChanged = [this] (bool held) { gestures.throwFromDeck (deck.deck(), held); };
    phaseButton.onHoldChanged = [this] (bool held) { deck.setPhaseHeld (held); };
    sirenButton.setComponentID ("dubSiren");
    for (auto [button, id] : { std::pair<juce::Component*, const char*> { &dubItButton, "d1_dub" }, { &throwButton, "d1_throw" }, { &phaseButton, "d1_phase" }, { &sirenButton, "siren_trigger" } })
        standFor (*button, id);
    sirenButton.onHoldChanged = [this] (bool held) { sirenHeld (held); };

    gestures.addListener (this);
    deck.addListener (this);
    siren.addListener (this);
    show();
}

CompactGestureButtons::~CompactGestureButtons()
{
    siren.removeListener (this);
    deck.removeListener (this);
    gestures.removeListener (this);
}

void CompactGestureButtons::addTo (juce::Component& player)
{
    for (auto* c : std::initializer_list<juce::Component*> { &rewindButton, &dubItButton, &phaseButton, &throwButton, &sirenButton })
        player.addAndMakeVisible (c);
}

void CompactGestureButtons::layOutRow (juce::Rectangle<int> row, int faceWidth)
{
    const int gestureWidth = juce::jmax (0, (faceWidth - 20 - 21) / 4);
    for (auto* b : std::initializer_list<juce::Component*> { &dubItButton, &phaseButton, &throwButton, &sirenButton })
    {
        b->setBounds (row.removeFromLeft (gestureWidth));
        row.removeFromLeft (7);
    }
}

void CompactGestureButtons::dubItChanged (int changed)
{
    if (changed == deck.deck())
        show();
}

void CompactGestureButtons::throwChanged (int changed)
{
    if (changed == deck.deck())
        show();
}

// Each button shows what its object holds, whoever engaged it: this face, the
// full-control face, a controller or a key.
void CompactGestureButtons::show()
{
    const auto d1 = deck.deck();
    const std::pair<juce::Button*, bool> shown[] = {
        { &dubItButton, gestures.dubItOn (d1) },
        { &throwButton, gestures.throwHeldOn (d1) },
        { &phaseButton, deck.phaseHeld() },
        { &rewindButton, deck.rewindHeld() },
        { &sirenButton, siren.gateOpen() },
    };
    for (auto [button, on] : shown)
        if (button->getToggleState() != on)
            button->setToggleState (on, juce::dontSendNotification);
}

// Every press is a new rising edge, also while the gate was already held open
// from elsewhere; letting go closes the gate even under the siren's HOLD,
// which then lets go.
void CompactGestureButtons::sirenHeld (bool held)
{
    if (held)
        siren.pressTrigger();
    else
        siren.closeGate();
}
