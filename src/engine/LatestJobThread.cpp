#include "engine/LatestJobThread.h"

LatestJobThread::LatestJobThread (const juce::String& name) : juce::Thread (name) {}

LatestJobThread::~LatestJobThread()
{
    {
        std::function<void()> dropped;   // its captures go before the wait, not after it
        const std::lock_guard<std::mutex> hold (jobLock);
        dropped.swap (waitingJob);
    }
    // No time limit: the framework kills a thread that outstays one, which can
    // abort the program, and a busy machine can make any job outstay a limit.
    stopThread (-1);
}

bool LatestJobThread::post (std::function<void()> job)
{
    std::function<void()> dropped;   // destroyed after the lock is released
    {
        const std::lock_guard<std::mutex> hold (jobLock);
        dropped.swap (waitingJob);
        waitingJob = std::move (job);
    }
    if (! isThreadRunning() && ! startThread())
    {
        const std::lock_guard<std::mutex> hold (jobLock);
        dropped.swap (waitingJob);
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
    job.swap (waitingJob);
    return job;
}
