// The path index: entry index by path key, how deferred results find their
// entry. A short list's is made at the first look-up after a change; a long
// list's takes longer than a frame to make (and to free), so it is made on the
// file worker's thread from a copy of the paths, and until it is back a
// look-up reads the list itself.

#include "ui/playlist/PlaylistPanel.h"

bool PlaylistPanel::isLongList() const noexcept
{
    return entries.size() > longListEntries;
}

int PlaylistPanel::entryIndexForPath (const juce::String& path) const
{
    return pathIndex.find (entries, path, isLongList());
}

void PlaylistPanel::pathIndexChanged()
{
    pathIndex.markStale();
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
            *made = PlaylistPathIndex::of (*paths);
            *paths = {};   // let go of here
            return true;
        },
        [safe = juce::Component::SafePointer<PlaylistPanel> (this), made, version = listVersion] (bool) {
            if (safe == nullptr)
                return;
            if (safe->listVersion != version || ! safe->pathIndex.isStale())
                return safe->letGoOnWorker (std::move (*made));   // the list changed again: a newer one is coming
            safe->letGoOnWorker (safe->pathIndex.adopt (std::move (*made)));
            safe->holdAnswersWhileIndexIsMade();
        });
}

// Without its index a long list finds an entry by reading it, a hundred
// thousand paths for each answer: the analyser's answers wait for the index
// instead, so each is placed by one look-up.
void PlaylistPanel::holdAnswersWhileIndexIsMade()
{
    analyser.holdAnswers (pathIndex.isStale() && isLongList());
}
