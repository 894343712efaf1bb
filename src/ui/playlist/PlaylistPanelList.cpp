// The list: rows and entries through the search filter, moving,
// removing, look-ups by path and the completion of a deck load.

#include "ui/playlist/PlaylistPanel.h"
#include "platform/PathBytes.h"

#include <algorithm>
#include <utility>

int PlaylistPanel::getNumRows()
{
    return search.numRows (entries.size());
}

int PlaylistPanel::entryIndexForRow (int row) const
{
    return search.entryIndexForRow (row, entries.size());
}

int PlaylistPanel::rowForEntry (int entryIndex) const
{
    return search.rowForEntry (entryIndex, entries.size());
}

float PlaylistPanel::getBpmForPath (const juce::String& path) const
{
    return entries[entryIndexForPath (path)].bpm;
}

void PlaylistPanel::setPlayed (int index)
{
    if (! juce::isPositiveAndBelow (index, entries.size()))
        return;
    markPlayed (entries.getReference (index));
    table.repaint();
}

int PlaylistPanel::selectedEntryIndex() const
{
    const auto row = table.getSelectedRow (0);
    return row < 0 ? -1 : entryIndexForRow (row);
}

// Every change of the entries: the index, the marks and the filter follow.
void PlaylistPanel::listChanged (PathIndex index)
{
    ++listVersion;
    if (index == PathIndex::remade)
        pathIndexChanged();
    deckMarks.markStale();
    if (search.isActive())
        applySearchFilter();
    table.updateContent();
    holdAnswersWhileIndexIsMade();
}

void PlaylistPanel::applySearchFilter()
{
    search.start (searchBox.getText());
    if (search.isActive())
        searchNextPart();
    table.updateContent();
    table.repaint();
}

// Reading a hundred thousand names takes more than a frame (each lies in a
// block of its own): a long list is searched a part a turn, its rows showing
// as they are found. Every change of the list starts the search again.
void PlaylistPanel::searchNextPart()
{
    search.readNextPart (entries);
    if (isSearching())
        searchTurns.post();   // an unfinished search goes on, a restarted one from its start
}

void PlaylistPanel::moveSelected (int delta)
{
    const auto selected = table.getSelectedRows();
    if (search.isActive() || (delta != -1 && delta != 1) || selected.isEmpty())
        return;
    std::vector<int> rows;
    for (int i = 0; i < selected.size(); ++i)
        rows.push_back (selected[i]);   // ascending
    if (delta > 0 ? rows.back() >= entries.size() - 1 : rows.front() <= 0)
        return;

    if (delta > 0)
        std::reverse (rows.begin(), rows.end());
    // A whole index follows the few entries that move; a long list's would take long to remake.
    const auto indexKept = ! pathIndex.isStale();
    juce::SparseSet<int> moved;
    for (const auto r : rows)
    {
        entries.swap (r, r + delta);
        if (indexKept)
            pathIndex.swapped (entries, std::min (r, r + delta));
        if (currentIndex == r || currentIndex == r + delta)
            currentIndex = currentIndex == r ? r + delta : r;
        moved.addRange ({ r + delta, r + delta + 1 });
    }
    listChanged (indexKept ? PathIndex::kept : PathIndex::remade);
    table.setSelectedRows (moved, juce::dontSendNotification);
    repaint();
}

void PlaylistPanel::removeSelected()
{
    const auto selected = table.getSelectedRows();
    if (selected.isEmpty())
        return;
    std::vector<bool> removing (static_cast<size_t> (entries.size()), false);
    auto removedCount = 0;
    for (int r = 0; r < selected.getNumRanges(); ++r)
        for (auto row = selected.getRange (r).getStart(); row < selected.getRange (r).getEnd(); ++row)
            if (const auto e = entryIndexForRow (row); e >= 0 && ! removing[static_cast<size_t> (e)])
            {
                removing[static_cast<size_t> (e)] = true;
                ++removedCount;
            }
    if (removedCount == 0)
        return;
    table.deselectAllRows();
    if (removedCount == entries.size())
        return clearPlaylist();   // the same end, with the whole list let go of at once

    // Only what is still to be measured is called off, one entry at a time.
    const auto measuring = analyser.isBusy() || ! awaitingAnalysis.empty();
    // One pass keeps the rest in order; the current entry follows or goes.
    juce::Array<PlaylistEntry> kept;
    kept.ensureStorageAllocated (entries.size() - removedCount);
    auto newCurrent = -1;
    for (int i = 0; i < entries.size(); ++i)
    {
        if (removing[static_cast<size_t> (i)])
        {
            if (measuring)
                forgetMeasurement (entries.getReference (i).path);
            continue;
        }
        if (i == currentIndex)
            newCurrent = kept.size();
        kept.add (std::move (entries.getReference (i)));
    }
    entries.swapWith (kept);
    currentIndex = newCurrent;
    // The removed entries go with the old list, freed off this thread when it is long.
    letGoOnWorker (std::move (kept));
    listChanged();
    updateDeckStatus();
    updateSummary();
    repaint();
}

void PlaylistPanel::dropSelectedToDeck1()
{
    const auto e = selectedEntryIndex();
    if (isPlayable (e) && onDropToDeck1)
        onDropToDeck1 (fileAtPath (entries.getReference (e).path));
}

void PlaylistPanel::clearPlaylist()
{
    forgetSort();
    forgetAllMeasurements();
    // A long list and its index take longer than a frame to free: the worker's thread does it.
    letGoOnWorker (std::exchange (entries, {}));
    letGoOnWorker (pathIndex.adopt ({}));
    currentIndex = -1;
    listChanged();
    updateDeckStatus();
    updateSummary();
    repaint();
}

std::function<void (bool)> PlaylistPanel::entryLoadCompletion (const juce::String& path, int deck, bool play)
{
    return [safe = juce::Component::SafePointer<PlaylistPanel> (this), path, deck, play] (bool success) {
        if (success && safe != nullptr)
            safe->onEntryLoaded (path, deck, play);
    };
}

void PlaylistPanel::onEntryLoaded (const juce::String& path, int deck, bool play)
{
    const auto index = entryIndexForPath (path);
    if (index < 0)
        return;
    for (auto& e : entries)
        e.loaded = e.playing = false;
    auto& entry = entries.getReference (index);
    entry.loaded = true;
    markPlayed (entry);
    currentIndex = index;
    currentDeck = deck;
    deckMarks.markStale();
    table.repaint();
    updateDeckStatus();
    if (onTrackLoaded)
        onTrackLoaded (fileAtPath (path), deck);
    if (onBpmChanged && entries.getReference (index).bpm > 0.0f)
        onBpmChanged (entries.getReference (index).bpm);
    if (play)
        startDeck (deck);
}

void PlaylistPanel::startDeck (int deck)
{
    playOrStop (deck, true);
}
