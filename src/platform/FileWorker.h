#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Runs file work on a thread of its own, so a save that formats a long document
// and waits for the disk, or a read that parses one, never freezes the window.
// The message thread takes only a snapshot of what is to be saved and hands the
// rest over as a job; a read's result comes back to it in the completion. A
// read asked for after a save of the same file runs after it, so it finds what
// was saved.
//
// One job at a time, in the order asked. A job asked for a key (the target's
// path) whose earlier job has not started yet replaces that job: the newest
// content wins and the older one is never written. A job in hand is never cut.
// Destruction waits for every job asked for, so a quit never loses a save;
// completions still posted then are dropped.
//
// Message thread: construction, destruction, run(), waitUntilIdle(); completions
// run there. Jobs run on the worker's thread: they own their snapshot and touch
// nothing else of the program's state.
class FileWorker
{
public:
    // Builds, formats and writes (true when everything it wrote is in place), or
    // reads (true when what it read is usable).
    using Job = std::function<bool()>;
    // Told on the message thread what the job returned.
    using Completion = std::function<void (bool done)>;

    FileWorker();
    ~FileWorker();

    FileWorker (const FileWorker&) = delete;
    FileWorker& operator= (const FileWorker&) = delete;

    void run (const juce::String& key, Job job, Completion completion = {});

    // Blocks until every job asked for so far has run (their completions are
    // posted, not yet run). For a quit and for tests.
    void waitUntilIdle();

    // Jobs run to their end since construction, replaced ones not counted.
    int getNumJobsRun() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;   // posted completions hold it weakly
};
