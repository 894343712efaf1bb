#include "ui/main/DeckGestureWiring.h"

#include "ui/effects/SirenPanel.h"
#include "app/HubCore.h"
#include "ui/decks/PlayerPanel.h"

DeckGestureWiring::DeckGestureWiring (HubCore& hubCore, FacePanels facePanels) : core (hubCore), panels (facePanels) {}

void DeckGestureWiring::wire()
{
    auto& gestures = core.gestures;
    gestures.setListener (this);
    wireEcho (*panels.deck1, 0);
    wireEcho (*panels.deck2, 1);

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

// The deck's delay knob, its L / M / H and INF reach the echo through its
// controls, which tell every view: the delay panel and both decks (through
// EffectPanelWiring) show what the echo now runs, whichever control moved it.
void DeckGestureWiring::wireEcho (PlayerPanel& panel, int deck)
{
    auto& echo = core.delay;
    auto& gestures = core.gestures;
    panel.onDelayTimeChanged = [&echo] (float ms) { echo.sweepTimeMs (ms); };
    panel.onDelayFeedbackChanged = [&echo] (float feedback) { echo.setFeedback (feedback); };
    panel.onEchoBandsChanged = [&echo, &panel] {
        const bool bands[] = { panel.bandLowButton.getToggleState(), panel.bandMidButton.getToggleState(),
                               panel.bandHighButton.getToggleState() };
        for (int band = 0; band < 3; ++band)
            echo.setBand (band, bands[band]);
    };
    panel.onKillToggled = [&gestures] (bool on) { gestures.killMidAndHigh (on); };
    panel.onInfiniteToggled = [&echo] (bool on) { echo.setHold (on); };
    panel.onThrow = [&gestures, deck] (bool held) { gestures.throwFromDeck (deck, held); };
    panel.onDubIt = [&gestures, deck] (bool on) { gestures.dubIt (deck, on); };
}

// DUB IT from the deck, the compact player or a controller: the deck shows it
// (its delay knob enters TIME or, let go, gives the echo back the time it had
// before the sweep), and every view of the echo shows that time.
void DeckGestureWiring::dubItChanged (int deck)
{
    const auto on = core.gestures.dubItOn (deck);
    if (auto* panel = panels.deck (deck))
        panel->showDubIt (on);
    if (! on)
        core.delay.engineChanged();
}

void DeckGestureWiring::throwChanged (int deck)
{
    if (auto* panel = panels.deck (deck))
        panel->showThrow (core.gestures.throwHeldOn (deck));
}

// THROW wrote the reverb behind its controls: they tell every view of it.
void DeckGestureWiring::reverbChangedByGesture()
{
    core.reverb.engineChanged();
}

void DeckGestureWiring::dubItOpenedSend (int deck)
{
    // The deck's controls write the send level and show it on the deck's knob.
    core.deckControls (deck).setDelaySendLevel (1.0f);
}
