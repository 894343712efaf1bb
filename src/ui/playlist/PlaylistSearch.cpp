#include "ui/playlist/PlaylistSearch.h"

#include <algorithm>
#include <string_view>

namespace
{
// The bytes of a string's UTF-8 text, without copying it.
std::string_view utf8Of (const juce::String& s) noexcept
{
    return s.toRawUTF8();
}
}   // namespace

void PlaylistSearch::start (const juce::String& text)
{
    const auto searchText = text.trim();
    active = searchText.isNotEmpty();
    filteredRows.clearQuick();
    searchedEntries = 0;
    loweredSearch = searchText.toLowerCase();
}

void PlaylistSearch::readNextPart (const juce::Array<PlaylistEntry>& entries)
{
    // Equal UTF-8 bytes are equal characters: a byte search finds what a
    // character search would, without decoding.
    const auto needle = utf8Of (loweredSearch);
    const auto end = std::min (entries.size(), searchedEntries + entriesPerTurn);
    for (auto i = searchedEntries; i < end; ++i)
        if (utf8Of (entries.getReference (i).searchName).find (needle) != std::string_view::npos)
            filteredRows.add (i);
    searchedEntries = end;
}

int PlaylistSearch::entryIndexForRow (int row, int numEntries) const noexcept
{
    if (active)
        return juce::isPositiveAndBelow (row, filteredRows.size()) ? filteredRows.getUnchecked (row) : -1;
    return juce::isPositiveAndBelow (row, numEntries) ? row : -1;
}

int PlaylistSearch::rowForEntry (int entryIndex, int numEntries) const noexcept
{
    if (! juce::isPositiveAndBelow (entryIndex, numEntries))
        return -1;
    return active ? filteredRows.indexOf (entryIndex) : entryIndex;
}
