#include "engine/LatestJobThread.h"

LatestJobThread::LatestJobThread (const juce::String& name, Waiting waitingJobsKept)
    : juce::Thread (name), waiting (waitingJobsKept)
{
}

LatestJobThread::~LatestJobThread()
{
    {
        std::deque<std::function<void()>> dropped;   // their captures go before the wait, not after it
        const std::lock_guard<std::mutex> hold (jobLock);
        dropped.swap (waitingJobs);
    }
    // No time limit: the framework kills a thread that outstays one, which can
    // abort the program, and a busy machine can make any job outstay a limit.
    stopThread (-1);
}

bool LatestJobThread::post (std::function<void()> job)
{
    std::deque<std::function<void()>> dropped;   // destroyed after the lock is released
    {
        const std::lock_guard<std::mutex> hold (jobLock);
        if (waiting == Waiting::newestOnly)
            dropped.swap (waitingJobs);
        waitingJobs.push_back (std::move (job));
    }
    if (! isThreadRunning() && ! startThread())
    {
        const std::lock_guard<std::mutex> hold (jobLock);
        dropped.push_back (std::move (waitingJobs.back()));
        waitingJobs.pop_back();
        return false;
    }
    notify();
    return true;
}

void LatestJobThread::run()
{
    while (! threadShouldExit())
    {
        if (auto job = takeJob())
            job();   // its captures go at the end of this scope, before the next wait
        else
            wait (-1);
    }
}

std::function<void()> LatestJobThread::takeJob()
{
    std::function<void()> job;
    const std::lock_guard<std::mutex> hold (jobLock);
    if (! waitingJobs.empty())
    {
        job = std::move (waitingJobs.front());
        waitingJobs.pop_front();
    }
    return job;
}
