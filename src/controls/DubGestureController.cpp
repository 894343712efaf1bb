#include "controls/DubGestureController.h"

#include "controls/CrossoverControls.h"
#include "controls/DelayControls.h"
#include "controls/SirenControls.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
}   // namespace

DubGestureController::DubGestureController (AudioEngine& audioEngine, Controls controlObjects, ClockMs clockMs)
    : engine (audioEngine),
      controls (controlObjects),
      clock (clockMs ? std::move (clockMs) : ClockMs ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

DubGestureController::~DubGestureController() { stopTimer(); }

void DubGestureController::killMidAndHigh (bool killed)
{
    controls.crossover.setKillFlag (midBand, killed);
    controls.crossover.setKillFlag (highBand, killed);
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

void DubGestureController::throwFromDeck (int deck, bool held)
{
    if (deck != 0 && deck != 1)
        return;
    throwLit[deck] = held;
    throwReverb (held);
    tell ([deck] (Listener& l) { l.throwChanged (deck); });
}

bool DubGestureController::throwHeldOn (int deck) const noexcept { return (deck == 0 || deck == 1) && throwLit[deck]; }

bool DubGestureController::dubItOn (int deck) const noexcept { return (deck == 0 || deck == 1) && dubItLit[deck]; }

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
    tell ([] (Listener& l) { l.reverbChangedByGesture(); });
}

//==============================================================================
void DubGestureController::dubIt (int deck, bool on)
{
    const auto generation = ++dubItGeneration;
    pendingSteps.clear();   // an earlier event's steps never run now
    auto& send = deck == 0 ? engine.delay.send1 : engine.delay.send2;
    send = on;
    if (on)
    {
        tell ([deck] (Listener& l) { l.dubItOpenedSend (deck); });
        const auto echoMs = static_cast<int> (TapeDelay::delayMsRange.sanitise (engine.delay.delayMs.load()));
        afterDubStep (juce::jmax (echoMs, shortestEchoWaitMs), generation, [] (DubGestureController& gestures, int g) {
            gestures.killMidAndHigh (true);
            gestures.afterDubStep (holdAfterKillMs, g,
                                   [] (DubGestureController& c, int) { c.controls.echo.setHold (true); });
        });
    }
    else
    {
        afterDubStep (releaseStepMs, generation, [] (DubGestureController& gestures, int g) {
            gestures.controls.echo.setHold (false);
            gestures.afterDubStep (releaseStepMs, g, [] (DubGestureController& c, int) { c.killMidAndHigh (false); });
        });
    }
    if (deck == 0 || deck == 1)
    {
        dubItLit[deck] = on;
        tell ([deck] (Listener& l) { l.dubItChanged (deck); });
    }
}

void DubGestureController::cancelPending()
{
    ++dubItGeneration;
    pendingSteps.clear();
    stopTimer();
    reverbTailRestorer = nullptr;
}

void DubGestureController::engineReset()
{
    cancelPending();
    // A wash still held leaves no mark of itself on the reverb.
    if (std::exchange (throwWashHeld, false))
        engine.reverb.throwActive = false;
    for (const auto deck : { 0, 1 })
    {
        dubItLit[deck] = throwLit[deck] = false;
        tell ([deck] (Listener& l) {
            l.dubItChanged (deck);
            l.throwChanged (deck);
        });
    }
    showHeldSlot (-1);
}

// Runs `step` once `delayMs` have passed on the clock, unless a later DUB IT
// event came first or this controller is gone by then.
void DubGestureController::afterDubStep (int delayMs, int generation, DubStep step)
{
    const auto due = clock() + delayMs;
    const auto later = std::upper_bound (pendingSteps.begin(), pendingSteps.end(), due,
                                         [] (double ms, const PendingStep& s) { return ms < s.dueMs; });
    pendingSteps.insert (later, { due, generation, std::move (step) });
    waitForNextStep();
}

void DubGestureController::runDueSteps()
{
    while (! pendingSteps.empty() && pendingSteps.front().dueMs <= clock())
    {
        // Taken out before it runs: a step schedules the next one itself.
        auto due = std::move (pendingSteps.front());
        pendingSteps.erase (pendingSteps.begin());
        if (due.generation == dubItGeneration)
            due.run (*this, due.generation);
    }
    waitForNextStep();
}

// The timer wakes when the earliest step is due, and not at all while none is.
// A wake that comes early (the framework's timers can, on a busy machine) finds
// nothing due and waits for the rest: the kill must not come before the first
// echo has left the loop.
void DubGestureController::waitForNextStep()
{
    if (pendingSteps.empty())
    {
        stopTimer();
        return;
    }
    const auto leftMs = pendingSteps.front().dueMs - clock();
    startTimer (juce::jmax (1, static_cast<int> (std::ceil (leftMs))));
}

void DubGestureController::timerCallback() { runDueSteps(); }

//==============================================================================
void DubGestureController::sirenSlotDown (int slot)
{
    if (sirenSlotHost == nullptr || ! juce::isPositiveAndBelow (slot, numSirenSlots))
        return;
    playSirenSlot (slot);
    showHeldSlot (slot);
}

void DubGestureController::sirenSlotUp (int)
{
    if (sirenSlotHost == nullptr)
        return;
    endSiren();
    showHeldSlot (-1);
}

void DubGestureController::playSirenSlot (int slot)
{
    if (sirenSlotHost->isSlotStored (slot))
        sirenSlotHost->recallSlot (slot, false);
    else
        sirenSlotHost->applyFactoryPreset (slot == 0 ? firstSlotFactoryRow : otherSlotsFactoryRow);
    // The sound starts from its beginning (and with retrigger on, the sweep
    // too) at every press.
    controls.siren.openGateFromStart();
}

void DubGestureController::showHeldSlot (int slot)
{
    heldSlot = slot;
    tell ([] (Listener& l) { l.sirenSlotChanged(); });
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
        return playSirenSlot (slot);
    controls.siren.openGateFromStart();
}

void DubGestureController::endSiren()
{
    controls.siren.closeGate();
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
