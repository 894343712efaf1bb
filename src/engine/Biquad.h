#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

// Second-order sections (transposed direct form II) for the audio thread, plain
// data its owner keeps: coefficients arrive through the owner's own hand-over.
//
// A design as the framework's ArrayCoefficients makes it (b0, b1, b2, a0, a1,
// a2), divided by a0 exactly as its IIR::Coefficients does.
inline std::array<float, 5> normalisedDesign (const std::array<float, 6>& design) noexcept
{
    const auto a0Inverse = design[3] != 0.0f ? 1.0f / design[3] : 0.0f;
    return { design[0] * a0Inverse, design[1] * a0Inverse, design[2] * a0Inverse, design[4] * a0Inverse,
             design[5] * a0Inverse };
}

// One section on one channel in single precision, with the framework's
// IIR::Filter arithmetic step for step (swapping one for the other changes no
// sample), but inline and without its per-sample checks.
struct Biquad
{
    // b0, b1, b2, a1, a2, already divided by a0.
    void setCoefficients (const std::array<float, 5>& c) noexcept
    {
        b0 = c[0];
        b1 = c[1];
        b2 = c[2];
        a1 = c[3];
        a2 = c[4];
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

    float processSample (float x) noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

// One section run on both sides of a
// stereo signal at once: left and right sit side by side in one SIMD register,
// so every multiply and add serves the two channels. The state is kept in double
// precision: a section tuned low (a 20 Hz peak, a 40 Hz shelf) has its poles so
// close to 1 that single-precision state turns the rounding of every sample into
// audible low rumble, about -68 dBFS under a loud mix.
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
