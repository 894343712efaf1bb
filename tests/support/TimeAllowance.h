#pragma once

#include <ctime>
#include <functional>

// Time in tests. A limit a test keeps only as a safety net grows with the
// build's slowdown; work a test must bound is measured on the CPU clock of the
// thread doing it, which other processes on a busy machine cannot stretch.
namespace test
{
// The sanitiser the program under test runs with. In a sanitised tree the test
// code itself may be compiled plain (only the program's code is instrumented),
// so this is found at run time, from the sanitiser's runtime being loaded.
enum class Sanitiser
{
    none,
    address,
    thread
};
Sanitiser runningSanitiser() noexcept;

// How much slower than a plain optimised build this one runs. A sanitised build
// checks every memory access (address) or every synchronisation (thread), so any
// time allowance a test keeps as a safety net is multiplied by this.
double buildSlowdown() noexcept;

// Scales a safety-net allowance in milliseconds by the build's slowdown.
inline int allowanceMs (int plainBuildMs) noexcept
{
    return static_cast<int> (plainBuildMs * buildSlowdown());
}

// A wait for something that should happen (a window, a connection, a reply)
// gives up only as a safety net: a wait that ends early costs nothing, so the
// limit a quiet machine needs is stretched for a machine busy with other builds
// and tests (four times) and for the build's slowdown.
inline int safetyNetMs (int quietMachineMs) noexcept
{
    constexpr int busyMachineFactor = 4;
    return allowanceMs (busyMachineFactor * quietMachineMs);
}

// CPU time the calling thread has used, in milliseconds.
inline double threadCpuMs() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1000.0 + static_cast<double> (t.tv_nsec) * 1.0e-6;
}

// Milliseconds the calling thread has waited for a core while ready to run, since
// it started: what a busy machine adds to the thread's wall-clock time. A kernel
// without scheduler statistics gives 0.
double threadRunDelayMs();

// A moment on the calling thread: the steady clock and the thread's wait for a
// core so far. Between two moments of one thread, `lessRunDelayMs` is the time
// that passed less what a busy machine kept the thread waiting: the upper limit
// of something the thread must see happen in time is checked on that, so the
// machine's load is not counted as the code's lateness.
struct ThreadMoment
{
    double wallMs = 0.0;
    double runDelayMs = 0.0;

    static ThreadMoment now();
};

double lessRunDelayMs (const ThreadMoment& from, const ThreadMoment& to) noexcept;

// How long the calling thread spent blocked during `call` (asleep, or waiting
// for a lock, an event or another thread), in milliseconds: the time it was
// neither running nor ready to run. A busy machine makes a ready thread wait
// for a core, which the kernel counts apart (schedstat's run delay), so this
// stays what the call itself waited for however loaded the machine is.
double blockedMsDuring (const std::function<void()>& call);
}   // namespace test
