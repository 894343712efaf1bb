#pragma once

#include "engine/LatestJobThread.h"
#include "engine/SamplePadBank.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>

// Loads sample pads without freezing the window: the file is decoded on one
// background thread into a fresh buffer, and the decoded sample is installed
// into the bank on the message thread (SamplePadBank::installPadSample). A newer
// request for the same pad wins: an older one still waiting is skipped unread,
// and an older result arriving later is dropped unseen.
//
// Message thread: construction, destruction, load(), isBusy(); every `done`
// callback runs there too, after its install or failure, and never once the
// loader is gone. The decoding thread touches only the file, its own format
// manager and the job's own buffer; the destructor waits for a decode in hand.
class PadLoader final
{
public:
    // What the pad choosers offer (drops also take .m4a by name).
    static constexpr const char* chooserPatterns = "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg";

    enum class Outcome
    {
        installed,    // the pad now plays the file
        failed,       // the file could not be read or installed; the pad is as it was
        superseded,   // a newer request for the pad came in; this one did nothing
    };
    using Done = std::function<void (Outcome)>;
    // Decodes a file for a pad on the loader's thread (tests hold it there).
    using Reader = std::function<bool (const juce::File&, SamplePadBank::PadSample&, juce::String& reason)>;

    // An empty `reader` decodes with the loader's own format manager.
    explicit PadLoader (SamplePadBank& bank, Reader reader = {});
    ~PadLoader();

    // Starts loading `file` into `pad`; `done` (may be empty) hears how it
    // ended. A pad outside 0..7 fails at once, before this returns.
    void load (int pad, const juce::File& file, Done done);

    // Decodes with `reader` from the next load on (tests hold a read with it);
    // empty: the loader's own format manager again. Only while nothing is pending.
    void setReader (Reader reader);

    // Some request has not ended yet.
    bool isBusy() const noexcept { return pending > 0; }

private:
    struct Alive
    {
        PadLoader* loader;
    };
    struct Result;

    void decode (int pad, juce::uint64 generation, const juce::File& file, Done done, std::weak_ptr<Alive> weak);
    void finish (Result& result);
    bool isCurrent (int pad, juce::uint64 generation) const noexcept;

    SamplePadBank& bank;
    Reader reader;
    juce::AudioFormatManager formats;   // the decoding thread's own
    // Per pad, the number of the newest request: written on the message thread,
    // read by the decoding thread to skip a stale job.
    std::array<std::atomic<juce::uint64>, SamplePadBank::numPads> newest {};
    int pending = 0;
    std::shared_ptr<Alive> alive;
    // Last, so it is stopped before anything its jobs use goes. Ours rather
    // than the framework's pool, which kills a thread that is slow to stop.
    LatestJobThread thread { "PadLoader", LatestJobThread::Waiting::everyJob };

    JUCE_DECLARE_NON_COPYABLE (PadLoader)
};
