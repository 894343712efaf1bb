#pragma once

#include "ui/playlist/PlaylistEntry.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Entry index by path key: how deferred results find their entry in the list.
// It is stale after the order changed; a short list's is made afresh at the
// first look-up, a long list's is made elsewhere (of() on a worker's thread)
// and adopted, look-ups reading the list until then. The list is lent to each
// call. Of the equal keys the first entry wins.
// Message thread, except of(): any thread, on its own copy of the paths.
class PlaylistPathIndex
{
public:
    using Map = std::unordered_map<juce::String, int>;

    // Key -> position of each path, in the given order of their indices (none: as they are).
    static Map of (const std::vector<juce::String>& paths, const std::vector<int>& order = {});

    // -1 when not listed. `longList`: a stale index is not made here.
    int find (const juce::Array<PlaylistEntry>& entries, const juce::String& path, bool longList) const;
    bool isStale() const noexcept { return stale; }
    void markStale() noexcept { stale = true; }
    bool contains (const juce::String& key) const { return index.count (key) > 0; }
    // A path appended at `entryIndex` to a list whose index is in step.
    void add (const juce::String& key, int entryIndex) { index[key] = entryIndex; }
    // An index made in step with the list takes this one's place; the old one is
    // given back (freeing a long one takes longer than a frame).
    Map adopt (Map made);
    // Two neighbours swapped places: each key that named one of them names it
    // where it is now. A key named earlier (an equal path before them) stays.
    void swapped (const juce::Array<PlaylistEntry>& entries, int first);
    // The keys of these paths that name a listed entry, found in one pass over
    // the list (for a long list whose index is on its way).
    static std::unordered_set<juce::String> listedAmong (const juce::Array<PlaylistEntry>& entries,
                                                         const juce::StringArray& paths);

private:
    mutable Map index;
    mutable bool stale = true;
};
