#include "support/HangWatchdog.h"

#include "support/TimeAllowance.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <cstring>
#include <ctime>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{
namespace
{
constexpr int defaultAllowanceSeconds = 60;
// A test that used less than this share of one core is asleep, not slow: a
// deadlocked process uses next to nothing (its idle timers about 0.1 %), while
// a busy test on a machine loaded five times over still gets several percent
// (a niced encoder beside stress-ng on every core: 2.8 %).
constexpr double busyShare = 0.01;
constexpr int hardLimitAllowances = 10;
constexpr int samplesPerAllowance = 6;
// gdb attaches and walks every stack in a few seconds even on a loaded machine;
// past this it is itself stuck and the report goes out without it.
constexpr int gdbLimitSeconds = 60;

// Waits for a turn under way, and waits ended so far (see WaitingForATurn).
std::atomic<int> turnWaitsUnderWay { 0 };
std::atomic<unsigned> turnWaitsEnded { 0 };

// CPU seconds a process has used so far (all its threads), with its children
// that ended and were waited for: a test that runs many short programs one
// after another is busy through them even when none is alive at a sample.
// 0 once it has gone.
double ownCpuSeconds (const std::string& pid)
{
    std::ifstream stat ("/proc/" + pid + "/stat");
    std::string line;
    std::getline (stat, line);
    const auto afterName = line.rfind (')');   // the name may hold spaces and brackets
    if (afterName == std::string::npos)
        return 0.0;
    std::istringstream fields (line.substr (afterName + 1));
    std::string field;
    double ticks = 0.0;
    for (int number = 3; number <= 17 && fields >> field; ++number)
        if (number >= 14)   // utime, stime, cutime, cstime
            ticks += std::atof (field.c_str());
    return ticks / static_cast<double> (::sysconf (_SC_CLK_TCK));
}

// The same for a process and every process below it that still runs: a test
// that waits for a program or an encoder it started is busy through them.
double treeCpuSeconds (const std::string& pid, int depth = 0)
{
    auto seconds = ownCpuSeconds (pid);
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/" + pid + "/task", error))
    {
        std::ifstream children (task.path() / "children");
        for (std::string child; depth < 8 && children >> child;)
            seconds += treeCpuSeconds (child, depth + 1);
    }
    return seconds;
}

double processCpuSeconds()
{
    return treeCpuSeconds (std::to_string (::getpid()));
}

// Passes the framework's log on to standard error as it would go anyway, and
// prints the stacks when it kills a thread by force.
class StacksOnForcedKill final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        if (message.contains ("killing thread by force"))
        {
            std::fprintf (stderr, "*** crash: a thread is killed by force; where every thread stands:\n");
            printAllThreadStacks();
        }
    }
};

std::optional<int> waitForChild (pid_t child, int limitSeconds)
{
    for (int tenths = 0; tenths < limitSeconds * 10; ++tenths)
    {
        int status = 0;
        if (::waitpid (child, &status, WNOHANG) == child)
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        ::usleep (100000);
    }
    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    return std::nullopt;
}

// Starts gdb printing every thread's stack of `process` to standard error; its
// pid, or -1. Only async-signal-safe calls, so a signal handler may use it.
pid_t startGdbOn (const char* process)
{
    const auto child = ::fork();
    if (child == 0)
    {
        ::dup2 (STDERR_FILENO, STDOUT_FILENO);
        ::execlp ("gdb", "gdb", "-nx", "-batch", "-p", process, "-ex", "set pagination off", "-ex", "info threads",
                  "-ex", "thread apply all bt", static_cast<char*> (nullptr));
        const char message[] = "watchdog: could not run gdb (scripts/packages.txt lists it)\n";
        [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
        ::_exit (127);
    }
    return child;
}

// gdb's command line for this process, made before any crash: the signal
// handler may then only fork, exec and wait.
char ownPid[24] = {};
constexpr int fatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

void writeToStderr (const char* text)
{
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, std::strlen (text));
}

void reportFatalSignal (int signalNumber)
{
    writeToStderr ("\n*** crash: fatal signal ");
    writeToStderr (signalNumber == SIGSEGV ? "SIGSEGV" : signalNumber == SIGABRT ? "SIGABRT"
                                                     : signalNumber == SIGBUS    ? "SIGBUS"
                                                                                 : "SIGILL/SIGFPE");
    writeToStderr ("; where every thread stands:\n");
    if (const auto child = startGdbOn (ownPid); child > 0)
        waitForChild (child, gdbLimitSeconds);
    // Die of the signal itself, so the test runner sees what it was.
    ::signal (signalNumber, SIG_DFL);
    ::raise (signalNumber);
}
}   // namespace

std::chrono::milliseconds HangWatchdog::allowanceFromEnvironment()
{
    if (const char* value = std::getenv ("TWH_WATCHDOG_SECONDS"))
        if (const auto seconds = std::atof (value); seconds > 0.0)
            return std::chrono::milliseconds (static_cast<long long> (seconds * 1000.0));
    return std::chrono::milliseconds (allowanceMs (defaultAllowanceSeconds * 1000));
}

