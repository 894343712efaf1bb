#pragma once

#include "engine/LatestJobThread.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>

// Keeps "last_session.twh" in the documents folder a copy of the session last
// saved or loaded, and "last_session_midi.xml" beside it a copy of the mappings
// that session was played with, so "Load Last Session" brings both back after a
// restart exactly as loading the original would. Each file is written beside,
// synced and renamed over the old one (FileReplace.h) on a thread of its own, so
// a large session never holds the message thread; of copies handed over faster
// than they are written only the newest is written. A copy that cannot be
// written leaves the previous one whole.
//
// Message thread: keep(), isPending(), the destructor (which writes the copy
// still waiting, so a save right before quitting is not lost). flush() from any
// thread: it waits for the disk, so the program calls it on a worker's.
class LastSessionCopy
{
public:
    LastSessionCopy() = default;
    ~LastSessionCopy();

    // Hands over the session document and the mapping document of its companion.
    void keep (std::unique_ptr<juce::XmlElement> session, std::unique_ptr<juce::XmlElement> mappings);

    // A copy has been handed over that is not yet on disk.
    bool isPending() const;

    // Waits for the copy being written and writes the one still waiting, here.
    void flush();

    // Tests only, set before the first keep(): runs on the writing thread just
    // before a copy is written, so a test can hold a write in progress.
    std::function<void()> beforeEachWrite;

private:
    struct Copy
    {
        std::unique_ptr<juce::XmlElement> session, mappings;
        juce::File target;
    };
    void writeWaitingCopy();

    mutable std::mutex waitingLock;   // held only to hand a copy over
    Copy waiting;
    bool writing = false;   // under waitingLock: a copy is between hand-over and disk
    std::mutex writeLock;   // held while a copy is written
    // Last: destroyed first, while what its job uses still stands.
    LatestJobThread writer { "Last session copy" };

    JUCE_DECLARE_NON_COPYABLE (LastSessionCopy)
};
