#pragma once

// How much slower than a plain optimised build this one runs. A sanitised build
// checks every memory access (address) or every synchronisation (thread), so any
// time allowance a test keeps as a safety net is multiplied by this.
namespace test
{
#if defined(__SANITIZE_THREAD__)
constexpr double buildSlowdown = 5.0;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double buildSlowdown = 3.0;
#else
constexpr double buildSlowdown = 1.0;
#endif

// Scales a safety-net allowance in milliseconds by the build's slowdown.
constexpr int allowanceMs (int plainBuildMs) noexcept
{
    return static_cast<int> (plainBuildMs * buildSlowdown);
}
} // namespace test
