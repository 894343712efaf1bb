#pragma once

#include "app/DubGestureController.h"
#include "ui/main/FaceParts.h"

#include <juce_core/juce_core.h>

class PlayerPanel;

// What the decks' echo and dub gestures and siren slot buttons reach on the
// full-control face: the delay knob, L / M / H and INF handed to the echo's
// controls, and KILL, THROW, DUB IT and S1..S4 handed to the core's gestures
// (DubGestureController), whose changes the panels then show: the reverb panel
// follows THROW, a deck's send knob DUB IT, both decks flash a stored slot. It
// is an owner, not a component: the panels stay the window's members.
//
// Works on the face's panels, which the window owns with this object, and the
// core, which outlives both. Message thread only.
class DeckGestureWiring final : public DubGestureController::Listener
{
public:
    DeckGestureWiring (HubCore& core, FacePanels panels);

    // The decks' echo, dub and siren slot callbacks, and the siren panel's stored slot.
    void wire();

    // What the core's gestures tell.
    void reverbChangedByGesture() override;
    void dubItOpenedSend (int deck) override;
    void dubItChanged (int deck) override;
    void throwChanged (int deck) override;

private:
    void wireEcho (PlayerPanel& panel, int deck);

    HubCore& core;
    FacePanels panels;

    JUCE_DECLARE_NON_COPYABLE (DeckGestureWiring)
};
