#pragma once

#include "controls/ControlListeners.h"
#include "controls/ReverbTailRestorer.h"
#include "controls/SirenSlotHost.h"
#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CrossoverControls;
class DelayControls;
class SirenControls;

// The performer's dub gestures on the engine, without a window: KILL, the THROW
// wash and the return of the room once its tail has died away, the DUB IT
// sequence, the siren's slots pressed and released and the siren drawn between
// tracks, and the vinyl stop settings the decks' stops follow. Every source
// (a deck's button, the compact player's, a mapped control, a key, the reset)
// calls it, and every view of DUB IT and THROW listens, so both faces show what
// it holds; the core listens too and carries DUB IT and THROW on into the
// deck's, the echo's and the reverb's controls.
//
// Message thread only. Its delayed steps (DUB IT, the tail restore) run on the
// message thread and do nothing once it is gone or cancelled. DUB IT's steps
// are timed on the program's clock (the core's), read by the controller's own
// timer, which runs only while a step is due.
class DubGestureController : private juce::Timer
{
public:
    // Told from inside the controller's own calls and its delayed steps.
    // Message thread.
    struct Listener
    {
        virtual ~Listener() = default;
        // THROW changed the reverb: pressed, released, or the room given back
        // after the tail.
        virtual void reverbChangedByGesture() {}
        // DUB IT opened deck 0's or 1's echo send; the deck's send goes to full.
        virtual void dubItOpenedSend (int /*deck*/) {}
        // Deck 0's or 1's DUB IT was pressed, on or off (the same again too),
        // or the reset put it out: show dubItOn.
        virtual void dubItChanged (int /*deck*/) {}
        // Deck 0's or 1's THROW was pressed or released, or the reset let it
        // go: show throwHeldOn.
        virtual void throwChanged (int /*deck*/) {}
        // A siren slot was pressed or let go: show heldSirenSlot.
        virtual void sirenSlotChanged() {}
    };

    using ClockMs = std::function<double()>;

    // The controls the gestures move, so every view of what they move hears of
    // it: KILL's and DUB IT's kills, DUB IT's hold of the loop, and the siren's
    // gate, which a slot and the siren between tracks open from the start and
    // their release closes.
    struct Controls
    {
        CrossoverControls& crossover;
        DelayControls& echo;
        SirenControls& siren;
    };

    // Works on `engine` and `controls`, which outlive it; `clockMs` is now in
    // milliseconds (by default the high-resolution counter), which tests steer.
    DubGestureController (AudioEngine& engine, Controls controls, ClockMs clockMs = {});
    ~DubGestureController() override;

    // With nobody listening the gestures still reach the engine.
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    // KILL: the crossover's mid and high bands out, or back in.
    void killMidAndHigh (bool killed);
    // THROW from either deck: pressed, the reverb turns to the wash and both
    // decks feed it; released, the sends return at once and the room once the
    // tail has died away. The reverb kept is the one before the first press. A
    // release without a press changes nothing.
    void throwReverb (bool held);
    // A THROW wash holds (pressed, not yet released).
    bool throwHeld() const noexcept { return throwWashHeld; }
    // THROW on deck 0 or 1, as throwReverb; that deck's THROW shows held until
    // its release. Other decks change nothing.
    void throwFromDeck (int deck, bool held);
    // Deck 0's or 1's THROW is held; false for other decks.
    bool throwHeldOn (int deck) const noexcept;
    // The room's return after the last THROW release while its tail rings; null
    // otherwise.
    ReverbTailRestorer* tailRestorer() const noexcept { return reverbTailRestorer.get(); }
    // DUB IT on deck 0 or 1: on opens the deck's echo send, kills the mids and
    // highs after one echo and freezes the loop; off undoes it in reverse. A
    // later DUB IT event cancels the steps of an earlier one.
    void dubIt (int deck, bool on);
    // Deck 0's or 1's DUB IT was last pressed on; false for other decks.
    bool dubItOn (int deck) const noexcept;
    // The DUB IT steps still due and a tail restore still waited for are
    // dropped: nothing of them reaches the engine any more.
    void cancelPending();
    // The reset or a session, which write the blocks themselves: the pending
    // steps dropped as above, DUB IT and THROW out on both decks (a THROW
    // wash held no longer marks the reverb; nothing else is written), and
    // every view told.
    void engineReset();
    // Runs the DUB IT steps whose time has come on the clock, earliest first;
    // the controller's timer calls it, tests call it after moving the clock.
    void runDueSteps();
    // A DUB IT step is still waiting for its time.
    bool hasDueSteps() const noexcept { return ! pendingSteps.empty(); }

