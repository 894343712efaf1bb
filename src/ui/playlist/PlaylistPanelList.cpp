// The list: rows and entries through the search filter, sorting, moving,
// removing, look-ups by path and the completion of a deck load.

#include "ui/playlist/PlaylistPanel.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{
// Most names are plain ASCII: those letters are raised here, the rest by the library.
juce::juce_wchar upperCase (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    return juce::CharacterFunctions::toUpperCase (c);
}

// Names compared with each character in upper case, by code point, without
// building a string per comparison.
int compareUpperCase (const juce::String& a, const juce::String& b) noexcept
{
    auto p = a.getCharPointer(), q = b.getCharPointer();
    for (;;)
    {
        const auto c = upperCase (p.getAndAdvance());
        const auto d = upperCase (q.getAndAdvance());
        if (c != d)
            return c < d ? -1 : 1;
        if (c == 0)
            return 0;
    }
}

// -1, 0 or 1 by the column's key; any other column keeps the order.
int compareBy (int columnId, const PlaylistEntry& a, const PlaylistEntry& b) noexcept
{
    const auto order = [] (auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (columnId)
    {
        case PlaylistColumn::name:     return compareUpperCase (a.displayName, b.displayName);
        case PlaylistColumn::bpm:      return order (a.bpm, b.bpm);
        case PlaylistColumn::key:      return order (a.keyIndex, b.keyIndex);
        case PlaylistColumn::duration: return order (a.seconds, b.seconds);
        default:                       return 0;
    }
}
} // namespace

int PlaylistPanel::getNumRows()
{
    return filterActive ? filteredRows.size() : entries.size();
}

int PlaylistPanel::entryIndexForRow (int row) const
{
    if (filterActive)
        return juce::isPositiveAndBelow (row, filteredRows.size()) ? filteredRows.getUnchecked (row) : -1;
    return juce::isPositiveAndBelow (row, entries.size()) ? row : -1;
}

int PlaylistPanel::rowForEntry (int entryIndex) const
{
    if (! juce::isPositiveAndBelow (entryIndex, entries.size()))
        return -1;
    return filterActive ? filteredRows.indexOf (entryIndex) : entryIndex;
}

int PlaylistPanel::entryIndexForPath (const juce::String& path) const
{
    if (pathIndexStale)
    {
        pathIndex.clear();
        pathIndex.reserve (static_cast<size_t> (entries.size()));
        for (int i = entries.size(); --i >= 0;)   // the first of equal keys wins
            pathIndex[playlistPathKey (entries.getReference (i).path)] = i;
        pathIndexStale = false;
    }
    const auto found = pathIndex.find (playlistPathKey (path));
    return found != pathIndex.end() ? found->second : -1;
}

float PlaylistPanel::getBpmForPath (const juce::String& path) const
{
    return entries[entryIndexForPath (path)].bpm;
}

void PlaylistPanel::setPlayed (int index)
{
    if (! juce::isPositiveAndBelow (index, entries.size()))
        return;
    entries.getReference (index).played = true;
    table.repaint();
    repaint();   // the summary counts the played entries
}

int PlaylistPanel::selectedEntryIndex() const
{
    const auto row = table.getSelectedRow (0);
    return row < 0 ? -1 : entryIndexForRow (row);
}

// Every change of the entries: the index, the marks and the filter follow.
void PlaylistPanel::listChanged()
{
    pathIndexStale = true;
    marksStale = true;
    if (filterActive)
        applySearchFilter();
    table.updateContent();
}

void PlaylistPanel::sortOrderChanged (int columnId, bool isForwards)
{
    if (entries.size() < 2)
        return;
    std::vector<int> order (static_cast<size_t> (entries.size()));
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [this, columnId, isForwards] (int a, int b) {
        const auto c = compareBy (columnId, entries.getReference (a), entries.getReference (b));
        return isForwards ? c < 0 : c > 0;
    });
    reorder (order);
    listChanged();
    repaint();
}

