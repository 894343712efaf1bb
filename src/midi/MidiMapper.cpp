/*
 * Keeps the registry of targets, answers questions about the mappings and handles setup, detaching
 * and teardown. Mappings name their target by id only, so they can exist before it is registered
 * and after it is gone, and lookups have to expect no target. Queued MIDI events come back through
 * postDrain(), which schedules drainEvents(). Changes to the learn state raise learnGeneration, so
 * events queued earlier can be told apart, and edits to the MIDI mappings here end in a recount.
 */
#include "midi/MidiMapper.h"

#include <cmath>

namespace
{
MidiMapper::Poster defaultPoster()
{
    return [] (std::function<void()> call) { juce::MessageManager::callAsync (std::move (call)); };
}

juce::String numberText (const MidiMapping& mapping)
{
    // Notes are stored 128 up: 188 reads "Note 60", while 64 reads "CC 64".
    return mapping.isNote() ? "Note " + juce::String (mapping.number - 128) : "CC " + juce::String (mapping.number);
}
}   // namespace

float readTargetValue (const MidiTarget& target)
{
    // Calling an empty std::function would throw, so a target without a getter reads as 0.
    if (! target.getter)
        return 0.0f;
    const auto value = target.getter();
    return std::isfinite (value) ? value : 0.0f;
}

MidiMapper::MidiMapper (std::unique_ptr<MidiDeviceAccess> devices, ClockMs clockMs, Poster poster)
    : deviceAccess (std::move (devices)),
      clock (clockMs ? std::move (clockMs) : ClockMs ([] { return juce::Time::getMillisecondCounterHiRes(); })),
      post (poster ? std::move (poster) : defaultPoster()),
      eventQueue ([this] { postDrain(); })
{
    // Reserved once, so a drain of a full ring never grows them.
    pendingEvents.reserve (2 * MidiEventQueue::capacity);
    // One entry per mapping key: any channel plus 16 channels, each with 256 numbers, gives 4352,
    // and the highest key is 255 + 16 * 256 = 4351.
    keySeenInDrain.assign (midiMappingKeyCount, 0);
    readKeySource();
}

MidiMapper::~MidiMapper()
{
    // Drains still in the message queue read this and do nothing.
    alive->store (false);
    stopTimer();
    // Every input is stopped before the first is destroyed, because their callbacks push into
    // eventQueue, which goes with this object.
    for (auto& input : midiInputs)
        input->stop();
    midiInputs.clear();
    midiOutputs.clear();
}

void MidiMapper::postDrain()
{
    // The lambda shares ownership of the flag, so it can read it after the mapper is gone. Testing
    // and then draining is sound only because the destructor runs on the same message thread.
    post ([this, flag = alive] {
        if (flag->load())
            drainEvents();
    });
}

void MidiMapper::registerTarget (const juce::String& id, const juce::String& displayName,
                                 std::function<void (float)> setter, std::function<float()> getter, bool isToggle,
                                 bool isMomentary)
{
    // Registering an id again replaces its target but keeps its first place in the order.
    if (targets.find (id) == targets.end())
        registrationOrder.push_back (id);
    targets[id] = MidiTarget { displayName, std::move (setter), std::move (getter), isToggle, isMomentary };
}

const MidiTarget* MidiMapper::findTarget (const juce::String& id) const
{
    // The pointer leads into the map: it survives other registrations but not detachTargets().
    const auto found = targets.find (id);
    return found == targets.end() ? nullptr : &found->second;
}

void MidiMapper::startLearn (const juce::String& id)
{
    // An unknown id leaves a learn already under way untouched.
    if (findTarget (id) == nullptr)
        return;
    learnTarget = id;
    learning = true;
    ++learnGeneration;
}

void MidiMapper::detachWindow()
{
    stopTimer();
    closeMidiInputs();
    midiOutputs.clear();
    cancelLearn();
    keyLearning = false;
    keyLearnTarget.clear();
    onLearned = nullptr;
    onKeyAssigned = nullptr;
}

void MidiMapper::detachTargets()
{
    detachWindow();
    // Clearing the targets destroys their setters and getters with all they captured. The order
    // list must go too, or registering the same ids again would list them twice.
    targets.clear();
    registrationOrder.clear();
}

void MidiMapper::cancelLearn()
{
    learning = false;
    learnModeActive = false;
    learnTarget.clear();
    // Raised even when nothing was being learned, so events already queued no longer carry the
    // current generation.
    ++learnGeneration;
}

void MidiMapper::removeMappingFor (const juce::String& id)
{
    // Removes the first match in key order, so an any-channel mapping goes before one for a single
    // channel. The loop must end there, as erase() invalidates the iterator.
    for (auto it = midiMappings.begin(); it != midiMappings.end(); ++it)
        if (it->second.param == id)
        {
            midiMappings.erase (it);
            break;
        }
    recountMappings();
}

