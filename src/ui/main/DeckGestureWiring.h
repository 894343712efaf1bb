#pragma once

#include "controls/DubGestureController.h"
#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

class PlayerPanel;

// What the decks' dub gestures and siren slot buttons reach on the
// full-control face: KILL, THROW, DUB IT and S1..S4 handed to the core's gestures
// (DubGestureController), whose changes the decks then show (DUB IT and THROW
// lit, both decks flash a stored slot); the core carries the gestures on into
// the reverb's and the deck's controls. It is an owner, not a component: the
// panels stay the window's members.
//
// Works on the face's panels, which the window owns with this object, and the
// core, which outlives both. Message thread only.
class DeckGestureWiring final : public DubGestureController::Listener
{
public:
    DeckGestureWiring (HubCore& core, FacePanels panels);
    ~DeckGestureWiring() override;

    // The decks' dub and siren slot callbacks, and the siren panel's stored slot.
    void wire();

    // What the core's gestures tell.
    void dubItChanged (int deck) override;
    void sirenSlotChanged() override;
    void throwChanged (int deck) override;

private:
    void wireDubGestures (PlayerPanel& panel, int deck);

    HubCore& core;
    FacePanels panels;

    JUCE_DECLARE_NON_COPYABLE (DeckGestureWiring)
};
