// The entries and their order: appending, replacing, moving, removing and
// sorting, the path index that follows them, and the totals.

#include "ui/playlist/PlaylistTrackList.h"

#include "platform/RegularFile.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/playlist/PlaylistTexts.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <utility>

PlaylistTrackList::PlaylistTrackList (FileWorker& fileWorker, PlaylistLetGo& letGoOnWorker)
    : worker (fileWorker), letGo (letGoOnWorker)
{
}

int PlaylistTrackList::placeMeasurement (const juce::String& path, const TrackAnalyser::Result& result)
{
    static const juce::String unknown ("--"), unknownLength ("--:--");
    const auto index = entryIndexForPath (path);
    if (index < 0)
        return -1;
    auto& e = entries.getReference (index);
    if (! result.readerOpened)
    {
        e.durationText = unknownLength;   // not audio this program reads
        e.bpmText = e.keyText = unknown;
        lengthChanged (std::exchange (e.seconds, 0.0), 0.0);
    }
    else if (result.stage == TrackAnalyser::Result::Stage::length)
    {
        lengthChanged (std::exchange (e.seconds, result.lengthSeconds), result.lengthSeconds);
        e.durationText = PlaylistTexts::formatDuration (result.lengthSeconds);
    }
    else
    {
        result.writeInto (e);
    }
    return index;
}

void PlaylistTrackList::changed (PathIndex index)
{
    ++listVersion;
    if (index == PathIndex::remade)
        remakeIndex();
    if (onChanged)
        onChanged();
}

// A short list's index is made at the first look-up after a change; a long
// list's takes longer than a frame to make (and to free), so it is made on the
// file worker's thread from a copy of the paths, and until it is back a
// look-up reads the list itself.
void PlaylistTrackList::remakeIndex()
{
    pathIndex.markStale();
    if (! isLong())
        return;

    // Copies share the text: a count goes up per path, nothing is built here.
    auto paths = std::make_shared<std::vector<juce::String>>();
    paths->reserve (static_cast<size_t> (entries.size()));
    for (const auto& e : entries)
        paths->push_back (e.path);
    auto made = std::make_shared<std::unordered_map<juce::String, int>>();
    // One name: a newer list's index replaces one not yet begun.
    worker.run (
        "path index",
        [paths, made] {
            *made = PlaylistPathIndex::of (*paths);
            *paths = {};   // let go of here
            return true;
        },
        [weak = juce::WeakReference<PlaylistTrackList> (this), made, version = listVersion] (bool) {
            auto* self = weak.get();
            if (self == nullptr)
                return;
            if (self->listVersion != version || ! self->pathIndex.isStale())
                return self->letGo (std::move (*made));   // the list changed again: a newer one is coming
            self->letGo (self->pathIndex.adopt (std::move (*made)));
            if (self->onIndexMade)
                self->onIndexMade();
        });
}

juce::Array<PlaylistEntry> PlaylistTrackList::append (const juce::StringArray& paths, MissingFiles missing,
                                                      const juce::String& pendingText)
{
    // A whole index grows with the batch. While a long list's is being made
    // afresh, one pass over the list finds which of these it holds.
    const auto indexKept = ! pathIndex.isStale() || ! isLong();
    if (indexKept)
        entryIndexForPath ({});   // a short list's index is made now
    auto seen = indexKept ? std::unordered_set<juce::String>() : PlaylistPathIndex::listedAmong (entries, paths);
    juce::Array<PlaylistEntry> added;
    for (const auto& path : paths)
    {
        // Cheapest first; the file system is asked last, and nothing is opened.
        if (! isAcceptedDropFile (path) || ! isAbsoluteFilePath (path))
            continue;
        const auto key = playlistPathKey (path);
        if (indexKept ? pathIndex.contains (key) : ! seen.insert (key).second)
            continue;
        const auto there = isRegularFile (path);
        if (! there && missing == MissingFiles::leaveOut)
            continue;
        auto entry = there ? PlaylistEntry::forPath (path) : PlaylistEntry::missingFile (path);
        if (there)
            entry.durationText = entry.bpmText = entry.keyText = pendingText;
        entries.add (entry);
        if (indexKept)
            pathIndex.add (key, entries.size() - 1);   // later paths of this batch see it
        added.add (std::move (entry));
    }
    if (! added.isEmpty())
        changed (indexKept ? PathIndex::kept : PathIndex::remade);
    return added;
}

