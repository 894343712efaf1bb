#include "ui/playlist/PlaylistFile.h"

#include "platform/FileReplace.h"
#include "app/XmlChildren.h"
#include "platform/PathBytes.h"
#include "platform/RegularFile.h"

#include <cmath>

namespace
{
const juce::Identifier rootTag ("TarnWickHubPlaylist"), trackTag ("Track"), versionAttribute ("version"),
    pathAttribute ("path"), bpmAttribute ("bpm"), keyAttribute ("key"), keyIndexAttribute ("keyIndex");

constexpr double lowestBpm = 1.0, highestBpm = 999.0;
constexpr int numKeys = 24;
const juce::String pending ("...");

// One stored track as an entry, its length still to be measured.
PlaylistEntry entryFor (const juce::String& path, const juce::XmlElement& track)
{
    auto entry = PlaylistEntry::forPath (path);
    entry.bpm = PlaylistFile::sanitisedBpm (track.getDoubleAttribute (bpmAttribute));
    const auto keyIndex = track.getIntAttribute (keyIndexAttribute);
    entry.keyIndex = juce::isPositiveAndBelow (keyIndex, numKeys) ? keyIndex : 0;
    entry.durationText = pending;
    if (entry.bpm > 0.0f)
    {
        entry.bpmText = juce::String (static_cast<int> (entry.bpm));   // the whole part: 128.9 reads 128
        entry.keyText = track.getStringAttribute (keyAttribute);
    }
    else
    {
        entry.bpmText = entry.keyText = pending;   // analysed once loaded
    }
    return entry;
}
}   // namespace

namespace PlaylistFile
{
std::unique_ptr<juce::XmlElement> build (const juce::Array<PlaylistEntry>& entries)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute (versionAttribute, "1");
    addChildrenInOrder (*root, entries.size(), [&entries] (int index) {
        const auto& e = entries.getReference (index);
        auto* track = new juce::XmlElement (trackTag);
        track->setAttribute (pathAttribute, storedPathText (e.path));
        track->setAttribute (bpmAttribute, static_cast<double> (e.bpm));
        track->setAttribute (keyAttribute, e.keyText);
        track->setAttribute (keyIndexAttribute, e.keyIndex);
        return track;
    });
    return root;
}

juce::File withPlaylistExtension (const juce::File& chosen)
{
    return withExtension (chosen, extension);
}

Replaced write (const juce::File& target, const juce::Array<PlaylistEntry>& entries)
{
    return replaceFileWithXml (target, *build (entries));
}

float sanitisedBpm (double bpm)
{
    return std::isfinite (bpm) && bpm >= lowestBpm && bpm <= highestBpm ? static_cast<float> (bpm) : 0.0f;
}

ReadResult readDocument (const juce::XmlElement& root)
{
    ReadResult result;
    if (! root.hasTagName (rootTag))
    {
        result.reason = "not a playlist";
        return result;
    }
    result.loaded = true;
    for (auto* track : root.getChildWithTagNameIterator (trackTag))
    {
        const auto path = pathFromStoredText (track->getStringAttribute (pathAttribute));
        // Absolute paths only: a relative one would name a file wherever the
        // program runs; a malformed stored path reads empty and is left out. Nothing but a regular file is ever opened (a pipe or
        // device would hold a reader): anything else there counts as missing.
        if (! isAbsoluteFilePath (path)
            || ! result.pathIndex.emplace (playlistPathKey (path), result.entries.size()).second)
        {
            ++result.skipped;
            continue;
        }
        auto entry = entryFor (path, *track);
        if (! isRegularFile (path))
        {
            // Kept in its place with its stored tempo and key, so a save keeps them too.
            entry.missing = true;
            entry.durationText = "--:--";
            if (entry.bpmText == pending)
                entry.bpmText = entry.keyText = "--";
            result.missing.add (path);
        }
        result.entries.add (entry);
    }
    result.wanted = playlistMeasurementsWanted (result.entries);
    result.totals = playlistTotalsOf (result.entries);
    return result;
}

ReadResult read (const juce::File& file)
{
    auto xml = readXmlFile (file, limits);
    if (xml.outcome != XmlReadResult::Outcome::parsed)
    {
        ReadResult refused;
        refused.reason = xml.outcome == XmlReadResult::Outcome::missing ? juce::String ("missing") : xml.reason;
        return refused;
    }
    return readDocument (*xml.root);
}
}   // namespace PlaylistFile
