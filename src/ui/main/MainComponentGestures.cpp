// What the decks' echo and dub gestures and siren slot buttons reach: the delay
// knob mirrored on the other deck and the echo row, and KILL, INF, THROW, DUB IT
// and S1..S4 handed to the core's gestures, whose changes the panels show.
#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"

#include "ui/effects/SirenPanel.h"

namespace
{
constexpr int numSirenSlots = 4;
} // namespace

void MainComponent::wireDeckGestures()
{
    core.gestures.setListener (this);
    wireDeckEcho (*deck1Panel, 0);
    wireDeckEcho (*deck2Panel, 1);

    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onSirenSlotDown = [this] (int slot) { core.gestures.sirenSlotDown (slot); };
        panel->onSirenSlotUp = [this] (int slot) { core.gestures.sirenSlotUp (slot); };
        panel->onSirenSlotStore = [this] (int slot) {
            auto* host = core.gestures.sirenSlotHost;
            if (host != nullptr && juce::isPositiveAndBelow (slot, numSirenSlots))
                host->storeSlot (slot);
        };
    }
    if (sirenPanel != nullptr)
        sirenPanel->onSlotStored = [this] (int slot) {
            deck1Panel->flashSirenSlot (slot);
            deck2Panel->flashSirenSlot (slot);
        };
}

void MainComponent::wireDeckEcho (PlayerPanel& panel, int deck)
{
    // The panel wrote the echo already; writing again keeps this the one place
    // that decides, then every other view follows.
    panel.onDelayTimeChanged = [this, &panel] (float ms) {
        engine.delay.setDelayMs (ms);
        mirrorDelayKnob (panel, true, ms);
    };
    panel.onDelayFeedbackChanged = [this, &panel] (float feedback) {
        engine.delay.setFeedback (feedback);
        mirrorDelayKnob (panel, false, feedback);
    };
    panel.onEchoBandsChanged = [this] {
        if (delayPanel != nullptr)
            delayPanel->setBandSendButtons (engine.delay.bandLow.load(), engine.delay.bandMid.load(),
                                            engine.delay.bandTop.load());
    };
    panel.onKillToggled = [this] (bool on) { core.gestures.killMidAndHigh (on); };
    panel.onInfiniteToggled = [this] (bool on) { engine.delay.setHold (on); };
    panel.onThrow = [this] (bool held) { core.gestures.throwReverb (held); };
    panel.onDubIt = [this, deck] (bool on) { core.gestures.dubIt (deck, on); };
}

// A deck shows the echo time only while its knob is on TIME, the feedback only
// on FEEDBACK; the deck that moved is left alone.
void MainComponent::mirrorDelayKnob (const PlayerPanel& caller, bool timeMode, float value)
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
        if (panel != &caller && panel->delayKnobTimeMode == timeMode && panel->delayKnob != nullptr)
        {
            panel->delayKnob->getSlider().setValue (value, juce::dontSendNotification);
            panel->delayKnob->updateValueLabel();
        }
    if (delayPanel == nullptr)
        return;
    auto* knob = timeMode ? delayPanel->timeKnob.get() : delayPanel->feedbackKnob.get();
    if (knob != nullptr)
    {
        knob->getSlider().setValue (value, juce::dontSendNotification);
        knob->updateValueLabel();
    }
}

void MainComponent::reverbChangedByGesture()
{
    if (reverbPanel != nullptr)
        reverbPanel->syncFromEngine();
}

void MainComponent::dubItOpenedSend (int deck)
{
    auto* panel = deck == 0 ? deck1Panel.get() : deck2Panel.get();
    // Through the knob's own handler, which writes the deck's send level.
    if (panel != nullptr && panel->delaySendKnob != nullptr)
        panel->delaySendKnob->getSlider().setValue (1.0, juce::sendNotificationAsync);
}
