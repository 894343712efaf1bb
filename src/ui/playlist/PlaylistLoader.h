#pragma once

#include "ui/playlist/PlaylistFile.h"

#include <functional>
#include <memory>

// Reads playlist files on a thread of its own: reading, parsing and checking
// every track's path can take a while for a long list or a slow disk, and the
// window and MIDI control must never wait for it. One file at a time; a newer
// load makes an older one's result unheard.
// Message thread: construction, destruction (which waits for the read in hand
// and drops its result), load(); results arrive there too.
class PlaylistLoader
{
public:
    using Completion = std::function<void (PlaylistFile::ReadResult)>;

    PlaylistLoader();
    ~PlaylistLoader();

    PlaylistLoader (const PlaylistLoader&) = delete;
    PlaylistLoader& operator= (const PlaylistLoader&) = delete;

    // `completion` hears the result later, unless another load starts first or
    // this loader is gone by then.
    void load (const juce::File& file, Completion completion);

private:
    struct Shared;
    class Worker;

    std::shared_ptr<Shared> shared;   // posted results hold it weakly
    std::unique_ptr<Worker> worker;
};