HangWatchdog::HangWatchdog (std::chrono::milliseconds allowanceToUse)
    : allowance (allowanceToUse), thread ([this] { watch(); })
{
}

HangWatchdog::~HangWatchdog()
{
    {
        const std::lock_guard<std::mutex> hold (mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void HangWatchdog::OnTestStart (const testing::TestInfo& test)
{
    {
        const std::lock_guard<std::mutex> hold (mutex);
        runningTest = std::string (test.test_suite_name()) + "." + test.name();
        started = Clock::now();
    }
    wake.notify_all();
}

void HangWatchdog::OnTestEnd (const testing::TestInfo&)
{
    {
        const std::lock_guard<std::mutex> hold (mutex);
        runningTest.clear();
    }
    wake.notify_all();
}

void HangWatchdog::watch()
{
    const auto period = allowance / samplesPerAllowance;
    std::unique_lock<std::mutex> hold (mutex);
    std::string watched;
    while (! stopping)
    {
        if (runningTest.empty())
        {
            wake.wait (hold);
            continue;
        }
        if (watched != runningTest)
        {
            watched = runningTest;
            samples.clear();
            lastTreeCpu = processCpuSeconds();
            busySeconds = 0.0;
        }
        // A child that ends takes its CPU time out of the tree's sum: count only growth.
        const auto treeCpu = processCpuSeconds();
        busySeconds += std::max (0.0, treeCpu - lastTreeCpu);
        lastTreeCpu = treeCpu;
        // A wait for a turn sleeps by design: the stretch judged starts after it.
        const auto waitsEnded = turnWaitsEnded.load();
        if (turnWaitsUnderWay.load() > 0 || waitsEnded != turnWaitsSeen)
        {
            samples.clear();
            turnWaitsSeen = waitsEnded;
        }
        samples.push_back ({ Clock::now(), busySeconds });
        if (const auto reason = hangReason (Clock::now()); ! reason.empty())
            reportHangAndExit (runningTest, reason);
        wake.wait_for (hold, period);
    }
}

std::string HangWatchdog::hangReason (Clock::time_point now)
{
    using Seconds = std::chrono::duration<double>;
    const auto ran = Seconds (now - started).count();
    const auto allowed = Seconds (allowance).count();
    if (ran >= hardLimitAllowances * allowed)
        return "still running after " + std::to_string (static_cast<int> (ran)) + " s";
    if (ran < allowed)
        return {};

    // The sample taken one allowance ago (or the first after the start).
    while (samples.size() > 1 && Seconds (now - samples[1].when).count() >= allowed)
        samples.pop_front();
    const auto window = Seconds (now - samples.front().when).count();
    const auto used = samples.back().cpuSeconds - samples.front().cpuSeconds;
    if (window < 0.9 * allowed || used >= busyShare * window)
        return {};
    char text[160];
    std::snprintf (text, sizeof (text), "asleep: %.1f s of CPU in the last %.0f s, after %.0f s", used, window, ran);
    return text;
}

WaitingForATurn::WaitingForATurn()
{
    ++turnWaitsUnderWay;
}

WaitingForATurn::~WaitingForATurn()
{
    ++turnWaitsEnded;
    --turnWaitsUnderWay;
}

void HangWatchdog::reportHangAndExit (const std::string& testName, const std::string& reason)
{
    std::fprintf (stderr, "\n*** watchdog: %s looks hung (%s); where every thread stands:\n", testName.c_str(),
                  reason.c_str());
    std::fflush (stderr);
    printAllThreadStacks();
    std::fprintf (stderr, "*** watchdog: %s FAILED: hung (%s; stacks above)\n", testName.c_str(), reason.c_str());
    std::fflush (stderr);
    std::fflush (stdout);
    // No destructors, no exit handlers: the hung threads may hold anything they need.
    ::_exit (3);
}

bool printAllThreadStacks()
{
    // A debugger that is our child may attach to us even where ptrace is limited
    // to ancestors (Yama's default).
    ::prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    return printThreadStacksOf (::getpid());
}

bool printThreadStacksOf (pid_t process)
{
    const auto target = std::to_string (process);
    const auto child = startGdbOn (target.c_str());
    if (child < 0)
    {
        std::perror ("watchdog: fork");
        return false;
    }
    const auto status = waitForChild (child, gdbLimitSeconds);
    if (! status.has_value())
        std::fprintf (stderr, "watchdog: gdb did not finish within %d s\n", gdbLimitSeconds);
    return status.has_value() && *status == 0;
}

void installCrashReport()
{
    static StacksOnForcedKill logger;
    juce::Logger::setCurrentLogger (&logger);
    if (runningSanitiser() != Sanitiser::none)
        return;   // the sanitiser reports fatal signals itself, with the stack
    std::snprintf (ownPid, sizeof (ownPid), "%d", static_cast<int> (::getpid()));
    ::prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    struct sigaction action
    {
    };
    action.sa_handler = reportFatalSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset (&action.sa_mask);
    for (const auto signalNumber : fatalSignals)
        ::sigaction (signalNumber, &action, nullptr);
}
}   // namespace test
