// The hang watchdog must stop a stuck test within its allowance and show where
// every thread stood; a crash must show the same before the process dies.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "support/ScreenCapture.h"
#include "support/TimeAllowance.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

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

struct ChildRun
{
    juce::String output;
    bool finished = false;
    juce::uint32 exitCode = 0;
};

// Runs one of the disabled tests below in a process of its own, with `environment`
// ("NAME=value" entries) added to ours.
ChildRun runDisabledTest (const juce::String& name, const juce::StringArray& environment = {})
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::StringArray command { "env" };
    command.addArray (environment);
    command.addArray ({ self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + name });
    juce::ChildProcess child;
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { "(could not start)" };
    ChildRun run;
    run.output = child.readAllProcessOutput();
    run.finished = child.waitForProcessToFinish (10000);
    run.exitCode = child.getExitCode();
    return run;
}
}   // namespace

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
    // Should the watchdog fail, the child hangs and this test's own watchdog ends it.
    const auto run = runDisabledTest ("HangWatchdog.DISABLED_HangingTestShowsEveryThreadAndFails",
                                      { "TWH_WATCHDOG_SECONDS=1" });
    const auto& output = run.output;
    ASSERT_TRUE (run.finished) << output;
    EXPECT_EQ (run.exitCode, 3u);
    EXPECT_TRUE (output.contains ("*** watchdog: HangWatchdog.DISABLED_HangingTestShowsEveryThreadAndFails FAILED"))
        << output;
    // Both waiting threads, each at its own frame.
    int frames = 0;
    for (const auto& line : juce::StringArray::fromLines (output))
        frames += line.contains ("waitForeverOnAPromiseNoOneKeeps") ? 1 : 0;
    EXPECT_GE (frames, 2) << output;
}

// Waits three allowances of 2 s for the display's turn, which another holder
// (here a second descriptor of this process, on a display name of its own) gives
// up only then; run only by the test below.
TEST (HangWatchdog, DISABLED_LongWaitForTheDisplaysTurn)
{
    const auto display = ":twh-turn-test-" + std::to_string (::getpid());
    ::setenv ("DISPLAY", display.c_str(), 1);
    std::optional<test::DisplayTurn> otherHolder;
    otherHolder.emplace();
    std::thread giveUp ([&] {
        std::this_thread::sleep_for (std::chrono::seconds (6));
        otherHolder.reset();
    });
    {
        const test::DisplayTurn turn;
    }
    giveUp.join();
    std::remove (("/tmp/twh-look-display" + display + ".lock").c_str());
}

// Tests queue for the one display, and behind a few long screenshot tests of a
// loaded run a turn can take minutes: a wait that long is not a hang.
TEST (HangWatchdog, WaitingForTheDisplaysTurnIsNotAHang)
{
    const auto run = runDisabledTest ("HangWatchdog.DISABLED_LongWaitForTheDisplaysTurn", { "TWH_WATCHDOG_SECONDS=2" });
    ASSERT_TRUE (run.finished) << run.output;
    EXPECT_EQ (run.exitCode, 0u) << run.output;
    EXPECT_FALSE (run.output.contains ("*** watchdog")) << run.output;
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
        if (test::runningSanitiser() != test::Sanitiser::none && juce::String (c.test) == "SegmentationFault")
            continue;   // the sanitisers report fatal signals themselves
        const auto output = runDisabledTest (juce::String ("CrashReport.DISABLED_") + c.test).output;
        EXPECT_TRUE (output.contains (c.report)) << output;
        EXPECT_TRUE (output.contains (c.frame)) << output;
    }
}
