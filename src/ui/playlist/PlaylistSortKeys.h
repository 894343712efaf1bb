#pragma once

#include "ui/playlist/PlaylistEntry.h"

#include <juce_core/juce_core.h>

#include <vector>

// What a sort of the list by a column compares, copied from the entries so a
// worker's thread can sort while the list changes. Columns are the ids of
// PlaylistRowPainter; only the name, tempo, key and length sort.
// of(): the thread that owns the entries. order(): any thread, on its own copy.
struct PlaylistSortKeys
{
    int columnId = 0;
    std::vector<juce::String> names;   // the name column
    std::vector<double> numbers;       // tempo, key or length

    static bool sorts (int columnId) noexcept;
    static PlaylistSortKeys of (const juce::Array<PlaylistEntry>& entries, int columnId);
    // Old indices in their new order; equal keys keep their order either way.
    std::vector<int> order (bool forwards) const;
};
