/*
 * Carries a learn from the armed click to the saved mapping. A pick hands the target id to the
 * mapper, which answers later through the two callbacks installed here; these end the mode, write
 * the file, and arm the deadline that puts the button out. Nothing here waits or sleeps: the owner
 * has to keep calling runDueSteps() for a lit button to go off or a device reopen to run. Mode,
 * armed click and lit button are separate flags, because a learn started from a menu lights the
 * button with no mode on.
 */
#include "platform/Notices.h"
#include "app/LearnController.h"

#include "platform/AppFolders.h"
#include "platform/FileReplace.h"
#include "midi/MappingDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>

namespace
{
constexpr double firstDeviceOpenMs = 1500.0, secondDeviceOpenMs = 3500.0;
constexpr double menuReopenDelayMs = 100.0;

// The first prefix an id starts with gives the completion its group word.
struct GroupWord
{
    const char* prefix;
    const char* word;
};
// Order matters, since the search stops at the first match: with "limiter" ahead of "limiter_",
// the id "limiter_gain" would keep its underscore and come out with two spaces after LIMITER.
const GroupWord groupWords[] = { { "d1_", "DECK 1 " }, { "d2_", "DECK 2 " }, { "xover_", "XOVER " }, { "siren_", "SIREN " }, { "delay_", "DELAY " }, { "reverb_", "REVERB " }, { "master_", "MASTER " }, { "mic_", "MIC " }, { "sample_", "SAMPLE " }, { "limiter_", "LIMITER " }, { "limiter", "LIMITER " }, { "pl_", "PLAYLIST " } };
}   // namespace

// The clock is held by reference, so the caller's std::function object itself has to live on; a
// lambda passed straight in would become a temporary that is gone after the call.
LearnController::LearnController (MidiMapper& midiMapper, const std::function<double()>& clock)
    : mapper (midiMapper), clockMs (clock)
{
    installMapperCallbacks();
}

LearnController::~LearnController()
{
    cancelPending();
    // The flush reads the mapper through saveMappings(), so it runs while this object is still
    // whole. The callbacks hold a bare pointer to the controller and must be gone before it is.
    pendingSave.flush();
    mapper.onLearned = nullptr;
    mapper.onKeyAssigned = nullptr;
}

void LearnController::setListener (Listener* newListener)
{
    listener = newListener;
    if (listener != nullptr)
        installMapperCallbacks();
}

void LearnController::installMapperCallbacks()
{
    // The mapper outlives this controller, whose destructor takes these back.
    mapper.onLearned = [this] (const juce::String& id, int number, int channel) { midiLearned (id, number, channel); };
    mapper.onKeyAssigned = [this] (const juce::String& id, int keyCode) { keyAssigned (id, keyCode); };
}

void LearnController::changed()
{
    if (listener != nullptr)
        listener->learnStateChanged();
}

void LearnController::setMidiLearn (bool on)
{
    midiButtonOff.pending = false;   // the performer's own press wins
    learnTargetId.clear();
    midiLearnMode = midiButtonLit = on;
    if (! on)
    {
        midiClickArmed = false;
        mapper.cancelLearn();
        return changed();
    }
    midiClickArmed = true;
    keyClickArmed = false;
    keyAssignMode = keyButtonLit = false;
    // pickTarget() starts a MIDI learn only while this flag is up, so it has to be raised before
    // the armed click arrives.
    mapper.learnModeActive = true;
    changed();
}

void LearnController::setKeyAssign (bool on)
{
    keyButtonOff.pending = false;
    learnTargetId.clear();
    keyAssignMode = keyButtonLit = on;
    if (! on)
    {
        // A key assignment a click already picked stays waiting for the next key.
        keyClickArmed = false;
        return changed();
    }
    midiClickArmed = false;
    keyClickArmed = true;
    midiLearnMode = midiButtonLit = false;
    mapper.cancelLearn();
    changed();
}

LearnController::Pick LearnController::pickTarget (const juce::String& id)
{
    if (! clickArmed())
        return Pick::nothing;
    // Remembered before both flags drop: the branch below and the returned value still need to
    // know which kind of click was armed.
    const auto forMidi = midiClickArmed;
    midiClickArmed = keyClickArmed = false;
    if (forMidi)
    {
        if (mapper.learnModeActive)
            mapper.startLearn (id);
    }
    else
        mapper.startKeyAssign (id);
    learnTargetId = id;
    changed();
    return forMidi ? Pick::midiLearn : Pick::keyAssign;
}

void LearnController::midiLearned (const juce::String& id, int number, int channel)
{
    // Ends the click and the mode but leaves the button to complete(), which keeps it lit until
    // its deadline.
    midiClickArmed = false;
    midiLearnMode = false;
    complete (true, formatParamLabel (id) + "  ->  CC " + juce::String (number) + "  ch " + juce::String (channel));
}

void LearnController::keyAssigned (const juce::String& id, int keyCode)
{
    keyClickArmed = false;
    keyAssignMode = false;
    complete (false, formatParamLabel (id) + "  ->  KEY " + keyName (keyCode));
}

