#pragma once

#include "platform/PathBytes.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <vector>

// One playlist row: a track's file, the texts its columns show, its tempo, key
// and length, and where the decks stand with it. A plain value, copied freely;
// the default entry (empty texts, zero numbers, no deck) is what an index out
// of range reads. Message thread only, as the playlist that holds it.
struct PlaylistEntry
{
    juce::String path;           // full path: the identity of an entry (see playlistPathKey)
    juce::String displayName;    // file name without extension
    juce::String durationText;   // "m:ss"; "--:--" when the file could not be read
    juce::String bpmText;        // whole tempo; "..." pending, "--" unknown
    juce::String keyText;        // "C" .. "B", minor with "m"; "..." pending, "--" unknown
    float bpm = 0.0f;            // 0 = unknown
    double seconds = 0.0;        // length; 0 = unknown
    int keyIndex = 0;            // 0..11 major C..B, 12..23 minor; 0 when unknown
    bool loaded = false;         // on deck 1 or deck 2 now
    bool playing = false;        // and that deck plays
    bool played = false;         // loaded to a deck at least once; kept in sessions
    int deck = -1;               // 0 deck 1, 1 deck 2, -1 none
    bool paused = false;         // loaded, its deck stopped past 0.25 s
    // Its file was not there when a session or playlist file listed it (moved,
    // or on a drive not plugged in): kept in its place in the running order,
    // shown as missing, passed over by the loads and AUTO, saved as it stands.
    bool missing = false;

    // shownName() in lower case, what the search matches: kept with the entry
    // so a keystroke in the search box builds no strings. forPath() sets it.
    juce::String searchName;

    // A fresh entry for the file: its name (and search name) from the path, no deck.
    static PlaylistEntry forPath (const juce::String& path);
    // The same for a file that is not there: missing, nothing to measure.
    static PlaylistEntry missingFile (const juce::String& path);
    // The name shown: displayName, or the name from the path when that is empty.
    juce::String shownName() const;
};

// A track whose length, or tempo and key too, the analyser is still to measure.
struct PlaylistMeasurementWant
{
    juce::String path;
    bool tempoToo = false;
};

// The entries that show "..." for their length or tempo, in list order: those
// without a tempo want it measured too. A read list's are made with it on the
// reading thread, since going through a hundred thousand entries takes a frame.
std::vector<PlaylistMeasurementWant> playlistMeasurementsWanted (const juce::Array<PlaylistEntry>& entries);

// What the totals of a list count: the length of the entries whose length is
// known, and the entries played.
struct PlaylistTotals
{
    double seconds = 0.0;
    int played = 0;
};

// What a length adds to the total: nothing while unknown.
inline double playlistCountedSeconds (double seconds)
{
    return std::isfinite (seconds) && seconds > 0.0 ? seconds : 0.0;
}

// A list's totals from a pass over it. A read list's are made with it on the
// reading thread, as playlistMeasurementsWanted is.
PlaylistTotals playlistTotalsOf (const juce::Array<PlaylistEntry>& entries);

// The file name without its extension: the text after the last '/' up to its
// last dot, or the whole name when it has no dot past its first character (as
// the framework names files, so "/m/v1.2/track" is "track" and "/m/.wav" is
// ".wav"); bytes of the name that are no text shown as U+FFFD.
juce::String playlistDisplayName (const juce::String& path);

// What two paths are compared by (pathKey, platform/PathBytes.h).
inline juce::String playlistPathKey (const juce::String& path)
{
    return pathKey (path);
}

// The same comparison without building a string; where case counts, equal
// UTF-8 bytes are equal characters, so the bytes are compared, not decoded.
inline bool playlistSamePath (const juce::String& a, const juce::String& b)
{
    return juce::File::areFileNamesCaseSensitive() ? std::strcmp (a.toRawUTF8(), b.toRawUTF8()) == 0
                                                   : a.equalsIgnoreCase (b);
}

inline PlaylistEntry PlaylistEntry::forPath (const juce::String& path)
{
    PlaylistEntry entry;
    entry.path = path;
    entry.displayName = playlistDisplayName (path);
    entry.searchName = entry.shownName().toLowerCase();
    return entry;
}

inline PlaylistEntry PlaylistEntry::missingFile (const juce::String& path)
{
    auto entry = forPath (path);
    entry.missing = true;
    entry.durationText = "--:--";
    entry.bpmText = entry.keyText = "--";
    return entry;
}

inline juce::String PlaylistEntry::shownName() const
{
    return displayName.isNotEmpty() ? displayName : playlistDisplayName (path);
}

inline juce::String playlistDisplayName (const juce::String& path)
{
    return readableFileName (path, true);
}

inline std::vector<PlaylistMeasurementWant> playlistMeasurementsWanted (const juce::Array<PlaylistEntry>& entries)
{
    static const juce::String pending ("...");
    std::vector<PlaylistMeasurementWant> wanted;
    wanted.reserve (static_cast<size_t> (entries.size()));
    for (const auto& e : entries)
        if (e.bpmText == pending || e.durationText == pending)
            wanted.push_back ({ e.path, e.bpmText == pending });
    return wanted;
}

inline PlaylistTotals playlistTotalsOf (const juce::Array<PlaylistEntry>& entries)
{
    PlaylistTotals totals;
    for (const auto& e : entries)
    {
        totals.seconds += playlistCountedSeconds (e.seconds);
        totals.played += e.played ? 1 : 0;
    }
    return totals;
}
