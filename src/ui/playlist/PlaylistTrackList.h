#pragma once

#include "engine/TrackAnalyser.h"
#include "platform/FileWorker.h"
#include "ui/playlist/PlaylistEntry.h"
#include "ui/playlist/PlaylistLetGo.h"
#include "ui/playlist/PlaylistPathIndex.h"

#include <functional>
#include <unordered_map>
#include <vector>

// The playlist's entries in their running order, with what follows the order:
// the entry loaded to a deck last, the index that finds an entry by path, and
// the totals (length and entries played). It sorts, moves, removes and replaces
// entries; a long list (PlaylistLetGo::longListEntries) is sorted, indexed and
// let go of on the file worker's thread, so no change of a hundred thousand
// entries takes a frame. Indices out of range read the default and change
// nothing.
//
// Message thread only; the worker is borrowed and outlives this. Results of the
// worker do nothing once this is gone.
class PlaylistTrackList
{
public:
    PlaylistTrackList (FileWorker& fileWorker, PlaylistLetGo& letGoOnWorker);

    const juce::Array<PlaylistEntry>& all() const noexcept { return entries; }
    int size() const noexcept { return entries.size(); }
    bool isEmpty() const noexcept { return entries.isEmpty(); }
    bool isLong() const noexcept { return entries.size() > PlaylistLetGo::longListEntries; }
    // An entry in range, to change what it shows (not its path).
    PlaylistEntry& at (int index) { return entries.getReference (index); }
    // The entries for the deck marks to write their marks into (not their order or paths).
    juce::Array<PlaylistEntry>& entriesToMark() noexcept { return entries; }
    // -1 when not listed.
    int entryIndexForPath (const juce::String& path) const { return pathIndex.find (entries, path, isLong()); }

    int currentIndex = -1;   // entry loaded to a deck last; -1 none
    int currentDeck = -1;    // and its deck

    //==========================================================================
    // A measurement of the entry with this path written into it (a length
    // into the totals too); gives its index, -1 when none has the path.
    int placeMeasurement (const juce::String& path, const TrackAnalyser::Result& result);

    //==========================================================================
    // Changes of the entries. Each ends in changed(), which tells onChanged:
    // the owner's rows follow it. kept: the change kept the path index in step;
    // remade: it is made afresh.
    enum class PathIndex
    {
        remade,
        kept
    };
    void changed (PathIndex index);
    std::function<void()> onChanged;
    // Counts the changes, so a worker's result sees whether its snapshot still holds.
    int version() const noexcept { return listVersion; }
    // A long list's index is on its way: answers found by path should wait for it.
    bool indexPending() const noexcept { return pathIndex.isStale() && isLong(); }
    // A long list's index made on the worker was adopted.
    std::function<void()> onIndexMade;

    enum class MissingFiles
    {
        leaveOut,
        keep
    };
    // Regular audio files by absolute path not yet listed, appended in the order
    // given; those not there only when `missing` keeps them, the others showing
    // `pendingText` until measured. Gives the entries added (changed() when any).
    juce::Array<PlaylistEntry> append (const juce::StringArray& paths, MissingFiles missing,
                                       const juce::String& pendingText);
    // Paths by name, letter case ignored (A.wav, b.wav, z.wav); names equal
    // but for it in code-point order.
    static juce::StringArray sortedByName (juce::StringArray paths);
    // The whole list in place of the current one; `index` (path key -> entry
    // index) is taken as it is; without one it is made at the first look-up.
    void replace (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index);
    // Each of these (ascending, distinct) rows of the whole list a place up
    // (delta -1) or down (1), the current entry with it.
    void moveRows (std::vector<int> rows, int delta);
    // One entry to another place; the current entry is found again by path.
    void moveEntry (int source, int landing);
    // The entries flagged, `forget` told of each; the rest keep their order.
    void remove (const std::vector<bool>& removing, int count, const std::function<void (const juce::String&)>& forget);
    void clear();

    //==========================================================================
    // Sorting by a column (ids of PlaylistRowPainter); the current entry stays
    // current. A long list is sorted on the worker's thread and takes its new
    // order in a later turn: a newer sort makes an older one unheard, a change
    // of the list meanwhile sorts the changed list, and a list replaced or
    // cleared meanwhile stays as it is.
    void sort (int columnId, bool forwards);
    // Every order a sort on its way would give is dropped.
    void forgetSort() noexcept { ++sortRequest; }
    // The entries took their sorted order.
    std::function<void()> onSorted;

    //==========================================================================
    // Steps through the running order: the entry after i, wrapping to 0, passing
    // over missing entries, -1 when none is left to play; the nearest entry
    // before i that is not missing, i itself when there is none, -1 when that is
    // missing too.
    int nextEntryIndex (int i) const noexcept;
    int previousEntryIndex (int i) const noexcept;

    //==========================================================================
    // Totals. They follow each answer and each mark instead of a pass over the
    // list: a hundred thousand entries take longer to read than a frame.
    double totalSeconds = 0.0;   // of the entries whose length is known
    int playedCount = 0;         // entries played in this set
    bool totalsStale = false;    // changed since the owner showed them
    void recount();
    void setTotals (PlaylistTotals totals);
    void lengthChanged (double oldSeconds, double newSeconds);
    // True when the entry was not played before.
    bool markPlayed (PlaylistEntry& entry);

private:
    FileWorker& worker;
    PlaylistLetGo& letGo;
    juce::Array<PlaylistEntry> entries;
    PlaylistPathIndex pathIndex;
    int listVersion = 0;
    int sortRequest = 0;   // names the latest sort asked for; an older result is dropped

    void remakeIndex();
    void reorder (const std::vector<int>& order, juce::Array<PlaylistEntry> room);

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaylistTrackList)
    JUCE_DECLARE_NON_COPYABLE (PlaylistTrackList)
};
