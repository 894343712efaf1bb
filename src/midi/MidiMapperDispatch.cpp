/*
 * Turns raw MIDI messages into changes of mapped targets. Incoming messages are packed into events
 * on a queue, and a later drain moves them into a pending list, skips fader values that a newer
 * one replaces, and dispatches the rest in arrival order until its time budget runs out. Dispatch
 * either completes a learn or finds the mapping and lets its mode decide what the target's setter
 * receives. Each event carries the learn generation it was queued under, so events from before a
 * finished learn are dropped.
 */
#include "midi/MidiMapper.h"

#include <cmath>

void MidiMapper::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    // Anything under three bytes leaves here, which also makes the reads of data[1] and data[2]
    // below valid.
    if (message.getRawDataSize() < 3)
        return;
    // The status byte holds the type in its high half and the channel, from 0, in its low half:
    // 0x93 is a note-on (0x90) on channel 3.
    const auto type = data[0] & 0xF0;
    const auto channel = data[0] & 0x0F;
    if (type == 0xB0)
        pushEvent (data[1] & 0x7F, channel, data[2] & 0x7F);
    else if (type == 0x90 || type == 0x80)
        pushEvent ((data[1] & 0x7F) + 128, channel, type == 0x90 ? data[2] & 0x7F : 0);
    // Program changes, pitch bend, aftertouch and system messages drive nothing.
}

void MidiMapper::pushEvent (int number, int channel, int value) noexcept
{
    eventQueue.push ({ number, channel, value, learnGeneration.load() });
}

void MidiMapper::drainEvents()
{
    eventQueue.beginDrain();
    takeQueuedEvents();
    // Not while learning: there the next event with a value above 0 picks the control, whatever
    // its present mapping would do with it.
    if (! learning)
        markSupersededEvents();

    const auto start = clock();
    while (pendingRead < pendingEvents.size())
    {
        const auto& pending = pendingEvents[pendingRead++];
        if (! pending.superseded)
            dispatch (pending.event.number, pending.event.channel, pending.event.value, pending.event.generation);
        // Checked after the event, so even a tiny budget moves the list on by at least one entry
        // per drain.
        if (clock() - start >= drainBudgetMs)
            break;
    }

    if (pendingRead == pendingEvents.size())
    {
        pendingEvents.clear();
        pendingRead = 0;
    }
    // Whatever is left goes on in a later message, so the performer's other
    // controls and the screen get their turn in between.
    const auto workLeft = pendingRead < pendingEvents.size() || ! eventQueue.isEmpty();
    if (workLeft && eventQueue.claimDrainPost())
        postDrain();
}

void MidiMapper::takeQueuedEvents()
{
    // Never more than one ring's worth waits here: beyond it, the ring itself
    // fills and drops, so a flood cannot grow memory.
    if (pendingRead > 0)
    {
        // Drops the entries already handled, so size() counts only waiting ones and the capacity
        // test below is exact. With 5 entries and pendingRead at 3, the last 2 move to the front.
        pendingEvents.erase (pendingEvents.begin(), pendingEvents.begin() + (std::ptrdiff_t) pendingRead);
        pendingRead = 0;
    }
    MidiEventQueue::Event event;
    while (pendingEvents.size() < MidiEventQueue::capacity && eventQueue.pop (event))
        pendingEvents.push_back ({ event, false });
}

bool MidiMapper::appliesOnlyLastValue (const MidiMapping& mapping) const
{
    // Only a plain fader or knob: every in-between value would be overwritten
    // by the next one anyway. Buttons, notes and soft takeover see every event.
    if (mapping.isNote() || mapping.softTakeover)
        return false;
    return effectiveMode (mapping, findTarget (mapping.param)) == MidiMapping::direct;
}

void MidiMapper::markSupersededEvents()
{
    std::fill (keySeenInDrain.begin(), keySeenInDrain.end(), 0);
    // Walks from newest to oldest, so the first event met for a key is the one to keep. For one
    // plain fader sending 10, 20, 30, the 30 sets the key's flag and 20 and 10 become superseded.
    for (auto i = pendingEvents.size(); i-- > pendingRead;)
    {
        auto& pending = pendingEvents[i];
        // Reset on every pass, because an entry left over from the last drain may have been the
        // newest then and be outdated now.
        pending.superseded = false;
        auto* mapping = findMapping (pending.event.number, pending.event.channel);
        if (mapping == nullptr || ! appliesOnlyLastValue (*mapping))
            continue;
        // The key comes from the mapping, not the event, so events from several channels that fall
        // back to one mapping share one flag.
        const auto key = midiMappingKey (mapping->number, mapping->channel);
        if (key < 0 || key >= midiMappingKeyCount)
            continue;
        pending.superseded = keySeenInDrain[(size_t) key] != 0;
        keySeenInDrain[(size_t) key] = 1;
    }
}

MidiMapping* MidiMapper::findMapping (int number, int channel)
{
    auto found = midiMappings.find (midiMappingKey (number, channel));
    // A mapping for this exact channel wins; the plain number is the fallback key for one that
    // answers on any channel.
    if (found == midiMappings.end())
        found = midiMappings.find (number);
    return found == midiMappings.end() ? nullptr : &found->second;
}

