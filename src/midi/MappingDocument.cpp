/*
 * Loads and saves MIDI and computer-key mappings as one XML document. On the way in,
 * readMappingDocument() turns a file into a checked root or null, and readFromXml() then replaces
 * both of the mapper's maps from that root, passing over entries it cannot use. On the way out,
 * makeMappingDocument() creates the root and writeToXml() fills it. Limits are applied while
 * reading, so the maps hold only keys and finite values that the rest of the mapper can work with.
 */
#include "midi/MappingDocument.h"

#include "platform/RefusedFile.h"
#include "platform/XmlFileReader.h"
#include "midi/MidiMapper.h"

#include <cmath>
#include <optional>

namespace
{
// Missing, NaN or infinite values take the default; a finite value is kept
// within ±valueLimit, so the mapping's arithmetic stays finite.
float limitedValue (const juce::XmlElement& entry, const char* name, float fallback)
{
    if (! entry.hasAttribute (name))
        return fallback;
    const auto value = entry.getDoubleAttribute (name, fallback);
    if (! std::isfinite (value))
        return fallback;
    // The clamp runs on the double, before narrowing: a stored 1e300 becomes 1000 instead of
    // overflowing the float.
    return (float) juce::jlimit (-MappingDocument::valueLimit, MappingDocument::valueLimit, value);
}

// A stored mode is kept as far as it means something: Auto below, Direct above.
// The first child of that name in any case, as the stored files have always
// been read (the framework's own lookup asserts on a case difference).
const juce::XmlElement* childNamed (const juce::XmlElement& root, const char* name)
{
    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}

// Folds any integer into -1..3: -5 becomes -1 (Auto), 7 becomes 2 (Direct), and 0 to 3 pass
// unchanged.
int limitedMode (int mode)
{
    if (mode < MidiMapping::autoMode)
        return MidiMapping::autoMode;
    return mode > MidiMapping::trigger ? MidiMapping::direct : mode;
}

// Null when the entry is skipped: a missing or out-of-range number or channel
// would alias another channel's key, and an empty id maps nothing.
std::optional<MidiMapping> mappingFrom (const juce::XmlElement& entry)
{
    // The run-time fields keep their defaults, so a loaded mapping starts with no pickup or press
    // history.
    MidiMapping m;
    m.number = entry.getIntAttribute ("cc", -1);
    // A missing "ch" reads as -1, which is valid and means any channel; a missing "cc" also reads
    // as -1 but is refused below.
    m.channel = entry.getIntAttribute ("ch", -1);
    m.param = entry.getStringAttribute ("param");
    // Number 256 on channel 0 would give key 256 + 1 * 256 = 512, which belongs to number 0 on
    // channel 1.
    if (m.number < 0 || m.number > 255 || m.channel < -1 || m.channel > 15 || m.param.isEmpty())
        return std::nullopt;
    m.mode = limitedMode (entry.getIntAttribute ("mode", MidiMapping::autoMode));
    m.invert = entry.getIntAttribute ("inv", 0) != 0;
    m.rangeMin = limitedValue (entry, "rmin", 0.0f);
    m.rangeMax = limitedValue (entry, "rmax", 1.0f);
    m.setValue = limitedValue (entry, "sval", 1.0f);
    m.softTakeover = entry.getIntAttribute ("st", 0) != 0;
    return m;
}
}   // namespace