// The entries in the given order of their old indices; the current entry
// keeps its place in the new order.
void PlaylistPanel::reorder (const std::vector<int>& order)
{
    juce::Array<PlaylistEntry> sorted;
    sorted.ensureStorageAllocated (entries.size());
    auto newCurrent = -1;
    for (const auto i : order)
    {
        if (i == currentIndex)
            newCurrent = sorted.size();
        sorted.add (std::move (entries.getReference (i)));
    }
    entries.swapWith (sorted);
    currentIndex = newCurrent;
}

void PlaylistPanel::applySearchFilter()
{
    searchText = searchBox.getText().trim();
    filterActive = searchText.isNotEmpty();
    filteredRows.clearQuick();
    if (filterActive)
    {
        const auto needle = searchText.toLowerCase();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.getReference (i).searchName.contains (needle))
                filteredRows.add (i);
    }
    table.updateContent();
    table.repaint();
}

void PlaylistPanel::moveSelected (int delta)
{
    const auto selected = table.getSelectedRows();
    if (filterActive || (delta != -1 && delta != 1) || selected.isEmpty())
        return;
    std::vector<int> rows;
    for (int i = 0; i < selected.size(); ++i)
        rows.push_back (selected[i]);   // ascending
    if (delta > 0 ? rows.back() >= entries.size() - 1 : rows.front() <= 0)
        return;

    if (delta > 0)
        std::reverse (rows.begin(), rows.end());
    juce::SparseSet<int> moved;
    for (const auto r : rows)
    {
        entries.swap (r, r + delta);
        if (currentIndex == r || currentIndex == r + delta)
            currentIndex = currentIndex == r ? r + delta : r;
        moved.addRange ({ r + delta, r + delta + 1 });
    }
    listChanged();
    table.setSelectedRows (moved, juce::dontSendNotification);
    repaint();
}

void PlaylistPanel::removeSelected()
{
    const auto selected = table.getSelectedRows();
    if (selected.isEmpty())
        return;
    std::vector<bool> removing (static_cast<size_t> (entries.size()), false);
    for (int i = 0; i < selected.size(); ++i)
        if (const auto e = entryIndexForRow (selected[i]); e >= 0)
            removing[static_cast<size_t> (e)] = true;

    // One pass keeps the rest in order; the current entry follows or goes.
    juce::Array<PlaylistEntry> kept;
    auto newCurrent = -1;
    for (int i = 0; i < entries.size(); ++i)
    {
        if (removing[static_cast<size_t> (i)])
        {
            forgetMeasurement (entries.getReference (i).path);
            continue;
        }
        if (i == currentIndex)
            newCurrent = kept.size();
        kept.add (std::move (entries.getReference (i)));
    }
    entries.swapWith (kept);
    currentIndex = newCurrent;
    table.deselectAllRows();
    listChanged();
    updateDeckStatus();
    updateSummary();
    repaint();
}

void PlaylistPanel::moveSelection (int delta)
{
    const auto rows = getNumRows();
    if (rows <= 0)
        return;
    const auto first = table.getSelectedRow (0);
    // 64-bit: a page target may step by any amount.
    const auto target = first < 0 ? 0 : juce::jlimit<juce::int64> (0, rows - 1, (juce::int64) first + delta);
    table.selectRow (static_cast<int> (target));
}

void PlaylistPanel::dropSelectedToDeck1()
{
    const auto e = selectedEntryIndex();
    if (e >= 0 && onDropToDeck1)
        onDropToDeck1 (juce::File (entries.getReference (e).path));
}

void PlaylistPanel::clearPlaylist()
{
    forgetAllMeasurements();
    // A long list and its index take longer than a frame to free: the worker's thread does it.
    letGoOnWorker (std::exchange (entries, {}));
    letGoOnWorker (std::exchange (pathIndex, {}));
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
    entry.loaded = entry.played = true;
    currentIndex = index;
    currentDeck = deck;
    marksStale = true;
    table.repaint();
    updateDeckStatus();
    if (onTrackLoaded)
        onTrackLoaded (juce::File (path), deck);
    if (onBpmChanged && entries.getReference (index).bpm > 0.0f)
        onBpmChanged (entries.getReference (index).bpm);
    if (play)
        startDeck (deck);
}

void PlaylistPanel::startDeck (int deck)
{
    playOrStop (deck, true);
}
