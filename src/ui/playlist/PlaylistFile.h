#pragma once

#include "platform/FileReplace.h"
#include "platform/XmlFileReader.h"
#include "ui/playlist/PlaylistEntry.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>

// The playlist file (".twhpl"): an XML document with each track's path, tempo
// and key in list order, so a playlist loads without analysing its tracks
// again. Names, lengths and the deck marks are rebuilt on reading.
//
//   <TarnWickHubPlaylist version="1">
//     <Track path="/music/Dub.wav" bpm="128.0" key="Am" keyIndex="21"/>
//     <Track path="file:///music/caf%E9.wav" bpm="0.0" key="..." keyIndex="0"/>
//
// A path that is not plain text is stored as a file URI of its bytes
// (platform/PathBytes.h), so every name reads back as the file it was.
//
// Builds, writes and parses only: nothing here touches a window, so the panel
// reads on a thread of its own. Any thread.
namespace PlaylistFile
{
inline constexpr const char* extension = ".twhpl";
inline constexpr const char* pattern = "*.twhpl";

// Larger files, or elements nested deeper, are refused unread.
inline constexpr XmlLimits limits { 64 * 1024 * 1024, 8 };

std::unique_ptr<juce::XmlElement> build (const juce::Array<PlaylistEntry>& entries);

// The chosen file with the playlist extension: "list.txt" becomes "list.twhpl",
// "list" gains it, "list.TWHPL" stays.
juce::File withPlaylistExtension (const juce::File& chosen);

// Writes beside the target, then replaces it: on failure the file that was
// there stays as it was, and the result says why (FileReplace.h).
Replaced write (const juce::File& target, const juce::Array<PlaylistEntry>& entries);

struct ReadResult
{
    bool loaded = false;                  // false: the current list is to stay
    juce::String reason;                  // why not, when not loaded
    juce::Array<PlaylistEntry> entries;   // in file order, each path once
    // playlistPathKey of each entry's path -> its index, made with the list on the
    // reading thread so the panel need not make it on the message thread.
    std::unordered_map<juce::String, int> pathIndex;
    // What of the entries is to be measured (playlistMeasurementsWanted), made there too.
    std::vector<PlaylistMeasurementWant> wanted;
    // Its totals (playlistTotalsOf), made there too. The file stores neither
    // lengths nor played marks, so a read list's are zero, but they are counted
    // from the entries all the same. Nor does it store deck marks: no entry
    // carries one, and the panel marks only the decks' own tracks.
    PlaylistTotals totals;
    int skipped = 0;             // tracks left out: relative, malformed, repeated
    juce::StringArray missing;   // paths of the entries whose files are not there
};

// The file's tracks by absolute path, each path once, in file order. A file
// that is not a playlist, or one the guarded reader refuses, is not loaded.
// Entries hold their path, name, tempo and key (a tempo not in 1..999 reads 0:
// to be analysed again); their lengths, and tempo and key of those without a
// tempo, show "..." until measured. A track whose file is not there (or is no
// regular file) stays in its place, missing (PlaylistEntry::missing).
ReadResult read (const juce::File& file);
ReadResult readDocument (const juce::XmlElement& root);

// A stored tempo as the list takes it: finite and within 1..999, else 0.
float sanitisedBpm (double bpm);
}   // namespace PlaylistFile