    // S1..S4 (0..3) pressed: the slot (or, never stored, its factory sound)
    // plays from its start until released, and shows held. Other slots, or no
    // sirenSlotHost, do nothing.
    void sirenSlotDown (int slot);
    void sirenSlotUp (int slot);
    // The slot pressed last and not yet let go; -1 for none.
    int heldSirenSlot() const noexcept { return heldSlot; }
    // A slot button held to store: the siren's current sound into S1..S4 (0..3).
    // Other slots, or no sirenSlotHost, do nothing.
    void storeSirenSlot (int slot);
    // The siren between tracks: a random slot other than the last one drawn,
    // from its start; without a sirenSlotHost the gate still opens on the sound
    // the siren has.
    void fireRandomSiren();
    // The siren between tracks ends, or the playlist's siren is let go: the
    // gate closes.
    void endSiren();

    // What the siren slots play, recall and store: the siren's controls; tests
    // put their own. Null: the slots do nothing.
    SirenSlotHost* sirenSlotHost = nullptr;
    // Draws the siren between tracks; seeded once, tests give their own seed.
    juce::Random sirenRandom;
    int lastRandomSirenSlot = -1;

    // VINYL STOP MODE; the window switches it on when it starts.
    bool vinylStopMode = false;
    // 0 slow, 1 medium, 2 fast.
    int vinylStopSpeed = 1;
    bool vinylStopDelayOn = true, vinylRewindDelayOn = true;
    // The vinyl stop settings above, each reaching the engine with it: the mode,
    // the speed of both decks' stops (a stop takes 1.8 s, 0.9 s or 0.4 s; other
    // numbers are taken as the nearest of these) and whether a stop and a
    // rewind feed the vinyl delay.
    void setVinylStopMode (bool on);
    void setVinylStopSpeed (int speed);
    void setVinylStopDelayOn (bool on);
    void setVinylRewindDelayOn (bool on);

    // The reverb as it was when THROW was pressed, restored on release.
    struct SavedReverb
    {
        float room = 0.75f, damp = 0.3f, wet = 0.45f, dispersion = 0.62f;
        bool deck1SendOn = false, deck2SendOn = false;
        float deck1SendLevel = 1.0f, deck2SendLevel = 1.0f;
    };

private:
    using DubStep = std::function<void (DubGestureController&, int generation)>;
    struct PendingStep
    {
        double dueMs;
        int generation;
        DubStep run;
    };

    void playSirenSlot (int slot);
    void showHeldSlot (int slot);
    void holdThrowWash();
    void releaseThrowWash();
    void reverbChanged();
    void afterDubStep (int delayMs, int generation, DubStep step);
    void waitForNextStep();
    void timerCallback() override;

    template <typename Call>
    void tell (Call&& call)
    {
        listeners.tell (std::forward<Call> (call));
    }

    AudioEngine& engine;
    const Controls controls;
    const ClockMs clock;
    ControlListeners<Listener> listeners;
    SavedReverb throwSavedReverb;
    bool throwWashHeld = false;
    // Each deck's DUB IT and THROW as its buttons show them.
    bool dubItLit[2] {}, throwLit[2] {};
    int heldSlot = -1;
    std::unique_ptr<ReverbTailRestorer> reverbTailRestorer;
    // DUB IT events on either deck; a step runs only while it still holds the
    // count it was scheduled with.
    int dubItGeneration = 0;
    std::vector<PendingStep> pendingSteps;   // in the order they are due

    JUCE_DECLARE_NON_COPYABLE (DubGestureController)
};
