#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>
#include <mutex>

// One background thread, owned by the object whose work it does, that runs the
// newest job handed to it. A job handed over while another runs waits for it; a
// job still waiting when a newer one arrives is dropped unrun (its result would
// be stale). Made with Waiting::everyJob, it keeps every waiting job instead and
// runs them in turn (jobs that each matter, such as loads for different pads).
// The owner's destructor waits for the job in hand, so a job may use its owner's
// members; a result it sends to another thread still needs a weak reference,
// because the owner may be gone by the time it arrives.
//
// Not the framework's Thread::launch: a launched thread deletes itself when its
// function ends, which it may do while the launching call still holds the
// thread's own lock, destroying a lock that is held.
//
// Owner's thread (normally the message thread): post(), the destructor.
// Jobs run on the thread, one at a time, in the order they were posted.
class LatestJobThread final : private juce::Thread
{
public:
    enum class Waiting
    {
        newestOnly,   // a new job drops the one waiting
        everyJob,     // waiting jobs queue up and all run
    };

    explicit LatestJobThread (const juce::String& name, Waiting waiting = Waiting::newestOnly);
    // Drops the waiting jobs, then waits for the running one however long it takes.
    ~LatestJobThread() override;

    // Hands `job` over (dropping a waiting one, unless every job is kept);
    // starts the thread on first use. False when the thread could not be
    // started: the job is then dropped too.
    bool post (std::function<void()> job);

private:
    void run() override;
    std::function<void()> takeJob();

    const Waiting waiting;
    std::mutex jobLock;   // never held while a job runs or is destroyed
    std::deque<std::function<void()>> waitingJobs;

    JUCE_DECLARE_NON_COPYABLE (LatestJobThread)
};