void MidiMapper::dispatch (int number, int channel, int value, int generation)
{
    // A generation of -1 skips this test. Otherwise a fader still moving as its learn completes
    // would have its remaining queued values applied to the new target at once.
    if (generation != -1 && generation != learnGeneration.load())
        return;
    if (learning && learnTarget.isNotEmpty())
    {
        // Value 0 cannot be learned, so releasing a key held since before the learn does not pick
        // it. All events are swallowed until the learn ends.
        if (value > 0)
            completeLearn (number, channel);
        return;
    }

    auto* mapping = findMapping (number, channel);
    if (mapping == nullptr)
        return;
    const auto* target = findTarget (mapping->param);
    if (target == nullptr)
        return;

    // A note is pressed at any velocity above 0, a controller from 64 up. Before the first event
    // wasPressed is false, so a first high value counts as a rising edge and a first low one as no
    // edge.
    const auto pressed = mapping->isNote() ? value > 0 : value > 63;
    const auto wasPressed = mapping->seen && mapping->lastPressed;
    const auto rising = pressed && ! wasPressed;
    const auto falling = ! pressed && wasPressed;
    mapping->lastPressed = pressed;
    mapping->seen = true;
    applyMode (*mapping, *target, value, rising, falling);
}

void MidiMapper::completeLearn (int number, int channel)
{
    // A copy, because learnTarget is cleared below while the id is still needed for the callback.
    const auto id = learnTarget;
    // Removes the target's earlier mappings, so one control drives it after a learn. Storing the
    // new one also replaces whatever this control drove before.
    for (auto it = midiMappings.begin(); it != midiMappings.end();)
        it = it->second.param == id ? midiMappings.erase (it) : std::next (it);

    MidiMapping learned;
    learned.channel = channel;
    learned.number = number;
    learned.param = id;
    midiMappings[midiMappingKey (number, channel)] = learned;
    recountMappings();

    // The learn state is closed before the callback, so onLearned already sees the new mapping and
    // learning switched off.
    learning = false;
    learnTarget.clear();
    learnModeActive = false;
    ++learnGeneration;
    if (onLearned)
        onLearned (id, number, channel);
}

void MidiMapper::applyMode (MidiMapping& mapping, const MidiTarget& target, int value, bool rising, bool falling)
{
    switch (effectiveMode (mapping, &target))
    {
        case MidiMapping::toggle:
            // Flips what the target reports now, not a state kept here, so a change made on screen
            // counts: at 0.7 the next press sends 0.
            if (rising && target.setter && target.getter)
                target.setter (readTargetValue (target) > 0.5f ? 0.0f : 1.0f);
            break;
        case MidiMapping::hold:
            if ((rising || falling) && target.setter)
                target.setter (rising ? 1.0f : 0.0f);
            break;
        case MidiMapping::trigger:
            if (rising && target.setter)
                target.setter (std::isfinite (mapping.setValue) ? juce::jlimit (0.0f, 1.0f, mapping.setValue) : 1.0f);
            break;
        default:
            applyDirect (mapping, target, value);
            break;
    }
}

void MidiMapper::applyDirect (MidiMapping& mapping, const MidiTarget& target, int value)
{
    // A note's release must not pull the target down to the low end of its range.
    if (mapping.isNote() && value == 0)
        return;
    // In double, so extreme ranges cannot overflow to infinity or make NaN (inf * 0).
    auto w = value / 127.0;
    if (mapping.invert)
        w = 1.0 - w;
    // Value 64 with a range of 0.25 to 0.75 gives 0.25 + 0.5 * 0.504, about 0.502. A rangeMin
    // above rangeMax simply reverses the travel.
    const auto x = (double) mapping.rangeMin + ((double) mapping.rangeMax - (double) mapping.rangeMin) * w;
    const auto clamped = std::isfinite (x) ? (float) juce::jlimit (0.0, 1.0, x) : 0.0f;

    if (mapping.softTakeover && ! mapping.isNote() && target.getter)
        applySoftTakeover (mapping, target, clamped);
    else if (target.setter)
        target.setter (clamped);
}

// Holds a fader back until it reaches or crosses the target's value, so the target does not jump.
// With the target at 0.5, a fader at 0.2 is only remembered, 0.4 is still on the same side, and
// 0.6 crosses and is sent.
void MidiMapper::applySoftTakeover (MidiMapping& mapping, const MidiTarget& target, float x)
{
    if (! target.setter)
        return;
    constexpr float movedElsewhere = 0.02f;
    const auto current = readTargetValue (target);
    // The target now differs from what this fader last set, so something else moved it: let go and
    // start looking for a crossing from x.
    if (mapping.pickedUp && std::abs (current - mapping.lastTarget) > movedElsewhere)
    {
        mapping.pickedUp = false;
        mapping.havePrevious = true;
        mapping.lastSent = x;
        return;
    }
    // The product is negative when the last and present positions lie on opposite sides of the
    // target, and 0 when one sits exactly on it.
    const auto caught = mapping.pickedUp
                        || (mapping.havePrevious && (mapping.lastSent - current) * (x - current) <= 0.0f);
    mapping.havePrevious = true;
    mapping.lastSent = x;
    if (! caught)
        return;
    mapping.pickedUp = true;
    target.setter (x);
    mapping.lastTarget = x;
}