// The mapping file is written first: its synced write can take seconds on a
// busy disk, and the button's time (and the toast's, set after this) count
// from when the performer can see them.
void LearnController::complete (bool midi, const juce::String& text)
{
    saveMappings (false);
    (midi ? midiButtonLit : keyButtonLit) = true;
    (midi ? midiButtonOff : keyButtonOff).arm (clockMs(), buttonLitMs);
    // Cleared before the listener is called, so learnTarget() is already empty inside
    // learnCompleted(). That call stands in for learnStateChanged(), which follows once the button
    // goes off.
    learnTargetId.clear();
    if (listener != nullptr)
        listener->learnCompleted (text);
}

void LearnController::relearn (const juce::String& id)
{
    // The removal is not written to the file here; complete() saves it together with the new
    // mapping. No deadline is armed either, as the wait for a controller message has no fixed
    // length.
    mapper.removeMappingFor (id);
    mapper.startLearn (id);
    midiButtonLit = true;
    changed();
}

void LearnController::reassignKey (const juce::String& id)
{
    mapper.removeKeyMappingFor (id);
    mapper.startKeyAssign (id);
    keyButtonLit = true;
    changed();
}

void LearnController::clearMidiMapping (const juce::String& id)
{
    mapper.removeMappingFor (id);
    saveMappings (false);
}

void LearnController::clearKeyMapping (const juce::String& id)
{
    mapper.removeKeyMappingFor (id);
    saveMappings (false);
}

void LearnController::clearAllMidiMappings()
{
    mapper.clearMidiMappings();
    saveMappings (true);
}

void LearnController::clearAllKeyMappings()
{
    mapper.clearKeyMappings();
    saveMappings (true);
}

void LearnController::loadMappings()
{
    if (const auto root = readMappingDocument (getMidiMappingsFile(), MappingRefusal::keepAside))
        mapper.readFromXml (*root);
}

void LearnController::saveMappings (bool allowEmpty)
{
    const auto document = makeMappingDocument (mapper);
    // Both kinds count: clearing the last MIDI mapping still writes the file as long as one key
    // mapping remains.
    const auto empty = mapper.midiMappings.empty() && mapper.keyMappings.empty();
    if (empty && ! allowEmpty)
        return;
    // A failed write keeps the previous file whole; the mappings stay in memory
    // and go out with the next save.
    if (const auto written = replaceFileWithXml (getMidiMappingsFile(), *document); ! written)
        tellNotSaved ("MIDI mappings", getMidiMappingsFile(), written.failure);
}

void LearnController::openDevicesAtStart (TimedSteps& schedule)
{
    // Both steps hold a bare pointer to this controller, so the schedule must not run them after
    // it is destroyed; cancelPending() does not reach them.
    schedule.add (firstDeviceOpenMs, [this] { mapper.openMidiInputs(); });
    schedule.add (secondDeviceOpenMs, [this] { mapper.openMidiInputs(); });
}

void LearnController::reopenDevicesLater (bool inputsToo)
{
    // Worked out before arm(), while pending still tells of the earlier request. A call with true
    // followed by one with false before the reopen runs keeps true; once it has run, the leftover
    // true no longer counts.
    reopenInputsToo = inputsToo || (deviceReopen.pending && reopenInputsToo);
    deviceReopen.arm (clockMs(), menuReopenDelayMs);
}

// A button whose time has come goes off without a mode change: the mode
// already ended with the learn.
void LearnController::runDueSteps()
{
    if (! (midiButtonOff.pending || keyButtonOff.pending || deviceReopen.pending))
        return;
    const auto now = clockMs();
    auto wentOff = false;
    // The pairs hold pointers, so taking a deadline and clearing its flag reach the members
    // although each pair is a copy.
    for (auto [off, lit] : { std::pair { &midiButtonOff, &midiButtonLit }, std::pair { &keyButtonOff, &keyButtonLit } })
        if (off->takeIfDue (now))
        {
            *lit = false;
            wentOff = true;
        }
    // Told once, even when both buttons go off in the same pass.
    if (wentOff)
        changed();
    if (! deviceReopen.takeIfDue (now))
        return;
    if (reopenInputsToo)
        mapper.openMidiInputs();
    else
        mapper.openMidiOutputs();
}

void LearnController::cancelPending()
{
    // With all three deadlines dropped, runDueSteps() returns at its first test.
    deviceReopen.pending = false;
    midiButtonOff.pending = keyButtonOff.pending = false;
}

juce::String LearnController::keyName (int keyCode) { return juce::KeyPress (keyCode).getTextDescription().toUpperCase(); }

juce::String LearnController::formatParamLabel (const juce::String& id)
{
    // An id with no listed prefix keeps its whole text, so "tempo_sync" would read "TEMPO SYNC".
    auto label = id;
    for (const auto& group : groupWords)
        if (id.startsWith (group.prefix))
        {
            // The prefixes are plain ASCII, so strlen's byte count is also the character count
            // substring() needs: 3 for "d1_", leaving "vol" of "d1_vol".
            label = group.word + id.substring ((int) std::strlen (group.prefix));
            break;
        }
    return label.replaceCharacter ('_', ' ').toUpperCase();
}
