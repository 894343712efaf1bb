// The worker that takes saves and reads off the message thread: jobs run on its own
// thread one at a time in the order asked, a newer job for the same target
// replaces one not yet started, completions come back on the message thread
// only while the worker lives, and destruction waits for every job asked for.

#include "app/FileWorker.h"

#include "support/MessageLoop.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace
{
// Holds the writer's thread inside a first job until released, so the jobs
// asked for meanwhile are all waiting, whatever the machine's load.
struct HeldJob
{
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();

    FileWorker::Job job()
    {
        return [this] {
            started.set_value();
            released.wait();
            return true;
        };
    }
};
} // namespace

TEST (FileWorker, TheNewestJobForATargetWinsAndOthersRunInOrder)
{
    FileWorker worker;
    HeldJob held;
    auto startedFuture = held.started.get_future();
    worker.run ("held", held.job());
    startedFuture.wait();

    std::vector<juce::String> ran;   // written by the writer's thread only, read after waitUntilIdle
    std::vector<std::pair<juce::String, bool>> told;
    const auto jobFor = [&ran] (const juce::String& what, bool result) {
        return [&ran, what, result] {
            ran.push_back (what);
            return result;
        };
    };
    const auto tellFor = [&told] (const juce::String& what) {
        return [&told, what] (bool written) { told.push_back ({ what, written }); };
    };
    const auto messageThread = std::this_thread::get_id();
    std::thread::id jobThread;
    worker.run ("a.twh", jobFor ("a first", true), tellFor ("a first"));
    worker.run ("b.twh", [&] { jobThread = std::this_thread::get_id(); return false; }, tellFor ("b"));
    worker.run ("a.twh", jobFor ("a second", true), tellFor ("a second"));   // a first never runs
    worker.run ("c.twh", jobFor ("c", true));

    held.release.set_value();
    worker.waitUntilIdle();
    EXPECT_EQ (ran, (std::vector<juce::String> { "a second", "c" }));
    EXPECT_NE (jobThread, messageThread);
    EXPECT_EQ (worker.getNumJobsRun(), 4);   // the held one, a second, b, c

    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (told, (std::vector<std::pair<juce::String, bool>> { { "a second", true }, { "b", false } }));
}

// A quit destroys the writer while a long save is in hand and another waits:
// both land before destruction returns, and the completions they posted are
// never run once the writer is gone.
TEST (FileWorker, DestructionWaitsForEveryJobAndDropsLateCompletions)
{
    std::atomic<int> written { 0 };
    bool told = false;
    HeldJob held;
    std::thread releaser;
    {
        FileWorker worker;
        auto startedFuture = held.started.get_future();
        worker.run ("long", [&written, job = held.job()] { return job() && ++written > 0; }, [&told] (bool) { told = true; });
        startedFuture.wait();
        worker.run ("next", [&written] { return ++written > 0; }, [&told] (bool) { told = true; });
        releaser = std::thread ([&held] { held.release.set_value(); });
    }
    releaser.join();
    EXPECT_EQ (written.load(), 2);
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_FALSE (told);
}

// A job that throws counts as a failed save, and the thread goes on.
TEST (FileWorker, AJobThatThrowsFailsAndTheNextStillRuns)
{
    FileWorker worker;
    std::vector<bool> results;
    worker.run ("x", [] () -> bool { throw std::runtime_error ("disk gone"); }, [&] (bool ok) { results.push_back (ok); });
    worker.run ("y", [] { return true; }, [&] (bool ok) { results.push_back (ok); });
    worker.waitUntilIdle();
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (results, (std::vector<bool> { false, true }));
}
