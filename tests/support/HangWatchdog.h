#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace test
{
// Ends a hung test: prints where every thread of the process stands (gdb's
// "thread apply all bt") and exits with a failure, so a hang costs a minute and
// explains itself instead of sitting silent until CTest's own timeout.
//
// A test is hung when it has run for the allowance (60 s) and its process
// (with the programs it started) used less than 1 % of one core over that last
// stretch: a deadlocked process sleeps, while a long render on a machine shared
// with other builds still gets its share of a core and goes on. Whatever it
// does, a test is ended at ten times the allowance.
// Armed and disarmed by the test events (main thread); its own thread waits.
class HangWatchdog final : public testing::EmptyTestEventListener
{
public:
    // TWH_WATCHDOG_SECONDS overrides; the default is 60 s times the build's slowdown.
    static std::chrono::milliseconds allowanceFromEnvironment();

    explicit HangWatchdog (std::chrono::milliseconds allowance);
    ~HangWatchdog() override;

    void OnTestStart (const testing::TestInfo& test) override;
    void OnTestEnd (const testing::TestInfo& test) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Sample
    {
        Clock::time_point when;
        double cpuSeconds;
    };

    void watch();
    std::string hangReason (Clock::time_point now);
    [[noreturn]] void reportHangAndExit (const std::string& testName, const std::string& reason);

    const std::chrono::milliseconds allowance;
    std::mutex mutex;
    std::condition_variable wake;
    std::string runningTest;   // empty: disarmed
    Clock::time_point started {};
    std::deque<Sample> samples;                    // watchdog thread: the CPU time used, one sample a period
    double lastTreeCpu = 0.0, busySeconds = 0.0;   // watchdog thread
    unsigned turnWaitsSeen = 0;                    // watchdog thread: turn waits ended by the last sample
    bool stopping = false;
    std::thread thread;   // last: starts once the members above exist
};

// While one lives, this process waits for its turn at something the test
// processes share (the display): however long that takes, it is not a hang. The
// watchdog judges a test asleep only over a whole allowance after its last wait
// for a turn; the hard limit still counts from the test's start.
// Any thread.
class WaitingForATurn final
{
public:
    WaitingForATurn();
    ~WaitingForATurn();
    WaitingForATurn (const WaitingForATurn&) = delete;
    WaitingForATurn& operator= (const WaitingForATurn&) = delete;
};

// Writes the stacks of every thread of this process to standard error through
// gdb; false (with the reason written) when gdb could not be run.
bool printAllThreadStacks();
// The same for another process of ours (a program a test started).
bool printThreadStacksOf (pid_t process);

// From here on a crash explains itself: a fatal signal (a segmentation fault,
// an abort) prints every thread's stack before the process dies of it, and so
// does the framework's message that it is killing a thread which did not stop
// in time (that thread is still there to be seen; the process dies of it later).
// Left to the sanitisers in their builds, which report crashes themselves.
// Main thread, once, before the tests run.
void installCrashReport();
}   // namespace test
