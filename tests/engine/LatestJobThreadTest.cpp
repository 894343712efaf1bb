#include "engine/LatestJobThread.h"

#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{
// Counts the copies of a job still alive: a dropped job's captures go with it.
struct Token
{
    explicit Token (std::atomic<int>& c) : count (c) { ++count; }
    ~Token() { --count; }
    Token (const Token&) = delete;
    Token& operator= (const Token&) = delete;
    std::atomic<int>& count;
};

// Waits on the calling thread until `condition` holds; the limit is only a safety net.
bool waitUntil (const std::function<bool()>& condition)
{
    const auto until = juce::Time::getMillisecondCounterHiRes() + test::safetyNetMs (5000);
    while (! condition() && juce::Time::getMillisecondCounterHiRes() < until)
        juce::Thread::sleep (1);
    return condition();
}
}   // namespace

TEST (LatestJobThread, RunsTheNewestWaitingJobAndDropsTheOthersUnrun)
{
    std::atomic<int> alive { 0 }, ran { 0 }, lastRan { 0 };
    juce::WaitableEvent started, gate;
    {
        LatestJobThread thread ("test job");
        ASSERT_TRUE (thread.post ([&] { started.signal(); gate.wait (-1); }));
        ASSERT_TRUE (started.wait (test::safetyNetMs (5000)));
        for (int job = 1; job <= 3; ++job)
        {
            auto token = std::make_shared<Token> (alive);
            ASSERT_TRUE (thread.post ([&, job, token] { ++ran; lastRan = job; }));
        }
        EXPECT_EQ (alive.load(), 1);   // jobs 1 and 2 went as soon as a newer one came
        gate.signal();
        ASSERT_TRUE (waitUntil ([&] { return ran.load() == 1; }));
    }
    EXPECT_EQ (lastRan.load(), 3);
    EXPECT_EQ (alive.load(), 0);
}

// Kept jobs wait their turn and all run, in the order they came.
TEST (LatestJobThread, EveryJobKeptRunsInTurn)
{
    std::vector<int> order;   // written by the jobs only, read after the thread is gone
    juce::WaitableEvent started, gate;
    std::atomic<int> ran { 0 };
    {
        LatestJobThread thread ("test jobs", LatestJobThread::Waiting::everyJob);
        ASSERT_TRUE (thread.post ([&] { started.signal(); gate.wait (-1); order.push_back (0); ++ran; }));
        ASSERT_TRUE (started.wait (test::safetyNetMs (5000)));
        for (int job = 1; job <= 3; ++job)
            ASSERT_TRUE (thread.post ([&, job] { order.push_back (job); ++ran; }));
        gate.signal();
        ASSERT_TRUE (waitUntil ([&] { return ran.load() == 4; }));
    }
    EXPECT_EQ (order, (std::vector<int> { 0, 1, 2, 3 }));
}

// The running job ends only once the waiting one has been dropped, so the
// destructor is seen to drop it first (captures and all) and then to wait.
TEST (LatestJobThread, DestructorDropsTheWaitingJobAndWaitsForTheRunningOne)
{
    std::atomic<int> alive { 0 };
    std::atomic<bool> waitingJobRan { false }, runningJobSawTheDrop { false };
    juce::WaitableEvent started, secondPosted;
    {
        LatestJobThread thread ("test job");
        ASSERT_TRUE (thread.post ([&] {
            started.signal();
            secondPosted.wait (test::safetyNetMs (5000));
            runningJobSawTheDrop = waitUntil ([&] { return alive.load() == 0; });
        }));
        ASSERT_TRUE (started.wait (test::safetyNetMs (5000)));
        {
            auto token = std::make_shared<Token> (alive);   // from here on only the job holds it
            ASSERT_TRUE (thread.post ([&, token] { waitingJobRan = true; }));
        }
        ASSERT_EQ (alive.load(), 1);
        secondPosted.signal();
    }
    EXPECT_TRUE (runningJobSawTheDrop.load());
    EXPECT_FALSE (waitingJobRan.load());
}

// What the framework's self-deleting threads got wrong: an owner that comes and
// goes at once, while its thread is still starting or is just ending a job. Each
// job either runs whole or is dropped unrun; nothing of either outlives the owner.
// The sanitised builds turn any use of a freed thread into a failure here.
TEST (LatestJobThread, OwnersDestroyedAsTheirJobsStartOrEndLeaveNothingBehind)
{
    std::atomic<int> alive { 0 }, ran { 0 };
    int posted = 0;
    for (int round = 0; round < 200; ++round)
    {
        LatestJobThread thread ("test job");
        const int jobs = 1 + round % 3;
        for (int job = 0; job < jobs; ++job)
        {
            auto token = std::make_shared<Token> (alive);
            ASSERT_TRUE (thread.post ([&ran, token] { ++ran; }));
            ++posted;
        }
        if (round % 2 == 1)
            juce::Thread::yield();   // lets some jobs begin before the owner goes
    }
    EXPECT_EQ (alive.load(), 0);
    EXPECT_LE (ran.load(), posted);
}
