// Sorting the list by a column. A short list sorts at once; a long one has
// only its keys copied on the message thread, is sorted on the file worker's
// thread, and takes its new order in one turn, so a header click on a hundred
// thousand tracks never freezes the window.

#include "ui/playlist/PlaylistPanel.h"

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

bool isSortKey (int columnId) noexcept
{
    return columnId == PlaylistColumn::name || columnId == PlaylistColumn::bpm || columnId == PlaylistColumn::key
           || columnId == PlaylistColumn::duration;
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

PlaylistPanel::SortKeys PlaylistPanel::SortKeys::of (const juce::Array<PlaylistEntry>& entries, int columnId)
{
    SortKeys keys;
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

// Old indices in their new order; equal keys keep their order either way.
std::vector<int> PlaylistPanel::SortKeys::order (bool forwards) const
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

void PlaylistPanel::sortOrderChanged (int columnId, bool isForwards)
{
    ++sortRequest;   // an earlier sort still on its way is superseded
    if (entries.size() < 2 || ! isSortKey (columnId))
        return;   // "#" and Status keep the order
    if (entries.size() <= longListEntries)
        return applyOrder (SortKeys::of (entries, columnId).order (isForwards));

    // The paths come along, so the worker makes the index of the new order too.
    struct Work
    {
        SortKeys keys;
        std::vector<juce::String> paths;
        std::vector<int> order;
        std::unordered_map<juce::String, int> index;
        juce::Array<PlaylistEntry> room;   // empty entries the sorted list moves into
    };
    auto work = std::make_shared<Work>();
    work->keys = SortKeys::of (entries, columnId);
    work->paths.reserve (static_cast<size_t> (entries.size()));
    for (const auto& e : entries)
        work->paths.push_back (e.path);
    const auto forwards = isForwards;
    worker.run (
        "sort",
        [work, forwards] {
            work->order = work->keys.order (forwards);
            work->index = indexOfPaths (work->paths, work->order);
            // Made and touched here: a long list's fresh pages cost the message thread nothing.
            work->room.resize (static_cast<int> (work->order.size()));
            // The copied texts are let go of here, not on the message thread.
            work->keys = {};
            work->paths = {};
            return true;
        },
        [safe = juce::Component::SafePointer<PlaylistPanel> (this), work, request = sortRequest, version = listVersion,
         columnId, forwards] (bool) {
            if (safe == nullptr)
                return;
            if (safe->sortRequest != request || safe->listVersion != version)
            {
                safe->letGoOnWorker (std::move (work->index));
                if (safe->sortRequest == request)
                    safe->sortOrderChanged (columnId, forwards);   // the list changed meanwhile: sort what it is now
                return;
            }
            safe->reorder (work->order, std::move (work->room));
            safe->letGoOnWorker (std::exchange (safe->pathIndex, std::move (work->index)));
            safe->pathIndexStale = false;
            safe->listChanged (PathIndex::kept);
            safe->repaint();
        });
}

void PlaylistPanel::forgetSort()
{
    ++sortRequest;
}

void PlaylistPanel::applyOrder (const std::vector<int>& order)
{
    if (order.size() != static_cast<size_t> (entries.size()))
        return;
    reorder (order, {});
    listChanged();
    repaint();
}

// The entries in the given order of their old indices, moved into `room`
// (made here when it does not fit); the current entry keeps its place in the
// new order. Each entry is read where it lies and written in turn, so the
// reads of a long list overlap instead of waiting for one another.
void PlaylistPanel::reorder (const std::vector<int>& order, juce::Array<PlaylistEntry> room)
{
    const auto count = static_cast<int> (order.size());
    if (room.size() != count)
    {
        room.clearQuick();
        room.resize (count);
    }
    auto newCurrent = -1;
    for (int i = 0; i < count; ++i)
    {
        const auto from = order[static_cast<size_t> (i)];
        if (from == currentIndex)
            newCurrent = i;
        room.getReference (i) = std::move (entries.getReference (from));
    }
    entries.swapWith (room);
    currentIndex = newCurrent;
    letGoOnWorker (std::move (room));   // what is left of the old list
}
