// The playlist's background analysis: one worker thread works through the
// queued files in order and posts each result to the message thread, where only
// current requests are delivered.

#include "engine/TrackAnalyser.h"

#include "engine/AudioFormats.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <map>
#include <optional>

struct TrackAnalyser::Job
{
    juce::String path;
    juce::String key;   // the path in lower case: the identity of a request
    juce::AudioFormatManager* formatManager = nullptr;
    int requestNumber = 0;
    Completion completion;
};

// What the message thread and the worker share. Posted results hold it weakly,
// so a result that arrives after the analyser is gone finds nothing.
struct TrackAnalyser::Shared
{
    juce::CriticalSection lock;
    std::deque<Job> queue;                        // guarded by lock
    std::map<juce::String, int> currentRequests;  // key -> request number; guarded by lock
    std::atomic<bool> closing { false };          // the owner is going: drop the file being read

    // Caller holds lock.
    bool isCurrent (const juce::String& key, int requestNumber) const
    {
        const auto found = currentRequests.find (key);
        return found != currentRequests.end() && found->second == requestNumber;
    }
};

class TrackAnalyser::Worker final : public juce::Thread
{
public:
    explicit Worker (std::shared_ptr<Shared> sharedState)
        : juce::Thread ("TrackAnalyser"), shared (std::move (sharedState))
    {
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            if (auto job = takeNextCurrentJob())
                analyseAndPost (std::move (*job));
            else
                wait (-1);   // woken by the next job or by the owner's destruction
        }
    }

private:
    // Jobs cancelled or replaced while they waited are skipped unread.
    std::optional<Job> takeNextCurrentJob()
    {
        const juce::ScopedLock hold (shared->lock);
        while (! shared->queue.empty())
        {
            auto job = std::move (shared->queue.front());
            shared->queue.pop_front();
            if (shared->isCurrent (job.key, job.requestNumber))
                return job;
        }
        return std::nullopt;
    }

    void analyseAndPost (Job job)
    {
        // A reader of its own: the message thread never shares a reader with us.
        std::unique_ptr<juce::AudioFormatReader> reader;
        if (juce::File::isAbsolutePath (job.path))
            reader = openAudioFileReader (*job.formatManager, juce::File (job.path));
        const auto result = TrackAnalyser::measure (reader.get(), &shared->closing);
        reader.reset();
        if (shared->closing.load())
            return;

        std::weak_ptr<Shared> alive = shared;
        juce::MessageManager::callAsync (
            [alive, key = job.key, number = job.requestNumber, completion = std::move (job.completion), result]
            {
                if (const auto state = alive.lock())
                    deliver (*state, key, number, completion, result);
            });
    }

    // Message thread: a result is heard only while its request is current, and
    // at most once.
    static void deliver (Shared& state, const juce::String& key, int requestNumber, const Completion& completion,
                         const Result& result)
    {
        {
            const juce::ScopedLock hold (state.lock);
            if (! state.isCurrent (key, requestNumber))
                return;
            state.currentRequests.erase (key);
        }
        if (completion)
            completion (result);   // unlocked: it may queue or cancel at once
    }

    std::shared_ptr<Shared> shared;
};

TrackAnalyser::TrackAnalyser()
    : shared (std::make_shared<Shared>()),
      worker (std::make_unique<Worker> (shared))
{
    // Below the message thread, so a long list never slows the window.
    worker->startThread (juce::Thread::Priority::low);
}

TrackAnalyser::~TrackAnalyser()
{
    shared->closing = true;
    cancelAll();
    worker->signalThreadShouldExit();
    worker->notify();
    // The worker looks at `closing` between reads of a few thousand frames, so
    // this wait is short; it must not be cut, as the worker uses the owner's
    // format manager.
    worker->stopThread (-1);
}

void TrackAnalyser::analyseAsync (const juce::String& path, juce::AudioFormatManager& formatManager,
                                  int requestNumber, Completion completion)
{
    Job job { path, path.toLowerCase(), &formatManager, requestNumber, std::move (completion) };
    {
        const juce::ScopedLock hold (shared->lock);
        shared->currentRequests[job.key] = requestNumber;
        shared->queue.push_back (std::move (job));
    }
    worker->notify();
}

void TrackAnalyser::cancel (const juce::String& path)
{
    const juce::ScopedLock hold (shared->lock);
    shared->currentRequests.erase (path.toLowerCase());
}

void TrackAnalyser::cancelAll()
{
    std::deque<Job> dropped;   // completions are let go of outside the lock
    {
        const juce::ScopedLock hold (shared->lock);
        shared->currentRequests.clear();
        dropped.swap (shared->queue);
    }
}

bool TrackAnalyser::isBusy() const
{
    const juce::ScopedLock hold (shared->lock);
    return ! shared->currentRequests.empty();
}
