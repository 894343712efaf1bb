// The hang watchdog must stop a stuck test within its allowance and show where
// every thread stood; a crash must show the same before the process dies.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <future>
#include <thread>

namespace
{
// Named, so its frame can be found in the stacks the watchdog prints.
[[gnu::noinline]] void waitForeverOnAPromiseNoOneKeeps (std::promise<void>& never)
{
    never.get_future().wait();
}

// Read at run time, so the compiler cannot see the write below goes nowhere.
volatile std::uintptr_t nowhere = 0;

[[gnu::noinline]] void crashWithASegmentationFault()
{
    *reinterpret_cast<volatile int*> (nowhere) = 1;
}

// Never looks at threadShouldExit, so stopping it in time fails.
class ThreadThatWillNotStop final : public juce::Thread
{
public:
    ThreadThatWillNotStop() : juce::Thread ("will not stop") {}
    void run() override { sleepWithoutEverLookingUp(); }

private:
    [[gnu::noinline]] static void sleepWithoutEverLookingUp()
    {
        for (;;)
            juce::Thread::sleep (50);
    }
};

// Runs one of the crashing tests below in a process of its own; its output.
juce::String runCrashingTest (const char* name)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                           juce::String ("--gtest_filter=CrashReport.DISABLED_") + name },
                       juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return "(could not start)";
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (10000);
    return output;
}
} // namespace

// Hangs on purpose; run only by the test below (or by hand with
// --gtest_also_run_disabled_tests to see the watchdog's report).
TEST (HangWatchdog, DISABLED_HangingTestShowsEveryThreadAndFails)
{
    std::promise<void> never, alsoNever;
    std::thread helper ([&] { waitForeverOnAPromiseNoOneKeeps (alsoNever); });
    waitForeverOnAPromiseNoOneKeeps (never);
    helper.join();
}

TEST (HangWatchdog, HangingTestIsStoppedWithTheStacksOfEveryThread)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { "env", "TWH_WATCHDOG_SECONDS=1", self, "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=HangWatchdog.DISABLED_HangingTestShowsEveryThreadAndFails" },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    // Should the watchdog fail, the child hangs and this test's own watchdog ends it.
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (10000));
    EXPECT_EQ (child.getExitCode(), 3u);
    EXPECT_TRUE (output.contains ("*** watchdog: HangWatchdog.DISABLED_HangingTestShowsEveryThreadAndFails FAILED"))
        << output;
    // Both waiting threads, each at its own frame.
    int frames = 0;
    for (const auto& line : juce::StringArray::fromLines (output))
        frames += line.contains ("waitForeverOnAPromiseNoOneKeeps") ? 1 : 0;
    EXPECT_GE (frames, 2) << output;
}

// Crash on purpose; run only by the test below.
TEST (CrashReport, DISABLED_SegmentationFault)
{
    crashWithASegmentationFault();
}

TEST (CrashReport, DISABLED_ThreadKilledByForce)
{
    ThreadThatWillNotStop thread;
    thread.startThread();
    juce::Thread::sleep (50);
    thread.stopThread (100);
}

// A crash in the suite leaves the stacks of every thread in the test's log, so a
// failure seen once on a loaded machine can be read without running it again.
TEST (CrashReport, FatalSignalsAndThreadsKilledByForceShowEveryThread)
{
    struct Case
    {
        const char* test;
        const char* report;
        const char* frame;
    };
    for (const auto& c : { Case { "ThreadKilledByForce", "*** crash: a thread is killed by force", "sleepWithoutEverLookingUp" },
                           Case { "SegmentationFault", "*** crash: fatal signal SIGSEGV", "crashWithASegmentationFault" } })
    {
        SCOPED_TRACE (c.test);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        if (juce::String (c.test) == "SegmentationFault")
            continue;   // the sanitisers report fatal signals themselves
#endif
        const auto output = runCrashingTest (c.test);
        EXPECT_TRUE (output.contains (c.report)) << output;
        EXPECT_TRUE (output.contains (c.frame)) << output;
    }
}
