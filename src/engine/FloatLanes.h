#pragma once

#include <cstring>

// Four floats side by side in one SIMD register, for loops whose samples do not
// depend on one another: every operation here is the scalar operation lane by
// lane, in the same order and without fused multiply-adds, so a run done four
// samples at a time gives exactly the samples one at a time would. Any thread;
// no state.
namespace FloatLanes
{
typedef float Lanes __attribute__ ((vector_size (16)));
typedef int Mask __attribute__ ((vector_size (16)));   // a comparison's result: each lane all ones or zero
constexpr int numLanes = 4;

inline Lanes load (const float* source) noexcept
{
    Lanes v;
    std::memcpy (&v, source, sizeof (v));   // any alignment
    return v;
}

inline void store (float* destination, Lanes v) noexcept { std::memcpy (destination, &v, sizeof (v)); }

inline Lanes splat (float x) noexcept { return Lanes { x, x, x, x }; }

inline bool anyLane (Mask m) noexcept { return (m[0] | m[1] | m[2] | m[3]) != 0; }

// std::abs lane by lane: the sign bit cleared.
inline Lanes absolute (Lanes x) noexcept { return (Lanes) ((Mask) x & 0x7fffffff); }

// juce::jlimit lane by lane, NaN passing through as it does there.
inline Lanes limit (float low, float high, Lanes x) noexcept
{
    return x < splat (low) ? splat (low) : (splat (high) < x ? splat (high) : x);
}

// juce::jmax (running, x) lane by lane: a NaN in x never enters the running maximum.
inline Lanes runningMax (Lanes running, Lanes x) noexcept { return running < x ? x : running; }

inline float largestLane (Lanes x) noexcept
{
    auto largest = x[0];
    for (int i = 1; i < numLanes; ++i)
        largest = largest < x[i] ? x[i] : largest;
    return largest;
}

inline float laneSum (Lanes x) noexcept { return (x[0] + x[1]) + (x[2] + x[3]); }
}   // namespace FloatLanes