juce::StringArray PlaylistTrackList::sortedByName (juce::StringArray paths)
{
    std::sort (paths.begin(), paths.end(), [] (const juce::String& a, const juce::String& b) {
        const auto c = a.compareIgnoreCase (b);
        return c != 0 ? c < 0 : a.compare (b) < 0;
    });
    return paths;
}

void PlaylistTrackList::replace (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index)
{
    entries.swapWith (newEntries);
    currentIndex = -1;
    // The old index goes with the old list; without a new one, one is made afresh.
    const auto indexGiven = ! index.empty() || entries.isEmpty();
    index = pathIndex.adopt (std::move (index));
    if (! indexGiven)
        pathIndex.markStale();
    changed (indexGiven ? PathIndex::kept : PathIndex::remade);
    // Freeing a long list takes longer than a frame: the worker's thread lets go of it.
    letGo (std::move (newEntries));
    letGo (std::move (index));
}

void PlaylistTrackList::moveRows (std::vector<int> rows, int delta)
{
    if (delta > 0)
        std::reverse (rows.begin(), rows.end());
    // A whole index follows the few entries that move; a long list's would take long to remake.
    const auto indexKept = ! pathIndex.isStale();
    for (const auto r : rows)
    {
        entries.swap (r, r + delta);
        if (indexKept)
            pathIndex.swapped (entries, std::min (r, r + delta));
        if (currentIndex == r || currentIndex == r + delta)
            currentIndex = currentIndex == r ? r + delta : r;
    }
    changed (indexKept ? PathIndex::kept : PathIndex::remade);
}

void PlaylistTrackList::moveEntry (int source, int landing)
{
    const auto currentPath = entries[currentIndex].path;
    entries.move (source, landing);
    changed (PathIndex::remade);
    currentIndex = currentPath.isEmpty() ? -1 : entryIndexForPath (currentPath);
}

void PlaylistTrackList::remove (const std::vector<bool>& removing, int count,
                                const std::function<void (const juce::String&)>& forget)
{
    // One pass keeps the rest in order; the current entry follows or goes.
    juce::Array<PlaylistEntry> kept;
    kept.ensureStorageAllocated (entries.size() - count);
    auto newCurrent = -1;
    for (int i = 0; i < entries.size(); ++i)
    {
        if (removing[static_cast<size_t> (i)])
        {
            if (forget)
                forget (entries.getReference (i).path);
            continue;
        }
        if (i == currentIndex)
            newCurrent = kept.size();
        kept.add (std::move (entries.getReference (i)));
    }
    entries.swapWith (kept);
    currentIndex = newCurrent;
    // The removed entries go with the old list, freed off this thread when it is long.
    letGo (std::move (kept));
    changed (PathIndex::remade);
}

void PlaylistTrackList::clear()
{
    // A long list and its index take longer than a frame to free: the worker's thread does it.
    letGo (std::exchange (entries, {}));
    letGo (pathIndex.adopt ({}));
    currentIndex = -1;
    changed (PathIndex::remade);
}

int PlaylistTrackList::nextEntryIndex (int i) const noexcept
{
    const auto count = entries.size();
    const auto from = i < 0 || i >= count - 1 ? 0 : i + 1;
    for (int step = 0; step < count; ++step)
        if (const auto index = (from + step) % count; ! entries.getReference (index).missing)
            return index;
    return -1;
}

int PlaylistTrackList::previousEntryIndex (int i) const noexcept
{
    for (auto index = std::min (i, entries.size()) - 1; index >= 0; --index)
        if (! entries.getReference (index).missing)
            return index;
    // Nothing before it: the first entry stays the first, as at the top of the list.
    return juce::isPositiveAndBelow (i, entries.size()) && ! entries.getReference (i).missing ? i : -1;
}

void PlaylistTrackList::recount()
{
    setTotals (playlistTotalsOf (entries));
}

void PlaylistTrackList::setTotals (PlaylistTotals totals)
{
    totalSeconds = totals.seconds;
    playedCount = totals.played;
    totalsStale = false;
}

void PlaylistTrackList::lengthChanged (double oldSeconds, double newSeconds)
{
    const auto change = playlistCountedSeconds (newSeconds) - playlistCountedSeconds (oldSeconds);
    if (change == 0.0)
        return;
    totalSeconds += change;
    // Rounding left over from many additions and removals must not show as a length.
    if (totalSeconds < 0.5e-3)
        totalSeconds = 0.0;
    totalsStale = true;
}

bool PlaylistTrackList::markPlayed (PlaylistEntry& entry)
{
    if (std::exchange (entry.played, true))
        return false;
    ++playedCount;
    return true;
}
