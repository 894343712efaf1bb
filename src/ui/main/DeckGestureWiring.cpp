#include "ui/main/DeckGestureWiring.h"

#include "ui/effects/SirenPanel.h"
#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"

DeckGestureWiring::DeckGestureWiring (HubCore& hubCore, FacePanels facePanels) : core (hubCore), panels (facePanels) {}

DeckGestureWiring::~DeckGestureWiring() { core.gestures.removeListener (this); }

void DeckGestureWiring::wire()
{
    auto& gestures = core.gestures;
    gestures.addListener (this);
    wireDubGestures (*panels.deck1, 0);
    wireDubGestures (*panels.deck2, 1);

    for (auto* panel : { panels.deck1.get(), panels.deck2.get() })
    {
        panel->onSirenSlotDown = [&gestures] (int slot) { gestures.sirenSlotDown (slot); };
        panel->onSirenSlotUp = [&gestures] (int slot) { gestures.sirenSlotUp (slot); };
        panel->onSirenSlotStore = [&gestures] (int slot) { gestures.storeSirenSlot (slot); };
    }
    if (panels.siren != nullptr)
        panels.siren->onSlotStored = [this] (int slot) {
            panels.deck1->flashSirenSlot (slot);
            panels.deck2->flashSirenSlot (slot);
        };
}

// KILL, THROW and DUB IT go to the core's gestures (the delay knob, L / M / H
// and INF call the echo's controls themselves).
void DeckGestureWiring::wireDubGestures (PlayerPanel& panel, int deck)
{
    auto& gestures = core.gestures;
    panel.onKillToggled = [&gestures] (bool on) { gestures.killMidAndHigh (on); };
    panel.onThrow = [&gestures, deck] (bool held) { gestures.throwFromDeck (deck, held); };
    panel.onDubIt = [&gestures, deck] (bool on) { gestures.dubIt (deck, on); };
}

// DUB IT from the deck, the compact player, a controller or the reset: the
// deck shows it (the echo's controls turn its delay knob to TIME and back).
void DeckGestureWiring::dubItChanged (int deck)
{
    if (auto* panel = panels.deck (deck))
        panel->showDubIt (core.gestures.dubItOn (deck));
}

// A slot held from either deck or a controller lights on both decks.
void DeckGestureWiring::sirenSlotChanged()
{
    for (auto* panel : { panels.deck1.get(), panels.deck2.get() })
        if (panel != nullptr)
            panel->showSirenSlotHeld (core.gestures.heldSirenSlot());
}

void DeckGestureWiring::throwChanged (int deck)
{
    if (auto* panel = panels.deck (deck))
        panel->showThrow (core.gestures.throwHeldOn (deck));
}
