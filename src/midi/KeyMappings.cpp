// Computer keys as buttons: assigning a key to a button-like target, and the
// poll that plays the mapped keys from the keyboard's real state rather than
// from key events, so a held key holds regardless of focus and auto-repeat.
// Message thread only.
#include "midi/MidiMapper.h"

void MidiMapper::readKeySource()
{
    keyIsDown = [this] (int keyCode) { return keySource != nullptr && keySource->isDown (keyCode); };
    programIsInFront = [this] { return keySource != nullptr && keySource->programIsInFront(); };
    textFieldHasFocus = [this] { return keySource != nullptr && keySource->textFieldHasFocus(); };
    keyEventsWait = [this] { return keySource != nullptr && keySource->keyEventsWait(); };
}

void MidiMapper::refreshKeys()
{
    if (keySource != nullptr)
        keySource->refresh();
}

int MidiMapper::mappedKeyCode (int keyCode) noexcept
{
    return keyCode >= 'A' && keyCode <= 'Z' ? keyCode + ('a' - 'A') : keyCode;
}

void MidiMapper::startKeyAssign (const juce::String& id)
{
    const auto* target = findTarget (id);
    if (target == nullptr || ! (target->isToggle || target->isMomentary))
        return;
    keyLearnTarget = id;
    keyLearning = true;
}

void MidiMapper::handleKeyAssign (int keyCode)
{
    if (! keyLearning || keyLearnTarget.isEmpty())
        return;
    const auto code = mappedKeyCode (keyCode);
    const auto id = keyLearnTarget;
    removeKeyMappingFor (id);
    keyMappings[code] = id;
    // The press that made the assignment must not also fire the target.
    refreshKeys();
    keyStates[code] = keyIsDown (code);
    keyLearning = false;
    keyLearnTarget.clear();
    recountMappings();
    startTimerIfStopped();
    if (onKeyAssigned)
        onKeyAssigned (id, code);
}

void MidiMapper::removeKeyMappingFor (const juce::String& id)
{
    for (auto it = keyMappings.begin(); it != keyMappings.end();)
        it = it->second == id ? keyMappings.erase (it) : std::next (it);
    recountMappings();
}

bool MidiMapper::hasKeyMapping (const juce::String& id) const
{
    const auto& keys = currentCounts().keys;
    return keys.find (id) != keys.end();
}

juce::String MidiMapper::getKeyLabel (const juce::String& id) const
{
    for (const auto& [code, param] : keyMappings)
        if (param == id)
            return "[Key: " + (keySource != nullptr ? keySource->keyName (code) : juce::String (code)) + "]";
    return {};
}

std::vector<MidiMappingInfo> MidiMapper::getKeyMappingInfos() const
{
    std::vector<MidiMappingInfo> rows;
    for (const auto& [code, param] : keyMappings)
    {
        const auto* target = findTarget (param);
        MidiMappingInfo row;
        row.param = param;
        row.displayName = target != nullptr ? target->displayName : param;
        row.known = target != nullptr;
        row.isKey = true;
        row.keyCode = code;
        rows.push_back (row);
    }
    return rows;
}

void MidiMapper::clearKeyMappings()
{
    keyMappings.clear();
    keyStates.clear();
    recountMappings();
}

void MidiMapper::pollKeys()
{
    if (keyMappings.empty() || keyLearning || ! programIsInFront() || textFieldHasFocus())
    {
        // Presses made meanwhile went to the assignment, the text field or
        // another program: the window will not play them.
        pressesHeardSinceLastPoll = false;
        return;
    }
    refreshKeys();
    // A press the keymap shows may still wait in Xlib's queue as an event the
    // window will act on: the next poll, once the window has heard it, reads again.
    if (keyEventsWait())
        return;
    // A press is the event's while the window heard presses all along since
    // the last look: the keymap can show the key down before the window hears
    // its press, and the press may end before the next look, so the poll and
    // the event would both see one press as new. The poll plays the rest.
    const auto hearing = windowHearsKeyPresses != nullptr && windowHearsKeyPresses();
    const auto eventsPlayPresses = hearing && pressesHeardSinceLastPoll;
    pressesHeardSinceLastPoll = hearing;
    for (const auto& [code, id] : keyMappings)
    {
        const auto down = keyIsDown (code);
        auto& state = keyStates[code];
        if (down == state || (down && eventsPlayPresses))
            continue;
        state = down;
        driveKeyTarget (id, down);
    }
}

// The poll alone would miss a tap that begins and ends between two polls;
// the window's own key events catch it. While the window hears presses, they
// are its events' alone (see pollKeys); a press the poll played before the
// window heard it leaves the key down, so its event adds nothing.
bool MidiMapper::handleKeyPressEvent (int keyCode)
{
    const auto code = mappedKeyCode (keyCode);
    const auto mapping = keyMappings.find (code);
    if (mapping == keyMappings.end())
        return false;
    if (keyLearning || textFieldHasFocus())
        return true;
    auto& state = keyStates[code];
    if (! state)
    {
        state = true;
        driveKeyTarget (mapping->second, true);
    }
    return true;
}

// A release event may be half of an auto-repeat (its press not yet arrived),
// or older news than a press still waiting: only a key the keyboard shows up,
// with no key event waiting, is let go here; the poll lets go of the rest.
void MidiMapper::handleKeyReleaseEvent()
{
    if (keyMappings.empty() || keyLearning || textFieldHasFocus())
        return;
    refreshKeys();
    if (keyEventsWait())
        return;
    for (const auto& [code, id] : keyMappings)
    {
        const auto state = keyStates.find (code);
        if (state == keyStates.end() || ! state->second || keyIsDown (code))
            continue;
        state->second = false;
        driveKeyTarget (id, false);
    }
}

// A momentary target follows the key; a toggle-type one flips on each press.
// Anything else, or an id nobody registered, is tracked but never driven.
void MidiMapper::driveKeyTarget (const juce::String& id, bool down)
{
    const auto* target = findTarget (id);
    if (target == nullptr)
        return;
    if (target->isMomentary)
    {
        if (target->setter)
            target->setter (down ? 1.0f : 0.0f);
    }
    else if (target->isToggle && down && target->setter && target->getter)
    {
        target->setter (readTargetValue (*target) > 0.5f ? 0.0f : 1.0f);
    }
}

void MidiMapper::startTimerIfStopped()
{
    if (! isTimerRunning())
        startTimer (feedbackIntervalMs);
}

void MidiMapper::recountMappings() const
{
    mappingCounts.midi.clear();
    mappingCounts.keys.clear();
    for (const auto& [key, mapping] : midiMappings)
        ++mappingCounts.midi[mapping.param];
    for (const auto& [code, id] : keyMappings)
        ++mappingCounts.keys[id];
    mappingCounts.midiSize = midiMappings.size();
    mappingCounts.keySize = keyMappings.size();
}

const MidiMapper::MappingCounts& MidiMapper::currentCounts() const
{
    // The maps are public: an editor or a test that adds or erases entries
    // itself is caught by the sizes, so a stale count never shows a badge.
    if (mappingCounts.midiSize != midiMappings.size() || mappingCounts.keySize != keyMappings.size())
        recountMappings();
    return mappingCounts;
}
