#pragma once

#include "ui/playlist/PlaylistEntry.h"

#include <juce_core/juce_core.h>

// The search of the list: the entries whose name holds a text (letter case
// ignored), in list order. A hundred thousand names take longer than a frame
// to read, so the list is read a part at a time (entriesPerTurn), the matches
// found so far standing as the rows; the list is lent to each part. Without a
// text every entry is a row.
// Message thread only.
class PlaylistSearch
{
public:
    static constexpr int entriesPerTurn = 20000;

    // A search for this text (trimmed) from the list's start; none when empty.
    void start (const juce::String& text);
    // Reads the next part of the list, adding its matches.
    void readNextPart (const juce::Array<PlaylistEntry>& entries);

    bool isActive() const noexcept { return active; }
    // Parts of the search still to come.
    bool isUnfinished (int numEntries) const noexcept { return active && searchedEntries < numEntries; }
    const juce::Array<int>& matches() const noexcept { return filteredRows; }

    // Rows over a list of numEntries; out of range: -1.
    int numRows (int numEntries) const noexcept { return active ? filteredRows.size() : numEntries; }
    int entryIndexForRow (int row, int numEntries) const noexcept;
    int rowForEntry (int entryIndex, int numEntries) const noexcept;

private:
    juce::Array<int> filteredRows;   // entry indices of the matches, in list order
    bool active = false;
    juce::String loweredSearch;
    int searchedEntries = 0;   // entries the current search has read
};
