#pragma once

#include <atomic>
#include <cmath>

// The saturation curve every saturating block shares: tanh at a fraction of
// std::tanh's cost. An odd rational curve, x (1 + p1 x² + p2 x⁴ + p3 x⁶) /
// (1 + q1 x² + ... + q4 x⁸), fitted to tanh on [0, 9] for the smallest largest
// error, evaluated in double so that its rounding never undoes its rise:
// - within 4.2e-7 of tanh everywhere (tested on every float in [-20, 20]);
// - slope exactly 1 at 0, odd, never decreasing;
// - exactly ±1 from |x| = 8.19 on, just before the curve would first reach 1
//   (tanh is within 1.6e-7 of 1 there), and at ±inf; NaN stays NaN.
// Any thread; no state.
namespace FastMath
{
inline float tanh (float x) noexcept
{
    constexpr double saturatesAt = 8.19;
    constexpr double p1 = 0.12834894262009891, p2 = 0.0028546029856591767, p3 = 1.0419091538818989e-5;
    constexpr double q1 = 0.46167978574550892, q2 = 0.023417985951151289, q3 = 0.00022521905904368838,
                     q4 = 2.1441920994050805e-7;

    const auto magnitude = std::abs (static_cast<double> (x));
    const auto a = magnitude > saturatesAt ? saturatesAt : magnitude;   // NaN passes through
    const auto t = a * a;
    const auto curve = a * (1.0 + t * (p1 + t * (p2 + t * p3))) / (1.0 + t * (q1 + t * (q2 + t * (q3 + t * q4))));
    const auto y = magnitude >= saturatesAt ? 1.0 : curve;
    return std::copysign (static_cast<float> (y), x);
}

// For measurement only: while set, the curve handed to each block is std::tanh,
// so a test can render a block both ways and hear what the approximation
// changes. Read once per block; the program never sets it.
inline std::atomic<bool> exactTanhForReference { false };

struct Tanh
{
    bool exact = false;
    float operator() (float x) const noexcept { return exact ? std::tanh (x) : FastMath::tanh (x); }
};

// Audio thread, once per block: the curve to saturate this block with.
inline Tanh tanhForThisBlock() noexcept
{
    return { exactTanhForReference.load (std::memory_order_relaxed) };
}
} // namespace FastMath
