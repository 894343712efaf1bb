// The keys of a sort by a column, and the order they give.

#include "ui/playlist/PlaylistSortKeys.h"

#include "ui/playlist/PlaylistRowPainter.h"

#include <algorithm>
#include <numeric>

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

// The number a column sorts by; tempo, key and length are all exact as doubles.
double numberOf (int columnId, const PlaylistEntry& e) noexcept
{
    switch (columnId)
    {
        case PlaylistColumn::bpm: return e.bpm;
        case PlaylistColumn::key: return e.keyIndex;
        case PlaylistColumn::duration: return e.seconds;
        default: return 0.0;
    }
}
}   // namespace

bool PlaylistSortKeys::sorts (int columnId) noexcept
{
    return columnId == PlaylistColumn::name || columnId == PlaylistColumn::bpm || columnId == PlaylistColumn::key
           || columnId == PlaylistColumn::duration;
}

PlaylistSortKeys PlaylistSortKeys::of (const juce::Array<PlaylistEntry>& entries, int columnId)
{
    PlaylistSortKeys keys;
    keys.columnId = columnId;
    const auto count = static_cast<size_t> (entries.size());
    if (columnId == PlaylistColumn::name)
    {
        // Copies share the text (a count goes up): the worker reads it while the list may change here.
        keys.names.reserve (count);
        for (const auto& e : entries)
            keys.names.push_back (e.displayName);
        return keys;
    }
    keys.numbers.reserve (count);
    for (const auto& e : entries)
        keys.numbers.push_back (numberOf (columnId, e));
    return keys;
}

std::vector<int> PlaylistSortKeys::order (bool forwards) const
{
    const auto byName = columnId == PlaylistColumn::name;
    std::vector<int> result (byName ? names.size() : numbers.size());
    std::iota (result.begin(), result.end(), 0);
    std::stable_sort (result.begin(), result.end(), [this, byName, forwards] (int a, int b) {
        const auto ia = static_cast<size_t> (a), ib = static_cast<size_t> (b);
        if (byName)
        {
            const auto c = compareUpperCase (names[ia], names[ib]);
            return forwards ? c < 0 : c > 0;
        }
        return forwards ? numbers[ia] < numbers[ib] : numbers[ib] < numbers[ia];
    });
    return result;
}
