#pragma once

#include "app/TimedSteps.h"
#include "app/TimerDeadline.h"
#include "midi/MidiMapper.h"
#include "midi/PendingMappingSave.h"

#include <juce_core/juce_core.h>

#include <functional>

// MIDI learn and key assignment without a window: the two modes, of which at
// most one is on; the click a mode arms, which picks the target; a learn
// completed by the mapper, told with its text ("DECK 1 VOL  ->  CC 7  ch 0",
// "SIREN TRIGGER  ->  KEY A"), after which the mode's button stays lit a moment
// on the program's clock; learns and clears from the menus; the mapping file,
// read at start and written after every change without ever losing the old
// one; the editor's changes written once, shortly after the last; and the
// MIDI devices' timed openings, at start and after a menu. The window maps a
// clicked control to its target id, draws the learn and shows the buttons as
// this tells it.
//
// Message thread only: the mapper calls the completions from its dispatch, the
// timed steps run on the message thread and none runs once it is gone or its
// pending steps are cancelled.
class LearnController
{
public:
    // Told from inside the controller's own calls, the mapper's completions and
    // runDueSteps(). Message thread.
    struct Listener
    {
        virtual ~Listener() = default;
        // A mode, an armed click or a button's lit state changed: the buttons and
        // whatever waits for a click show the controller's state again.
        virtual void learnStateChanged() = 0;
        // A learn or key assignment completed, its mapping already in the file:
        // `text` names the target and its controller or key.
        virtual void learnCompleted (const juce::String& text) = 0;
    };

    // What a click on a control started.
    enum class Pick
    {
        nothing,
        midiLearn,
        keyAssign
    };

    // Works on `mapper` and times itself by `clockMs` (milliseconds), both of
    // which outlive it.
    LearnController (MidiMapper& mapper, const std::function<double()>& clockMs);
    // Writes a pending editor change and takes its completions off the mapper.
    ~LearnController();

    // Null: nobody hears (learns still complete and reach the file). A new
    // listener also gives the mapper the completions again, which the mapper
    // drops when its targets are detached.
    void setListener (Listener* newListener);

    //==========================================================================
    // The modes. Switching one on arms a click and switches the other off;
    // switching MIDI learn off cancels a learn waiting for its message. A
    // performer's press also cancels the lit moment that a completed learn left
    // on that button.
    void setMidiLearn (bool on);
    void setKeyAssign (bool on);
    bool midiLearnOn() const noexcept { return midiLearnMode; }
    bool keyAssignOn() const noexcept { return keyAssignMode; }
    // The modes' buttons: on while their mode is, and for a moment after a
    // completed learn or while a learn picked from a menu waits.
    bool midiLearnButtonLit() const noexcept { return midiButtonLit; }
    bool keyAssignButtonLit() const noexcept { return keyButtonLit; }
    // Milliseconds a completed learn leaves its button lit.
    static constexpr double buttonLitMs = 600.0;

    // The next control click picks a MIDI learn / key-assign target.
    bool midiClickArmed = false, keyClickArmed = false;
    bool clickArmed() const noexcept { return midiClickArmed || keyClickArmed; }
    // A click on the control that stands for target `id`, with a click armed:
    // the mapper learns it from the next controller message or key; the click
    // is no longer armed. Without an armed click, nothing.
    Pick pickTarget (const juce::String& id);
    // The target the last pick chose; empty before one, after a completion and
    // after a mode switch.
    const juce::String& learnTarget() const noexcept { return learnTargetId; }

    //==========================================================================
    // The menus. Re-learn drops the target's first mapping and waits for the
    // next controller message, which replaces any other mapping of the target;
    // re-assign drops the target's keys and waits for the next key. Each lights
    // its mode's button without switching the mode on.
    void relearn (const juce::String& id);
    void reassignKey (const juce::String& id);
    // A target's first mapping, or all its keys, removed and the file written
    // unless nothing of either kind is left.
    void clearMidiMapping (const juce::String& id);
    void clearKeyMapping (const juce::String& id);
    // Every MIDI mapping, or every key mapping, removed and the file written,
    // even when it ends up empty.
    void clearAllMidiMappings();
    void clearAllKeyMappings();

    //==========================================================================
    // The mapping file ("midi_mappings.xml"). Read into the mapper: a missing,
    // refused or foreign file leaves it empty; a refused one is moved aside and
    // told on standard error. Written over without ever losing the old file:
    // with no mapping at all, only when allowEmpty; a failed write keeps the old
    // file and the mappings stay in memory for the next save.
    void loadMappings();
    void saveMappings (bool allowEmpty);
    // The mapping editor's changes: one write of the file, delayMs after the
    // last change, or at once on flush().
    PendingMappingSave pendingSave { [this] { saveMappings (true); } };

    //==========================================================================
    // The MIDI devices: every input and output opened 1.5 s after `schedule`
    // starts and again 2 s later (devices plugged in during start-up are
    // found). The owner's start-up schedule runs them and stops with the owner.
    void openDevicesAtStart (TimedSteps& schedule);
    // A menu's reopen, 100 ms after the menu closed; inputs reopen the outputs
    // as well, and a waiting reopen of the inputs is kept.
    void reopenDevicesLater (bool inputsToo);
    // The owner's timer: the lit buttons whose moment has passed go off, and a
    // reopen whose time has come runs. The clock is read only while one waits.
    void runDueSteps();
    // Nothing timed runs any more: a reopen and the lit moments are dropped (the
    // owner's window goes).
    void cancelPending();

    // "DECK 1 VOL" for "d1_vol": the group word of the id's prefix, then the rest upper-case.
    static juce::String formatParamLabel (const juce::String& id);
    // A key's name as a badge and the completion show it: "A", "F5", "SPACEBAR".
    static juce::String keyName (int keyCode);

private:
    void installMapperCallbacks();
    // Numbers as the mapper reports them: a note shows its number plus 128, and
    // channels count from 0.
    void midiLearned (const juce::String& id, int number, int channel);
    void keyAssigned (const juce::String& id, int keyCode);
    void complete (bool midi, const juce::String& text);
    void changed();

    MidiMapper& mapper;
    const std::function<double()>& clockMs;
    Listener* listener = nullptr;

    bool midiLearnMode = false, keyAssignMode = false;
    bool midiButtonLit = false, keyButtonLit = false;
    juce::String learnTargetId;
    TimerDeadline midiButtonOff, keyButtonOff;
    // A menu's device reopen; inputs reopen the outputs as well.
    TimerDeadline deviceReopen;
    bool reopenInputsToo = false;

    JUCE_DECLARE_NON_COPYABLE (LearnController)
};
