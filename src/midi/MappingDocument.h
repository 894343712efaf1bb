#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// The mapping document: root "TarnWickHubMidi" holding "MidiMappings" (one "Map"
// per MIDI mapping) and "KeyMappings" (one "Key" per key mapping). The same
// form serves the mapping file, presets, export and import and a session's
// companion file. MidiMapper::writeToXml / readFromXml fill and read it.
//
// A mapping document is a few hundred kilobytes at most (4352 channel and
// number pairs), so anything larger, nested deeper than the form needs, or
// holding more key mappings than a keyboard has is refused or cut.
// Any thread: readMappingDocument() touches nothing shared.
namespace MappingDocument
{
inline constexpr const char* rootTag = "TarnWickHubMidi";
inline constexpr size_t maxBytes = 1024 * 1024;
inline constexpr int maxDepth = 16;
inline constexpr int maxKeyMappings = 512;
// rmin, rmax and sval beyond this act like it; a target clamps to 0..1 anyway.
inline constexpr double valueLimit = 1000.0;
}   // namespace MappingDocument

// What becomes of a mapping file that is there but refused: a preset, an import
// or a session's companion is the user's to mend and stays as it is; the
// program's own mapping file, which the next save would replace, is moved aside.
enum class MappingRefusal
{
    leaveInPlace,
    keepAside
};

// The document's root, or null when the file is missing, refused by the guarded
// reader, not XML or has another root (the tag is compared exactly). A refused
// file gets one line on standard error naming it and the reason; with keepAside it
// is moved to "<name>.refused-<date and time>" first (RefusedFile.h).
std::unique_ptr<juce::XmlElement> readMappingDocument (const juce::File& file,
                                                       MappingRefusal onRefusal = MappingRefusal::leaveInPlace);

// A new root with both children written from the mapper.
class MidiMapper;
std::unique_ptr<juce::XmlElement> makeMappingDocument (const MidiMapper& mapper);
