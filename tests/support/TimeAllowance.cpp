#include "support/TimeAllowance.h"

#include <chrono>
#include <fstream>

namespace test
{
double threadRunDelayMs()
{
    std::ifstream stats ("/proc/thread-self/schedstat");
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
} // namespace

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
    const auto wall = steadyClockMs(), cpu = threadCpuMs(), delay = threadRunDelayMs();
    call();
    const auto delayAfter = threadRunDelayMs(), cpuAfter = threadCpuMs(), wallAfter = steadyClockMs();
    return (wallAfter - wall) - (cpuAfter - cpu) - (delayAfter - delay);
}
} // namespace test
