/*
 * Splits a thread's elapsed time into running, waiting for a core and blocked, and finds the
 * build's slowdown from the sanitiser runtime loaded. Two moments are subtracted to drop the run
 * delay; taking off CPU time as well leaves the blocked part. The sanitiser is looked up once and
 * kept.
 */
#include "support/TimeAllowance.h"

#include <chrono>
#include <fstream>

#include <dlfcn.h>

namespace test
{
Sanitiser runningSanitiser() noexcept
{
    // Each sanitiser's runtime is a shared library the program links; its entry
    // point is there whatever the calling code was compiled with.
    static const Sanitiser found = ::dlsym (RTLD_DEFAULT, "__tsan_init") != nullptr   ? Sanitiser::thread
                                   : ::dlsym (RTLD_DEFAULT, "__asan_init") != nullptr ? Sanitiser::address
                                                                                      : Sanitiser::none;
    return found;
}

double buildSlowdown() noexcept
{
    switch (runningSanitiser())
    {
        case Sanitiser::thread: return 5.0;
        case Sanitiser::address: return 3.0;
        case Sanitiser::none: break;
    }
    return 1.0;
}

double threadRunDelayMs()
{
    std::ifstream stats ("/proc/thread-self/schedstat");
    // Both fields are nanoseconds; the first is read only to reach the second.
    unsigned long long onCpuNs = 0, runDelayNs = 0;
    if (! (stats >> onCpuNs >> runDelayNs))
        return 0.0;
    return static_cast<double> (runDelayNs) * 1.0e-6;
}

namespace
{
double steadyClockMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}
}   // namespace

ThreadMoment ThreadMoment::now()
{
    return { steadyClockMs(), threadRunDelayMs() };
}

double lessRunDelayMs (const ThreadMoment& from, const ThreadMoment& to) noexcept
{
    return (to.wallMs - from.wallMs) - (to.runDelayMs - from.runDelayMs);
}

double blockedMsDuring (const std::function<void()>& call)
{
    const auto before = ThreadMoment::now();
    const auto cpu = threadCpuMs();
    call();
    const auto cpuAfter = threadCpuMs();
    // With 50 ms on the clock, 10 ms of run delay and 15 ms of CPU time, 25 ms were blocked.
    return lessRunDelayMs (before, ThreadMoment::now()) - (cpuAfter - cpu);
}
}   // namespace test
