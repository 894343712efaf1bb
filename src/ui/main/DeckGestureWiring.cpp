#include "ui/main/DeckGestureWiring.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/main/MainComponent.h"

DeckGestureWiring::DeckGestureWiring (MainComponent& mainComponent) : main (mainComponent) {}

void DeckGestureWiring::wire()
{
    auto& gestures = main.core.gestures;
    gestures.setListener (this);
    wireEcho (*main.deck1Panel, 0);
    wireEcho (*main.deck2Panel, 1);

    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
    {
        panel->onSirenSlotDown = [&gestures] (int slot) { gestures.sirenSlotDown (slot); };
        panel->onSirenSlotUp = [&gestures] (int slot) { gestures.sirenSlotUp (slot); };
        panel->onSirenSlotStore = [&gestures] (int slot) { gestures.storeSirenSlot (slot); };
    }
    if (main.sirenPanel != nullptr)
        main.sirenPanel->onSlotStored = [this] (int slot) {
            main.deck1Panel->flashSirenSlot (slot);
            main.deck2Panel->flashSirenSlot (slot);
        };
}

void DeckGestureWiring::wireEcho (PlayerPanel& panel, int deck)
{
    auto& delay = main.engine.delay;
    auto& gestures = main.core.gestures;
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
        if (main.delayPanel != nullptr)
            main.delayPanel->setBandSendButtons (delay.bandLow.load(), delay.bandMid.load(), delay.bandTop.load());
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
    for (auto* panel : { main.deck1Panel.get(), main.deck2Panel.get() })
        if (panel != &caller && panel->delayKnobTimeMode == timeMode && panel->delayKnob != nullptr)
        {
            panel->delayKnob->getSlider().setValue (value, juce::dontSendNotification);
            panel->delayKnob->updateValueLabel();
        }
    if (main.delayPanel == nullptr)
        return;
    auto* knob = timeMode ? main.delayPanel->timeKnob.get() : main.delayPanel->feedbackKnob.get();
    if (knob != nullptr)
    {
        knob->getSlider().setValue (value, juce::dontSendNotification);
        knob->updateValueLabel();
    }
}

void DeckGestureWiring::reverbChangedByGesture()
{
    if (main.reverbPanel != nullptr)
        main.reverbPanel->syncFromEngine();
}

void DeckGestureWiring::dubItOpenedSend (int deck)
{
    auto* panel = deck == 0 ? main.deck1Panel.get() : main.deck2Panel.get();
    // Through the knob's own handler, which writes the deck's send level.
    if (panel != nullptr && panel->delaySendKnob != nullptr)
        panel->delaySendKnob->getSlider().setValue (1.0, juce::sendNotificationAsync);
}
