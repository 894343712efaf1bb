// Sorting the list by a column. A short list sorts at once; a long one has
// only its keys copied on the message thread, is sorted on the file worker's
// thread, and takes its new order in one turn, so a header click on a hundred
// thousand tracks never freezes the window.

#include "ui/playlist/PlaylistTrackList.h"

#include "ui/playlist/PlaylistSortKeys.h"

#include <memory>

void PlaylistTrackList::sort (int columnId, bool forwards)
{
    ++sortRequest;   // an earlier sort still on its way is superseded
    if (entries.size() < 2 || ! PlaylistSortKeys::sorts (columnId))
        return;   // "#" and Status keep the order
    if (! isLong())
    {
        const auto order = PlaylistSortKeys::of (entries, columnId).order (forwards);
        if (order.size() != static_cast<size_t> (entries.size()))
            return;
        reorder (order, {});
        changed (PathIndex::remade);
        if (onSorted)
            onSorted();
        return;
    }

    // The paths come along, so the worker makes the index of the new order too.
    struct Work
    {
        PlaylistSortKeys keys;
        std::vector<juce::String> paths;
        std::vector<int> order;
        std::unordered_map<juce::String, int> index;
        juce::Array<PlaylistEntry> room;   // empty entries the sorted list moves into
    };
    auto work = std::make_shared<Work>();
    work->keys = PlaylistSortKeys::of (entries, columnId);
    work->paths.reserve (static_cast<size_t> (entries.size()));
    for (const auto& e : entries)
        work->paths.push_back (e.path);
    worker.run (
        "sort",
        [work, forwards] {
            work->order = work->keys.order (forwards);
            work->index = PlaylistPathIndex::of (work->paths, work->order);
            // Made and touched here: a long list's fresh pages cost the message thread nothing.
            work->room.resize (static_cast<int> (work->order.size()));
            // The copied texts are let go of here, not on the message thread.
            work->keys = {};
            work->paths = {};
            return true;
        },
        [weak = juce::WeakReference<PlaylistTrackList> (this), work, request = sortRequest, version = listVersion,
         columnId, forwards] (bool) {
            auto* self = weak.get();
            if (self == nullptr)
                return;
            if (self->sortRequest != request || self->listVersion != version)
            {
                self->letGo (std::move (work->index));
                if (self->sortRequest == request)
                    self->sort (columnId, forwards);   // the list changed meanwhile: sort what it is now
                return;
            }
            self->reorder (work->order, std::move (work->room));
            self->letGo (self->pathIndex.adopt (std::move (work->index)));
            self->changed (PathIndex::kept);
            if (self->onSorted)
                self->onSorted();
        });
}

// The entries in the given order of their old indices, moved into `room`
// (made here when it does not fit); the current entry keeps its place in the
// new order. Each entry is read where it lies and written in turn, so the
// reads of a long list overlap instead of waiting for one another.
void PlaylistTrackList::reorder (const std::vector<int>& order, juce::Array<PlaylistEntry> room)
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
    letGo (std::move (room));   // what is left of the old list
}