std::unique_ptr<juce::XmlElement> readMappingDocument (const juce::File& file, MappingRefusal onRefusal)
{
    XmlReadResult result;
    try
    {
        result = readXmlFile (file, { MappingDocument::maxBytes, MappingDocument::maxDepth });
        // The outcome is tested first, so the root is looked at only after a successful parse. A
        // wrong root is turned into a refusal and shares the handling below.
        if (result.outcome == XmlReadResult::Outcome::parsed && result.root->getTagName() != MappingDocument::rootTag)
            result = { XmlReadResult::Outcome::refused, nullptr,
                       "its root element is not " + juce::String (MappingDocument::rootTag) };
    }
    catch (const std::exception&)
    {
        result = { XmlReadResult::Outcome::refused, nullptr, "unreadable" };
    }
    // Anything but a refusal returns without a message. The move is needed because root is a
    // member of result, which a plain return would try to copy.
    if (result.outcome != XmlReadResult::Outcome::refused)
        return std::move (result.root);
    if (onRefusal == MappingRefusal::keepAside)
        keepRefusedFile (file, "mapping file", result.reason);
    else
        tellRefusedFile (file, "mapping file", result.reason);
    return {};
}

std::unique_ptr<juce::XmlElement> makeMappingDocument (const MidiMapper& mapper)
{
    auto root = std::make_unique<juce::XmlElement> (MappingDocument::rootTag);
    mapper.writeToXml (*root);
    return root;
}

void MidiMapper::writeToXml (juce::XmlElement& parent) const
{
    auto* mappings = parent.createNewChildElement ("MidiMappings");
    // The map key is not stored, since readFromXml() rebuilds it from "cc" and "ch". The run-time
    // fields are left out as well.
    for (const auto& [key, m] : midiMappings)
    {
        auto* entry = mappings->createNewChildElement ("Map");
        entry->setAttribute ("cc", m.number);
        entry->setAttribute ("ch", m.channel);
        entry->setAttribute ("param", m.param);
        entry->setAttribute ("mode", m.mode);
        entry->setAttribute ("inv", m.invert ? "1" : "0");
        entry->setAttribute ("rmin", (double) m.rangeMin);
        entry->setAttribute ("rmax", (double) m.rangeMax);
        entry->setAttribute ("sval", (double) m.setValue);
        entry->setAttribute ("st", m.softTakeover ? "1" : "0");
    }
    auto* keys = parent.createNewChildElement ("KeyMappings");
    for (const auto& [code, id] : keyMappings)
    {
        auto* entry = keys->createNewChildElement ("Key");
        entry->setAttribute ("code", code);
        entry->setAttribute ("param", id);
    }
}

void MidiMapper::readFromXml (const juce::XmlElement& root)
{
    // The old mappings go even when the document has no such child, so loading replaces and never
    // merges.
    midiMappings.clear();
    if (const auto* mappings = childNamed (root, "MidiMappings"))
        for (const auto* entry : mappings->getChildIterator())
            if (auto m = mappingFrom (*entry))
                midiMappings[midiMappingKey (m->number, m->channel)] = *m;

    keyMappings.clear();
    keyStates.clear();
    if (const auto* keys = childNamed (root, "KeyMappings"))
        for (const auto* entry : keys->getChildIterator())
        {
            const auto code = entry->getIntAttribute ("code", 0);
            const auto id = entry->getStringAttribute ("param");
            if (code == 0 || id.isEmpty())
                continue;
            // The cap counts distinct codes. With 512 held, a repeated code may still change its
            // target, but the first new code ends the reading and later entries are not looked at.
            if ((int) keyMappings.size() >= MappingDocument::maxKeyMappings && keyMappings.count (code) == 0)
                break;
            keyMappings[code] = id;
            keyStates[code] = false;
        }
    // Recounted here because new maps may have the same sizes as the old ones, which a size
    // comparison would not notice.
    recountMappings();

    // Key mappings need the timer even with no MIDI output open; the MIDI part below needs both a
    // mapping and an output.
    if (! keyMappings.empty() && ! isTimerRunning())
        startTimer (feedbackIntervalMs);
    // The remembered values belong to the replaced mappings, so they are forgotten before feedback
    // is sent again.
    lastFeedbackValues.clear();
    if (! midiMappings.empty() && ! midiOutputs.empty())
    {
        if (! isTimerRunning())
            startTimer (feedbackIntervalMs);
        resendAllFeedback();
    }
}
