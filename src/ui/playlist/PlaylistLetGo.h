#pragma once

#include "platform/FileWorker.h"

#include <memory>
#include <utility>

// Hands what a long list held (a hundred thousand strings, an index of them) to
// the file worker's thread, which frees it: that takes longer than a frame. A
// short one is let go of here.
//
// Message thread only; the worker is borrowed and outlives this.
class PlaylistLetGo
{
public:
    // Above this many entries a list is long: sorted, indexed and freed on the worker.
    static constexpr int longListEntries = 2000;

    explicit PlaylistLetGo (FileWorker& fileWorker) : worker (fileWorker) {}

    template <typename Owned>
    void operator() (Owned owned)
    {
        if (static_cast<size_t> (owned.size()) <= static_cast<size_t> (longListEntries))
            return;
        // Each its own name: a hand-over that replaced a waiting one would free that one here.
        worker.run ("let go of list " + juce::String (++jobs), [held = std::make_shared<Owned> (std::move (owned))]() mutable {
            held.reset();
            return true;
        });
    }

private:
    FileWorker& worker;
    int jobs = 0;   // names each hand-over, so none replaces another

    JUCE_DECLARE_NON_COPYABLE (PlaylistLetGo)
};
