/*
 * Keeps one waiting job and a generation number under a lock shared by the message thread and a
 * reading thread. load() replaces the job and wakes the thread, which reads the file and posts the
 * result back; there it is heard only if its generation is still the latest.
 */
#include "ui/playlist/PlaylistLoader.h"

#include <juce_events/juce_events.h>

#include <optional>

struct PlaylistLoader::Shared
{
    struct Job
    {
        juce::File file;
        int generation = 0;
        // Shared, so that copying the job or the posted message does not copy the callable.
        std::shared_ptr<Completion> completion;
    };

    juce::CriticalSection lock;
    std::optional<Job> next;    // guarded by lock
    int latestGeneration = 0;   // guarded by lock; only the latest load is heard
};

class PlaylistLoader::Worker final : public juce::Thread
{
public:
    explicit Worker (std::shared_ptr<Shared> state) : juce::Thread ("PlaylistLoader"), shared (std::move (state)) {}

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Shared::Job> job;
            {
                const juce::ScopedLock hold (shared->lock);
                // Takes the job and leaves the slot empty. The read itself runs without the lock,
                // so load() never waits for it.
                job.swap (shared->next);
            }
            if (! job)
            {
                // A notify() that comes between the swap and this wait is not lost: the thread's
                // event stays signalled and the wait returns at once.
                wait (-1);
                continue;
            }
            post (*job, PlaylistFile::read (job->file));
        }
    }

private:
    void post (const Shared::Job& job, PlaylistFile::ReadResult result)
    {
        // Held weakly, so a message still queued does not keep the state alive.
        std::weak_ptr<Shared> alive = shared;
        juce::MessageManager::callAsync (
            [alive, generation = job.generation, completion = job.completion, result = std::move (result)]() mutable {
                const auto state = alive.lock();
                if (state == nullptr)
                    return;
                {
                    const juce::ScopedLock hold (state->lock);
                    // If load 2 starts while file 1 is being read, result 1 arrives with
                    // generation 1 against 2 and is dropped. The lock is released before the
                    // completion runs.
                    if (generation != state->latestGeneration)
                        return;
                }
                if (*completion)
                    (*completion) (std::move (result));
            });
    }

    std::shared_ptr<Shared> shared;
};

PlaylistLoader::PlaylistLoader()
    : shared (std::make_shared<Shared>()), worker (std::make_unique<Worker> (shared))
{
    worker->startThread (juce::Thread::Priority::low);
}

PlaylistLoader::~PlaylistLoader()
{
    {
        const juce::ScopedLock hold (shared->lock);
        shared->next.reset();
        ++shared->latestGeneration;   // whatever is read now stays unheard
    }
    worker->signalThreadShouldExit();
    // Comes after the exit flag, so a worker woken from its wait finds the flag set and leaves its
    // loop.
    worker->notify();
    worker->stopThread (-1);   // a read ends by itself; cutting it could leave the file open
    shared.reset();
}

void PlaylistLoader::load (const juce::File& file, Completion completion)
{
    {
        const juce::ScopedLock hold (shared->lock);
        // A job still waiting is overwritten and its file never read.
        shared->next = Shared::Job { file, ++shared->latestGeneration,
                                     std::make_shared<Completion> (std::move (completion)) };
    }
    worker->notify();
}
