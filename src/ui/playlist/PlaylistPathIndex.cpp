/*
 * Maps each path's key to its entry's position, either inside find() for a short list or
 * beforehand through of(), whose map adopt() then installs. Both ways clear the stale flag that
 * find() tests first; while it is set, a long list is read straight through instead. swapped()
 * patches a current map in place, so exchanging two neighbours needs no rebuild, and listedAmong()
 * works from the list alone.
 */
#include "ui/playlist/PlaylistPathIndex.h"

#include <utility>

// The first of equal keys wins, as in a read playlist's index.
PlaylistPathIndex::Map PlaylistPathIndex::of (const std::vector<juce::String>& paths, const std::vector<int>& order)
{
    const auto inOrder = ! order.empty();
    Map made;
    made.reserve (paths.size());
    for (auto i = static_cast<int> (inOrder ? order.size() : paths.size()); --i >= 0;)
    {
        // With order {2, 0, 1}, paths[2] gets position 0. An index outside paths is skipped and
        // its position stays unused.
        const auto from = inOrder ? order[static_cast<size_t> (i)] : i;
        if (juce::isPositiveAndBelow (from, static_cast<int> (paths.size())))
            made[playlistPathKey (paths[static_cast<size_t> (from)])] = i;
    }
    return made;
}

int PlaylistPathIndex::find (const juce::Array<PlaylistEntry>& entries, const juce::String& path, bool longList) const
{
    if (stale)
    {
        if (longList)   // its index is on its way
        {
            for (int i = 0; i < entries.size(); ++i)
                if (playlistSamePath (entries.getReference (i).path, path))
                    return i;
            return -1;
        }
        index.clear();
        index.reserve (static_cast<size_t> (entries.size()));
        for (int i = entries.size(); --i >= 0;)   // the first of equal keys wins
            index[playlistPathKey (entries.getReference (i).path)] = i;
        stale = false;
    }
    const auto found = index.find (playlistPathKey (path));
    return found != index.end() ? found->second : -1;
}

PlaylistPathIndex::Map PlaylistPathIndex::adopt (Map made)
{
    stale = false;
    return std::exchange (index, std::move (made));
}

void PlaylistPathIndex::swapped (const juce::Array<PlaylistEntry>& entries, int first)
{
    const auto second = first + 1;
    const auto a = playlistPathKey (entries.getReference (first).path);
    const auto b = playlistPathKey (entries.getReference (second).path);
    // Equal keys share one map entry, which names the first of their positions, so the exchange
    // changes nothing.
    if (a == b)
        return;
    // The list is already swapped here: with first = 3, a key still mapped to 4 moves to 3, and
    // below the other goes from 3 to 4.
    if (auto found = index.find (a); found != index.end() && found->second == second)
        found->second = first;
    if (auto found = index.find (b); found != index.end() && found->second == first)
        found->second = second;
}

std::unordered_set<juce::String> PlaylistPathIndex::listedAmong (const juce::Array<PlaylistEntry>& entries,
                                                                 const juce::StringArray& paths)
{
    std::unordered_set<juce::String> wanted, listed;
    for (const auto& p : paths)
        wanted.insert (playlistPathKey (p));
    for (const auto& e : entries)
        if (auto key = playlistPathKey (e.path); wanted.count (key) > 0)
            listed.insert (std::move (key));
    return listed;
}
