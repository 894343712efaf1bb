/*
 * Passes jobs from a caller to one worker thread through a keyed queue guarded by a single mutex.
 * run() adds or replaces an entry; the loop started in the constructor takes the front one, runs
 * it with the lock released and posts its result to the message thread. One condition variable
 * serves both directions: it wakes the worker for new entries or a stop, and waitUntilIdle() after
 * each job.
 */
#include "platform/FileWorker.h"

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <algorithm>

struct FileWorker::Shared
{
    struct Pending
    {
        juce::String key;
        Job job;
        // Null when run() was given no completion; nothing is posted then.
        std::shared_ptr<Completion> completion;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Pending> queue;   // guarded by lock
    bool busy = false;           // guarded by lock: a job is in hand
    bool stopping = false;       // guarded by lock
    int jobsRun = 0;             // guarded by lock
    std::thread thread;
};

namespace
{
// An exception leaving the thread's function would end the program, so a std::exception becomes
// the result false. An empty job gives false too.
bool runJob (const FileWorker::Job& job)
{
    try
    {
        return job != nullptr && job();
    }
    catch (const std::exception&)
    {
        return false;   // a failed save says so; the thread goes on with the next
    }
}
}   // namespace

FileWorker::FileWorker() : shared (std::make_shared<Shared>())
{
    // The plain pointer is enough for the loop, since the destructor joins the thread before
    // `shared` goes. The weak one is for completions, which can outlive the worker in the message
    // queue.
    shared->thread = std::thread ([state = shared.get(), alive = std::weak_ptr<Shared> (shared)] {
        juce::Thread::setCurrentThreadName ("FileWorker");
        std::unique_lock<std::mutex> hold (state->lock);
        for (;;)
        {
            state->changed.wait (hold, [state] { return state->stopping || ! state->queue.empty(); });
            if (state->queue.empty())
                return;   // stopping, and nothing left to write
            auto next = std::move (state->queue.front());
            state->queue.pop_front();
            // Set before the lock is let go: otherwise waitUntilIdle() could see an empty queue
            // and return while this job still runs.
            state->busy = true;
            hold.unlock();

            const auto written = runJob (next.job);
            next.job = nullptr;   // the snapshot goes here, off the message thread
            if (next.completion != nullptr && *next.completion)
                juce::MessageManager::callAsync ([alive, completion = std::move (next.completion), written] {
                    if (alive.lock() != nullptr)
                        (*completion) (written);
                });

            hold.lock();
            state->busy = false;
            ++state->jobsRun;
            state->changed.notify_all();
        }
    });
}

FileWorker::~FileWorker()
{
    {
        const std::lock_guard<std::mutex> hold (shared->lock);
        shared->stopping = true;
    }
    shared->changed.notify_all();
    shared->thread.join();   // every save asked for lands, also at a quit
}

void FileWorker::run (const juce::String& key, Job job, Completion completion)
{
    auto told = completion ? std::make_shared<Completion> (std::move (completion)) : nullptr;
    std::shared_ptr<Completion> replaced;   // let go of outside the lock
    {
        const std::lock_guard<std::mutex> hold (shared->lock);
        auto waiting = std::find_if (shared->queue.begin(), shared->queue.end(),
                                     [&key] (const Shared::Pending& pending) { return pending.key == key; });
        if (waiting != shared->queue.end())
        {
            // The entry keeps its place: with A and B waiting, a new A runs before B. The replaced
            // job's completion is never called.
            waiting->job = std::move (job);
            replaced = std::exchange (waiting->completion, std::move (told));
        }
        else
        {
            shared->queue.push_back ({ key, std::move (job), std::move (told) });
        }
    }
    shared->changed.notify_all();
}

void FileWorker::waitUntilIdle()
{
    std::unique_lock<std::mutex> hold (shared->lock);
    shared->changed.wait (hold, [this] { return shared->queue.empty() && ! shared->busy; });
}

int FileWorker::getNumJobsRun() const
{
    const std::lock_guard<std::mutex> hold (shared->lock);
    return shared->jobsRun;
}
