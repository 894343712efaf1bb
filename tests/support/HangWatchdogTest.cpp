// The hang watchdog must stop a stuck test within its allowance and show where
// every thread stood.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <future>
#include <thread>

namespace
{
// Named, so its frame can be found in the stacks the watchdog prints.
[[gnu::noinline]] void waitForeverOnAPromiseNoOneKeeps (std::promise<void>& never)
{
    never.get_future().wait();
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
