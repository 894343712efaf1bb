#include "ui/main/DeckGestureWiring.h"

#include "ui/effects/DelayPanel.h"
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

void DeckGestureWiring::wireEcho (PlayerPanel& panel, int deck)
{
    auto& delay = core.engine.delay;
    auto& gestures = core.gestures;
    // The panel wrote the echo already; writing again keeps this the one place
    // that decides, then every other view follows.
    panel.onDelayTimeChanged = [this, &panel, &delay] (float ms) {
        delay.setDelayMs (ms);
        mirrorDelayKnob (panel, true, ms);
    };
    panel.onDelayFeedbackChanged = [this, &panel, &delay] (float feedback) {
        delay.setFeedback (feedback);
        mirrorDelayKnob (panel, false, feedback);
    };
    panel.onEchoBandsChanged = [this, &delay] {
        if (panels.delay != nullptr)
            panels.delay->setBandSendButtons (delay.bandLow.load(), delay.bandMid.load(), delay.bandTop.load());
    };
    panel.onKillToggled = [&gestures] (bool on) { gestures.killMidAndHigh (on); };
    panel.onInfiniteToggled = [&delay] (bool on) { delay.setHold (on); };
    panel.onThrow = [&gestures] (bool held) { gestures.throwReverb (held); };
    panel.onDubIt = [&gestures, deck] (bool on) { gestures.dubIt (deck, on); };
}

// A deck shows the echo time only while its knob is on TIME, the feedback only
// on FEEDBACK; the deck that moved is left alone.
void DeckGestureWiring::mirrorDelayKnob (const PlayerPanel& caller, bool timeMode, float value)
{
    for (auto* panel : { panels.deck1.get(), panels.deck2.get() })
        if (panel != &caller && panel->delayKnobTimeMode == timeMode && panel->delayKnob != nullptr)
        {
            panel->delayKnob->getSlider().setValue (value, juce::dontSendNotification);
            panel->delayKnob->updateValueLabel();
        }
    if (panels.delay == nullptr)
        return;
    auto* knob = timeMode ? panels.delay->timeKnob.get() : panels.delay->feedbackKnob.get();
    if (knob != nullptr)
    {
        knob->getSlider().setValue (value, juce::dontSendNotification);
        knob->updateValueLabel();
    }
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
