// What the decks' echo and dub gestures and siren slot buttons do: the delay
// knob mirrored on the other deck, KILL, INF, the THROW wash with its tail
// restore, the DUB IT sequence, and S1..S4 played and stored on the siren.
#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"
#include "ui/effects/ReverbPanel.h"

#include "ui/effects/SirenPanel.h"

namespace
{
// The THROW wash: a long, bright spring, both decks sent in at 0.8.
constexpr float washRoom = 0.98f, washDamping = 0.24f, washWet = 0.7f, washDispersion = 0.88f, washSend = 0.8f;
constexpr float maximumDispersion = 0.9f;
// The crossover's MID and HIGH bands, which KILL and DUB IT take out.
constexpr int midBand = 2, highBand = 3;
// DUB IT waits at least this long for the first echo before the kill, then
// freezes the loop just after it; switched off, it lets the loop go, then the bands.
constexpr int shortestEchoWaitMs = 100, holdAfterKillMs = 3, releaseStepMs = 30;
constexpr int numSirenSlots = 4;
} // namespace

void MainComponent::wireDeckGestures()
{
    wireDeckEcho (*deck1Panel, 0);
    wireDeckEcho (*deck2Panel, 1);

    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onSirenSlotDown = [this] (int slot) { sirenSlotDown (slot); };
        panel->onSirenSlotUp = [this] (int slot) { sirenSlotUp (slot); };
        panel->onSirenSlotStore = [this] (int slot) {
            if (sirenSlotHost != nullptr && juce::isPositiveAndBelow (slot, numSirenSlots))
                sirenSlotHost->storeSlot (slot);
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
    panel.onKillToggled = [this] (bool on) { killMidAndHigh (on); };
    panel.onInfiniteToggled = [this] (bool on) { engine.delay.setHold (on); };
    panel.onThrow = [this] (bool held) { throwReverb (held); };
    panel.onDubIt = [this, deck] (bool on) { dubIt (deck, on); };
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

void MainComponent::killMidAndHigh (bool killed)
{
    engine.crossover.setBandKill (midBand, killed);
    engine.crossover.setBandKill (highBand, killed);
}

//==============================================================================
void MainComponent::throwReverb (bool held)
{
    if (held)
        holdThrowWash();
    // A release without a press (a second mapping, a stray MIDI value) has no
    // wash to end and must not put old values into the reverb.
    else if (throwWashHeld)
        releaseThrowWash();
    // The panel shows the wash while THROW holds, and what came back after it.
    if (reverbPanel != nullptr)
        reverbPanel->syncFromEngine();
}

void MainComponent::holdThrowWash()
{
    auto& reverb = engine.reverb;
    // A press while a wash holds or its tail is still being waited for must not
    // keep the wash as the reverb to return to.
    if (! throwWashHeld && reverbTailRestorer == nullptr)
        throwSavedReverb = { reverb.roomSize.load(), reverb.damping.load(), reverb.wetLevel.load(),
                             reverb.dispersion.load(), reverb.send1.load(), reverb.send2.load(),
                             reverb.deck1SendLevel.load(), reverb.deck2SendLevel.load() };
    reverbTailRestorer = nullptr;
    throwWashHeld = true;
    reverb.setRoomSize (washRoom);
    reverb.setDamping (washDamping);
    reverb.setWetLevel (washWet);
    reverb.dispersion = washDispersion;
    reverb.throwActive = true;
    reverb.send1 = reverb.send2 = true;
    reverb.deck1SendLevel = reverb.deck2SendLevel = washSend;
}

void MainComponent::releaseThrowWash()
{
    auto& reverb = engine.reverb;
    const auto& saved = throwSavedReverb;
    throwWashHeld = false;
    reverb.throwActive = false;
    reverb.dispersion = juce::jlimit (0.0f, maximumDispersion, saved.dispersion);
    reverb.send1 = saved.deck1SendOn;
    reverb.send2 = saved.deck2SendOn;
    reverb.deck1SendLevel = juce::jlimit (0.0f, 1.0f, saved.deck1SendLevel);
    reverb.deck2SendLevel = juce::jlimit (0.0f, 1.0f, saved.deck2SendLevel);
    reverbTailRestorer = std::make_unique<ReverbTailRestorer> (reverb, saved.room, saved.damp, saved.wet, [this] {
        if (reverbPanel != nullptr)
            reverbPanel->syncFromEngine();
        reverbTailRestorer = nullptr;
    });
}

//==============================================================================
void MainComponent::dubIt (int deck, bool on)
{
    const auto generation = ++*dubItGeneration;
    auto& send = deck == 0 ? engine.delay.send1 : engine.delay.send2;
    send = on;
    if (on)
    {
        auto* panel = deck == 0 ? deck1Panel.get() : deck2Panel.get();
        // Through the knob's own handler, which writes the deck's send level.
        if (panel != nullptr && panel->delaySendKnob != nullptr)
            panel->delaySendKnob->getSlider().setValue (1.0, juce::sendNotificationAsync);
        const auto echoMs = static_cast<int> (TapeDelay::delayMsRange.sanitise (engine.delay.delayMs.load()));
        afterDubStep (juce::jmax (echoMs, shortestEchoWaitMs), generation, [] (MainComponent& main, int g) {
            main.killMidAndHigh (true);
            main.afterDubStep (holdAfterKillMs, g, [] (MainComponent& m, int) { m.engine.delay.setHold (true); });
        });
    }
    else
    {
        afterDubStep (releaseStepMs, generation, [] (MainComponent& main, int g) {
            main.engine.delay.setHold (false);
            main.afterDubStep (releaseStepMs, g, [] (MainComponent& m, int) { m.killMidAndHigh (false); });
        });
    }
}

namespace
{
using DubStep = std::function<void (MainComponent&, int)>;

// The framework's one-shot timers count time the timer thread spent before they
// were started, so on a busy machine one can fire a good part of its delay
// early; a step that would come early waits for the rest. Early matters here:
// the kill must not come before the first echo has left the loop.
void runDubStepAt (juce::Component::SafePointer<MainComponent> safe, std::shared_ptr<int> counter, int generation,
                   juce::uint32 due, DubStep step)
{
    const auto left = static_cast<juce::int32> (due - juce::Time::getMillisecondCounter());
    const auto waitMs = juce::jmax (1, static_cast<int> (left));
    juce::Timer::callAfterDelay (waitMs, [safe, counter, generation, due, step = std::move (step)]() mutable {
        auto* main = safe.getComponent();
        if (main == nullptr || *counter != generation)
            return;
        if (! TimerDeadline { true, due }.takeIfDue (juce::Time::getMillisecondCounter()))
            runDubStepAt (safe, std::move (counter), generation, due, std::move (step));
        else
            step (*main, generation);
    });
}
} // namespace

// Runs `step` once `delayMs` have passed, unless a later DUB IT event came first
// or this component is gone by then.
void MainComponent::afterDubStep (int delayMs, int generation, std::function<void (MainComponent&, int)> step)
{
    const auto due = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (delayMs);
    runDubStepAt (this, dubItGeneration, generation, due, std::move (step));
}

//==============================================================================
void MainComponent::sirenSlotDown (int slot)
{
    if (sirenSlotHost == nullptr || ! juce::isPositiveAndBelow (slot, numSirenSlots))
        return;
    if (sirenSlotHost->isSlotStored (slot))
        sirenSlotHost->recallSlot (slot, false);
    else
        sirenSlotHost->applyFactoryPreset (slot == 0 ? 1 : 2);

    // Closed first, so opening is always an edge: the sound starts from its
    // beginning (and with retrigger on, the sweep too) at every press.
    engine.siren.setTrigger (false);
    engine.siren.reset();
    engine.siren.setTrigger (true);
}

void MainComponent::sirenSlotUp (int)
{
    if (sirenSlotHost != nullptr)
        engine.siren.setTrigger (false);
}
