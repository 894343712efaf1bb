#include "app/DubGestureController.h"


#include <juce_events/juce_events.h>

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
// The siren's sound when a slot was never stored: "WARBLE" for S1, "LASER" for the others.
constexpr int firstSlotFactoryRow = 1, otherSlotsFactoryRow = 2;
constexpr float vinylStopSeconds[] = { 1.8f, 0.9f, 0.4f };   // slow, medium, fast
} // namespace

DubGestureController::DubGestureController (AudioEngine& audioEngine) : engine (audioEngine) {}

DubGestureController::~DubGestureController() = default;

void DubGestureController::killMidAndHigh (bool killed)
{
    engine.crossover.setBandKill (midBand, killed);
    engine.crossover.setBandKill (highBand, killed);
}

//==============================================================================
void DubGestureController::throwReverb (bool held)
{
    if (held)
        holdThrowWash();
    // A release without a press (a second mapping, a stray MIDI value) has no
    // wash to end and must not put old values into the reverb.
    else if (throwWashHeld)
        releaseThrowWash();
    // The reverb's view shows the wash while THROW holds, and what came back after it.
    reverbChanged();
}

void DubGestureController::holdThrowWash()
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

void DubGestureController::releaseThrowWash()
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
        reverbChanged();
        reverbTailRestorer = nullptr;
    });
}

void DubGestureController::reverbChanged()
{
    if (listener != nullptr)
        listener->reverbChangedByGesture();
}

//==============================================================================
void DubGestureController::dubIt (int deck, bool on)
{
    const auto generation = ++counters->dubItGeneration;
    auto& send = deck == 0 ? engine.delay.send1 : engine.delay.send2;
    send = on;
    if (on)
    {
        if (listener != nullptr)
            listener->dubItOpenedSend (deck);
        const auto echoMs = static_cast<int> (TapeDelay::delayMsRange.sanitise (engine.delay.delayMs.load()));
        afterDubStep (juce::jmax (echoMs, shortestEchoWaitMs), generation, [] (DubGestureController& gestures, int g) {
            gestures.killMidAndHigh (true);
            gestures.afterDubStep (holdAfterKillMs, g,
                                   [] (DubGestureController& c, int) { c.engine.delay.setHold (true); });
        });
    }
    else
    {
        afterDubStep (releaseStepMs, generation, [] (DubGestureController& gestures, int g) {
            gestures.engine.delay.setHold (false);
            gestures.afterDubStep (releaseStepMs, g, [] (DubGestureController& c, int) { c.killMidAndHigh (false); });
        });
    }
}

void DubGestureController::cancelPending()
{
    ++counters->dubItGeneration;
    reverbTailRestorer = nullptr;
}

// Runs `step` once `delayMs` have passed, unless a later DUB IT event came first
// or this controller is gone by then.
void DubGestureController::afterDubStep (int delayMs, int generation, DubStep step)
{
    const auto due = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (delayMs);
    runDubStepAt (this, counters, generation, due, std::move (step));
}

// The framework's one-shot timers count time the timer thread spent before they
// were started, so on a busy machine one can fire a good part of its delay
// early; a step that would come early waits for the rest. Early matters here:
// the kill must not come before the first echo has left the loop.
void DubGestureController::runDubStepAt (DubGestureController* owner, std::weak_ptr<Counters> alive, int generation,
                                         juce::uint32 due, DubStep step)
{
    const auto left = static_cast<juce::int32> (due - juce::Time::getMillisecondCounter());
    const auto waitMs = juce::jmax (1, static_cast<int> (left));
    juce::Timer::callAfterDelay (waitMs, [owner, alive, generation, due, step = std::move (step)]() mutable {
        // The counters go with the controller: while they are here, so is it.
        const auto counts = alive.lock();
        if (counts == nullptr || counts->dubItGeneration != generation)
            return;
        // Written on the counter's differences, which stay right when it wraps.
        if (static_cast<juce::int32> (juce::Time::getMillisecondCounter() - due) < 0)
            runDubStepAt (owner, std::move (alive), generation, due, std::move (step));
        else
            step (*owner, generation);
    });
}

//==============================================================================
void DubGestureController::sirenSlotDown (int slot)
{
    if (sirenSlotHost == nullptr || ! juce::isPositiveAndBelow (slot, numSirenSlots))
        return;
    if (sirenSlotHost->isSlotStored (slot))
        sirenSlotHost->recallSlot (slot, false);
    else
        sirenSlotHost->applyFactoryPreset (slot == 0 ? firstSlotFactoryRow : otherSlotsFactoryRow);

    // Closed first, so opening is always an edge: the sound starts from its
    // beginning (and with retrigger on, the sweep too) at every press.
    engine.siren.setTrigger (false);
    engine.siren.reset();
    engine.siren.setTrigger (true);
}

void DubGestureController::sirenSlotUp (int)
{
    if (sirenSlotHost != nullptr)
        engine.siren.setTrigger (false);
}

void DubGestureController::storeSirenSlot (int slot)
{
    if (sirenSlotHost != nullptr && juce::isPositiveAndBelow (slot, numSirenSlots))
        sirenSlotHost->storeSlot (slot);
}

void DubGestureController::fireRandomSiren()
{
    auto slot = sirenRandom.nextInt (numSirenSlots);
    while (slot == lastRandomSirenSlot)
        slot = sirenRandom.nextInt (numSirenSlots);
    lastRandomSirenSlot = slot;
    if (sirenSlotHost != nullptr)
        return sirenSlotDown (slot);
    engine.siren.setTrigger (false);
    engine.siren.reset();
    engine.siren.setTrigger (true);
}

void DubGestureController::setVinylStopMode (bool on)
{
    vinylStopMode = on;
    engine.vinylStopMode = on;
}

void DubGestureController::setVinylStopSpeed (int speed)
{
    vinylStopSpeed = juce::jlimit (0, 2, speed);
    const auto rate = 1.0 / static_cast<double> (vinylStopSeconds[vinylStopSpeed]);
    engine.deck1TapeStop.rate = rate;
    engine.deck2TapeStop.rate = rate;
}

void DubGestureController::setVinylStopDelayOn (bool on)
{
    vinylStopDelayOn = on;
    engine.stopDelayOn = on;
}

void DubGestureController::setVinylRewindDelayOn (bool on)
{
    vinylRewindDelayOn = on;
    engine.rewindDelayOn = on;
}
