#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// One second-order section (transposed direct form II) run on both sides of a
// stereo signal at once: left and right sit side by side in one SIMD register,
// so every multiply and add serves the two channels. The state is kept in double
// precision: a section tuned low (a 20 Hz peak, a 40 Hz shelf) has its poles so
// close to 1 that single-precision state turns the rounding of every sample into
// audible low rumble, about -68 dBFS under a loud mix.
//
// Plain data for one thread: the audio thread owns it; coefficients arrive
// through the owner's own hand-over.
struct StereoBiquad
{
    using Lanes = juce::dsp::SIMDRegister<double>;   // lane 0 left, lane 1 right
    static_assert (Lanes::SIMDNumElements >= 2, "a register holds at least both sides");

    // b0, b1, b2, a1, a2, already divided by a0.
    using Coefficients = std::array<float, 5>;

    static Lanes frame (float left, float right) noexcept
    {
        alignas (Lanes::SIMDRegisterSize) double sides[Lanes::SIMDNumElements] {};
        sides[0] = left;
        sides[1] = right;
        return Lanes::fromRawArray (sides);
    }

    static float left (Lanes x) noexcept { return static_cast<float> (x.get (0)); }
    static float right (Lanes x) noexcept { return static_cast<float> (x.get (1)); }

    void setCoefficients (const Coefficients& c) noexcept
    {
        b0 = Lanes::expand (c[0]);
        b1 = Lanes::expand (c[1]);
        b2 = Lanes::expand (c[2]);
        a1 = Lanes::expand (c[3]);
        a2 = Lanes::expand (c[4]);
    }

    void reset() noexcept { s1 = s2 = Lanes::expand (0.0); }

    Lanes processFrame (Lanes x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    Lanes b0 = Lanes::expand (1.0), b1 = Lanes::expand (0.0), b2 = Lanes::expand (0.0);
    Lanes a1 = Lanes::expand (0.0), a2 = Lanes::expand (0.0);
    Lanes s1 = Lanes::expand (0.0), s2 = Lanes::expand (0.0);
};