void MidiMapper::clearMidiMappings()
{
    midiMappings.clear();
    recountMappings();
}

bool MidiMapper::hasMidiMapping (const juce::String& id) const
{
    // Uses the cached counts instead of a scan. Being listed is the whole answer, so an id without
    // mappings must be absent from the counts and not stand at zero.
    const auto& midi = currentCounts().midi;
    return midi.find (id) != midi.end();
}

juce::String MidiMapper::getShortMappingLabel (const juce::String& id) const
{
    for (const auto& [key, mapping] : midiMappings)
        if (mapping.param == id)
            return mapping.isNote() ? "N" + juce::String (mapping.number - 128) : "CC" + juce::String (mapping.number);
    return {};
}

juce::String MidiMapper::getMappingLabel (const juce::String& id) const
{
    // Channels are stored from 0 and shown from 1: number 7 on channel 0 gives "[CC 7 Ch 1]". With
    // several mappings the lowest key is shown.
    for (const auto& [key, mapping] : midiMappings)
        if (mapping.param == id)
            return "[" + numberText (mapping) + " Ch " + juce::String (mapping.channel + 1) + "]";
    return {};
}

std::vector<std::pair<juce::String, juce::String>> MidiMapper::getAllTargets() const
{
    std::vector<std::pair<juce::String, juce::String>> list;
    // Listed in id order, as the map sorts them, not in registrationOrder.
    for (const auto& [id, target] : targets)
        list.emplace_back (id, target.displayName);
    return list;
}

std::vector<std::pair<juce::String, juce::String>> MidiMapper::getButtonTargets() const
{
    std::vector<std::pair<juce::String, juce::String>> list;
    for (const auto& [id, target] : targets)
        if (target.isToggle || target.isMomentary)
            list.emplace_back (id, target.displayName);
    return list;
}

int MidiMapper::effectiveMode (const MidiMapping& mapping, const MidiTarget* target) noexcept
{
    // A stored mode of 0 or more overrides the target's own kind, and one above 3 acts as Direct.
    // Only a negative mode lets the target decide; toggle wins if both flags are set, and an
    // unknown target gets Direct.
    if (mapping.mode >= 0)
        return mapping.mode == MidiMapping::toggle || mapping.mode == MidiMapping::hold
                       || mapping.mode == MidiMapping::trigger
                   ? mapping.mode
                   : MidiMapping::direct;
    if (target != nullptr && target->isToggle)
        return MidiMapping::toggle;
    if (target != nullptr && target->isMomentary)
        return MidiMapping::hold;
    return MidiMapping::direct;
}

MidiMappingInfo MidiMapper::describeMidiMapping (int key, const MidiMapping& m) const
{
    // A mapping whose target is not registered still gets a row, with known false and the id as
    // its name.
    const auto* target = findTarget (m.param);
    MidiMappingInfo row;
    row.key = key;
    row.channel = m.channel;
    row.number = m.number;
    row.isNote = m.isNote();
    row.param = m.param;
    row.known = target != nullptr;
    row.displayName = target != nullptr ? target->displayName : m.param;
    row.isButtonTarget = target != nullptr && (target->isToggle || target->isMomentary);
    row.mode = m.mode;
    // The editor shows the stored mode as it is; out-of-range values only act as Direct.
    row.effectiveMode = m.mode >= 0 ? m.mode : effectiveMode (m, target);
    row.invert = m.invert;
    row.rangeMin = m.rangeMin;
    row.rangeMax = m.rangeMax;
    row.setValue = m.setValue;
    row.softTakeover = m.softTakeover;
    return row;
}

std::vector<MidiMappingInfo> MidiMapper::getMidiMappingInfos() const
{
    std::vector<MidiMappingInfo> rows;
    for (const auto& [key, m] : midiMappings)
        rows.push_back (describeMidiMapping (key, m));
    return rows;
}

std::optional<MidiMappingInfo> MidiMapper::getMidiMappingInfo (int key) const
{
    const auto found = midiMappings.find (key);
    if (found == midiMappings.end())
        return std::nullopt;
    // The row is a copy, so later edits to the mapping do not show in it.
    return describeMidiMapping (key, found->second);
}

juce::String MidiMapper::getMappingSignature() const
{
    juce::String signature;
    // Number 7 on channel 0 for "master_gain" adds "263:7:0:master_gain;". Mode, range, inversion
    // and soft takeover are not included, so changing them leaves the signature as it was.
    for (const auto& [key, m] : midiMappings)
        signature << key << ":" << m.number << ":" << m.channel << ":" << m.param << ";";
    // The bar divides MIDI from key mappings and is there even when both are empty.
    signature << "|";
    for (const auto& [code, id] : keyMappings)
        signature << code << "=" << id << ";";
    return signature;
}
