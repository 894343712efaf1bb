// The path index: entry index by path key, how deferred results find their
// entry. A short list's is made at the first look-up after a change; a long
// list's takes longer than a frame to make (and to free), so it is made on the
// file worker's thread from a copy of the paths, and until it is back a
// look-up reads the list itself.

#include "ui/playlist/PlaylistPanel.h"

// The first of equal keys wins, as in a read playlist's index.
std::unordered_map<juce::String, int> PlaylistPanel::indexOfPaths (const std::vector<juce::String>& paths,
                                                                   const std::vector<int>& order)
{
    const auto inOrder = ! order.empty();
    std::unordered_map<juce::String, int> index;
    index.reserve (paths.size());
    for (auto i = static_cast<int> (inOrder ? order.size() : paths.size()); --i >= 0;)
    {
        const auto from = inOrder ? order[static_cast<size_t> (i)] : i;
        if (juce::isPositiveAndBelow (from, static_cast<int> (paths.size())))
            index[playlistPathKey (paths[static_cast<size_t> (from)])] = i;
    }
    return index;
}

bool PlaylistPanel::isLongList() const noexcept
{
    return entries.size() > longListEntries;
}

int PlaylistPanel::entryIndexForPath (const juce::String& path) const
{
    if (pathIndexStale)
    {
        if (isLongList())   // its index is on its way
        {
            for (int i = 0; i < entries.size(); ++i)
                if (playlistSamePath (entries.getReference (i).path, path))
                    return i;
            return -1;
        }
        pathIndex.clear();
        pathIndex.reserve (static_cast<size_t> (entries.size()));
        for (int i = entries.size(); --i >= 0;)   // the first of equal keys wins
            pathIndex[playlistPathKey (entries.getReference (i).path)] = i;
        pathIndexStale = false;
    }
    const auto found = pathIndex.find (playlistPathKey (path));
    return found != pathIndex.end() ? found->second : -1;
}

void PlaylistPanel::pathIndexChanged()
{
    pathIndexStale = true;
    if (! isLongList())
        return;

    // Copies share the text: a count goes up per path, nothing is built here.
    auto paths = std::make_shared<std::vector<juce::String>>();
    paths->reserve (static_cast<size_t> (entries.size()));
    for (const auto& e : entries)
        paths->push_back (e.path);
    auto made = std::make_shared<std::unordered_map<juce::String, int>>();
    // One name: a newer list's index replaces one not yet begun.
    worker.run (
        "path index",
        [paths, made] {
            *made = indexOfPaths (*paths);
            *paths = {};   // let go of here
            return true;
        },
        [safe = juce::Component::SafePointer<PlaylistPanel> (this), made, version = listVersion] (bool) {
            if (safe == nullptr)
                return;
            if (safe->listVersion != version || ! safe->pathIndexStale)
                return safe->letGoOnWorker (std::move (*made));   // the list changed again: a newer one is coming
            safe->letGoOnWorker (std::exchange (safe->pathIndex, std::move (*made)));
            safe->pathIndexStale = false;
            safe->holdAnswersWhileIndexIsMade();
        });
}

// Without its index a long list finds an entry by reading it, a hundred
// thousand paths for each answer: the analyser's answers wait for the index
// instead, so each is placed by one look-up.
void PlaylistPanel::holdAnswersWhileIndexIsMade()
{
    analyser.holdAnswers (pathIndexStale && isLongList());
}

// Two neighbours swapped places: each key that named one of them names it
// where it is now. A key named earlier (an equal path before them) stays.
void PlaylistPanel::pathIndexSwapped (int first)
{
    const auto second = first + 1;
    const auto a = playlistPathKey (entries.getReference (first).path);
    const auto b = playlistPathKey (entries.getReference (second).path);
    if (a == b)
        return;
    if (auto found = pathIndex.find (a); found != pathIndex.end() && found->second == second)
        found->second = first;
    if (auto found = pathIndex.find (b); found != pathIndex.end() && found->second == first)
        found->second = second;
}

// The keys of these paths that name a listed entry, found in one pass over the
// list (for a long list whose index is on its way).
std::unordered_set<juce::String> PlaylistPanel::listedAmong (const juce::StringArray& paths) const
{
    std::unordered_set<juce::String> wanted, listed;
    for (const auto& p : paths)
        wanted.insert (playlistPathKey (p));
    for (const auto& e : entries)
        if (auto key = playlistPathKey (e.path); wanted.count (key) > 0)
            listed.insert (std::move (key));
    return listed;
}
