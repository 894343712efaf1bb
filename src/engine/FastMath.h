#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>

// Curves the blocks evaluate every sample, at a fraction of the standard
// library's cost. Any thread; no state.
//
// tanh, the saturation curve every saturating block shares: an odd rational
// curve, x (1 + p1 x² + p2 x⁴ + p3 x⁶) / (1 + q1 x² + ... + q4 x⁸), fitted to
// tanh on [0, 9] for the smallest largest error, evaluated in double so that its
// rounding never undoes its rise:
// - within 4.2e-7 of tanh everywhere (tested on the floats in [-20, 20]);
// - slope exactly 1 at 0, odd, never decreasing;
// - exactly ±1 from |x| = 8.19 on, just before the curve would first reach 1
//   (tanh is within 1.6e-7 of 1 there), and at ±inf; NaN stays NaN.
//
// sinOfPhase, for the slow LFOs that move the tape echoes' heads: sin (2 pi
// phase) for a phase in cycles, 0 <= phase < 1, within 7e-10 (the Taylor
// series to the 13th power on the quarter cycle nearest the phase).
//
// tanhOfPair, the tanh curve on both lanes of a SIMD register of two doubles.
namespace FastMath
{
// The tanh curve's fit, shared by its scalar and its lane-wise form.
namespace tanhFit
{
constexpr double saturatesAt = 8.19;
constexpr double p1 = 0.12834894262009891, p2 = 0.0028546029856591767, p3 = 1.0419091538818989e-5;
constexpr double q1 = 0.46167978574550892, q2 = 0.023417985951151289, q3 = 0.00022521905904368838,
                 q4 = 2.1441920994050805e-7;

// The curve before its limit, for a double or a pair of them alike, so both forms
// round alike. The powers of t are summed in pairs (Estrin's scheme) rather than
// one after another: the saturating feedback loops (phaser, filters) wait on this
// curve every sample, and the pairs halve how long it keeps them waiting.
template <typename Value>
inline Value curve (Value a) noexcept
{
    const auto t = a * a;
    const auto t2 = t * t;
    const auto numerator = (1.0 + p1 * t) + t2 * (p2 + p3 * t);
    const auto denominator = (1.0 + q1 * t) + t2 * ((q2 + q3 * t) + q4 * t2);
    return a * numerator / denominator;
}
}   // namespace tanhFit

inline float tanh (float x) noexcept
{
    using namespace tanhFit;

    const auto magnitude = std::abs (static_cast<double> (x));
    const auto a = magnitude > saturatesAt ? saturatesAt : magnitude;   // NaN passes through
    const auto y = magnitude >= saturatesAt ? 1.0 : curve (a);
    return std::copysign (static_cast<float> (y), x);
}

// Two doubles side by side, as one SIMD register holds a stereo frame.
typedef double DoublePair __attribute__ ((vector_size (16)));

// The sine's series on the quarter cycle nearest the phase, for a double or a
// pair of them alike, so both forms round alike.
template <typename Value>
inline Value sineSeries (Value x) noexcept
{
    const auto z = 6.283185307179586 * x;
    const auto z2 = z * z;
    return z * (1.0 + z2 * (-1.0 / 6.0 + z2 * (1.0 / 120.0 + z2 * (-1.0 / 5040.0 + z2 * (1.0 / 362880.0 + z2 * (-1.0 / 39916800.0 + z2 * (1.0 / 6227020800.0)))))));
}

inline double sinOfPhase (double phase) noexcept
{
    auto x = phase < 0.5 ? phase : phase - 1.0;            // -0.5 .. 0.5 cycles
    x = x > 0.25 ? 0.5 - x : (x < -0.25 ? -0.5 - x : x);   // sin (pi - a) = sin (a)
    return sineSeries (x);
}

// sinOfPhase() on both lanes at once (a tape echo's wow and flutter): each lane
// gets exactly the value sinOfPhase() gives it, for the cost of one series.
inline DoublePair sinOfPhasePair (DoublePair phase) noexcept
{
    const DoublePair half { 0.5, 0.5 }, quarter { 0.25, 0.25 };
    const auto x = phase < half ? phase : phase - 1.0;
    return sineSeries (x > quarter ? half - x : (x < -quarter ? -half - x : x));
}


// tanh() on both lanes of a pair of doubles: each lane is rounded to float on
// the way in and out as tanh() rounds it, so each gets exactly the value tanh()
// would give it, for the cost of one curve.
inline DoublePair tanhOfPair (DoublePair x) noexcept
{
    using namespace tanhFit;
    typedef float FloatPair __attribute__ ((vector_size (8)));
    typedef long long Bits __attribute__ ((vector_size (16)));

    const auto viaFloat = [] (DoublePair v) {
        return __builtin_convertvector(__builtin_convertvector(v, FloatPair), DoublePair);
    };
    const auto select = [] (Bits mask, DoublePair yes, DoublePair no) {
        return (DoublePair) (((Bits) yes & mask) | ((Bits) no & ~mask));
    };
    const DoublePair none {};
    const auto signBit = (Bits) (none * -1.0);   // -0.0: the sign bit alone

    const auto in = viaFloat (x);
    const auto magnitude = (DoublePair) ((Bits) in & ~signBit);
    const auto limit = none + saturatesAt;
    const auto a = select (magnitude > limit, limit, magnitude);   // NaN passes through
    const auto y = viaFloat (select (magnitude >= limit, none + 1.0, curve (a)));
    return (DoublePair) (((Bits) y & ~signBit) | ((Bits) in & signBit));
}

// For measurement only: while set, the curve handed to each block is std::tanh,
// so a test can render a block both ways and hear what the approximation
// changes. Read once per block; the program never sets it.
inline std::atomic<bool> exactTanhForReference { false };

struct Tanh
{
    bool exact = false;
    float operator() (float x) const noexcept { return exact ? std::tanh (x) : FastMath::tanh (x); }

    // The same curve on both lanes of a pair, each lane taken and given back rounded to float.
    DoublePair pair (DoublePair x) const noexcept
    {
        if (! exact)
            return tanhOfPair (x);
        for (int i = 0; i < 2; ++i)
            x[i] = std::tanh (static_cast<float> (x[i]));
        return x;
    }

    // The curve over a run of samples in place, two at a time.
    void run (float* samples, size_t numSamples) const noexcept
    {
        size_t i = 0;
        for (; i + 1 < numSamples; i += 2)
        {
            const auto y = pair (DoublePair { samples[i], samples[i + 1] });
            samples[i] = static_cast<float> (y[0]);
            samples[i + 1] = static_cast<float> (y[1]);
        }
        if (i < numSamples)
            samples[i] = (*this) (samples[i]);
    }
};

// Audio thread, once per block: the curve to saturate this block with.
inline Tanh tanhForThisBlock() noexcept
{
    return { exactTanhForReference.load (std::memory_order_relaxed) };
}
}   // namespace FastMath
