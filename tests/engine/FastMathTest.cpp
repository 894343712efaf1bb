// The shared tanh curve: its bound, shape and ends on every float it will meet,
// and each block that saturates through it heard against the same block on
// std::tanh.

#include "engine/DeckFilter.h"
#include "engine/FastMath.h"
#include "engine/MicChain.h"
#include "engine/Phaser.h"
#include "engine/SirenGenerator.h"
#include "engine/SpringReverb.h"
#include "engine/TapeDelay.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace
{
float floatFromBits (std::uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// A block set up for a drive (the input's peak) and run over an input.
using Render = std::function<juce::AudioBuffer<float> (juce::AudioBuffer<float>, float drive)>;

// Renders the same input twice, once as the program does and once with
// std::tanh, and returns the difference.
juce::AudioBuffer<float> fastLessExact (const Render& render, const juce::AudioBuffer<float>& input, float drive)
{
    auto fast = render (input, drive);
    FastMath::exactTanhForReference = true;
    const auto exact = render (input, drive);
    FastMath::exactTanhForReference = false;
    for (int ch = 0; ch < fast.getNumChannels(); ++ch)
        fast.addFrom (ch, 0, exact, ch, 0, fast.getNumSamples(), -1.0f);
    return fast;
}

template <typename Block, typename SetUp, typename Process>
Render blockRender (SetUp setUp, Process process)
{
    return [=] (juce::AudioBuffer<float> input, float drive) {
        Block block;
        setUp (block, drive);
        return test::renderInPlace (std::move (input), test::defaultBlock,
                                    [&] (juce::dsp::AudioBlock<float>& b) { process (block, b); });
    };
}
}   // namespace

TEST (FastMath, TanhStaysWithinItsBoundAndNeverFallsOnEveryFloatUpToTwenty)
{
    // Every float from 2^-12 up to 20, and every 997th below, where tanh departs
    // from x by less than 5e-12 (the curve is odd by construction: its sign is
    // copied from x).
    const auto denseFrom = bitsOf (1.0f / 4096.0f);
    double worst = 0.0;
    float worstAt = 0.0f, previous = 0.0f;
    std::uint64_t falls = 0;
    for (auto bits = bitsOf (0.0f); bits <= bitsOf (20.0f); bits += bits < denseFrom ? 997 : 1)
    {
        const auto x = floatFromBits (bits);
        const auto y = FastMath::tanh (x);
        const auto error = std::abs (static_cast<double> (y) - std::tanh (static_cast<double> (x)));
        if (error > worst)
        {
            worst = error;
            worstAt = x;
        }
        falls += y < previous ? 1 : 0;
        previous = y;
    }
    EXPECT_LE (worst, 4.2e-7) << "at " << worstAt;
    EXPECT_EQ (falls, 0u);
}

TEST (FastMath, TanhIsOddUnitySlopedAndSaturatesExactly)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float x, expected;
    };
    for (const auto c : { Case { 0.0f, 0.0f }, Case { 8.19f, 1.0f }, Case { 9.0f, 1.0f }, Case { 20.0f, 1.0f },
                          Case { 1e30f, 1.0f }, Case { infinity, 1.0f }, Case { 1e-6f, 1e-6f }, Case { -1e-20f, -1e-20f } })
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (FastMath::tanh (c.x), c.expected);
        EXPECT_EQ (FastMath::tanh (-c.x), -c.expected);
    }
    for (const auto x : { 0.3f, 1.0f, 2.7f, 5.5f })
        EXPECT_EQ (FastMath::tanh (-x), -FastMath::tanh (x));
    EXPECT_TRUE (std::isnan (FastMath::tanh (std::numeric_limits<float>::quiet_NaN())));
}

// The blocks saturate a stereo frame with one call on a pair of doubles: each
// side must come out bit for bit as the single curve gives it, whatever the
// other side holds, including the ends, NaN and infinity.
TEST (FastMath, TanhOfPairGivesEachSideExactlyWhatTanhGivesIt)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto sameBits = [] (double lane, float expected) {
        return bitsOf (static_cast<float> (lane)) == bitsOf (expected) || (std::isnan (lane) && std::isnan (expected));
    };
    std::uint64_t mismatches = 0;
    float firstMismatch = 0.0f;
    // Every 61st float from 0 to beyond the saturation, each paired with a
    // negative partner from elsewhere on the curve.
    for (auto bits = bitsOf (0.0f); bits <= bitsOf (30.0f); bits += 61)
    {
        const auto x = floatFromBits (bits);
        const auto partner = -floatFromBits (bitsOf (30.0f) - (bits - bitsOf (0.0f)));
        const auto y = FastMath::tanhOfPair (FastMath::DoublePair { x, partner });
        if (! sameBits (y[0], FastMath::tanh (x)) || ! sameBits (y[1], FastMath::tanh (partner)))
            firstMismatch = mismatches++ == 0 ? x : firstMismatch;
    }
    EXPECT_EQ (mismatches, 0u) << "first at " << firstMismatch;

    for (const auto x : { 0.0f, -0.0f, 8.19f, -8.19f, 1e30f, -infinity, infinity, nan, 1e-30f, 3.0e-39f })
    {
        SCOPED_TRACE (x);
        // A double just off a float rounds as a float sample would before the curve.
        const auto y = FastMath::tanhOfPair (FastMath::DoublePair { static_cast<double> (x) * (1.0 + 1e-12), 0.5 });
        EXPECT_TRUE (sameBits (y[0], FastMath::tanh (x)));
        EXPECT_TRUE (sameBits (y[1], FastMath::tanh (0.5f)));
    }
}

TEST (FastMath, SineOfPhaseStaysWithinItsBoundOverTheWholeCycle)
{
    constexpr int steps = 1 << 20;
    double worst = 0.0;
    for (int i = 0; i < steps; ++i)
    {
        const auto phase = static_cast<double> (i) / steps;
        worst = std::max (worst, std::abs (FastMath::sinOfPhase (phase) - std::sin (juce::MathConstants<double>::twoPi * phase)));
    }
    EXPECT_LE (worst, 7e-10);
    EXPECT_EQ (FastMath::sinOfPhase (0.0), 0.0);
    EXPECT_EQ (FastMath::sinOfPhase (0.5), 0.0);
}

// A tape echo's wow and flutter share one call on a pair: each lane must be bit
// for bit the single sine, whichever quarter of the cycle the other lane is in.
TEST (FastMath, SineOfPhasePairGivesEachLaneExactlyWhatTheSineGivesIt)
{
    constexpr int steps = 1 << 16;
    std::uint64_t mismatches = 0;
    double firstMismatch = -1.0;
    for (int i = 0; i < steps; ++i)
    {
        const auto phase = static_cast<double> (i) / steps;
        const auto partner = std::fmod (phase * 7.0 + 0.3, 1.0);
        const auto y = FastMath::sinOfPhasePair (FastMath::DoublePair { phase, partner });
        if (y[0] != FastMath::sinOfPhase (phase) || y[1] != FastMath::sinOfPhase (partner))
            firstMismatch = mismatches++ == 0 ? phase : firstMismatch;
    }
    for (const auto phase : { 0.0, 0.25, 0.5, 0.75, std::nextafter (1.0, 0.0) })
    {
        const auto y = FastMath::sinOfPhasePair (FastMath::DoublePair { phase, phase });
        if (y[0] != FastMath::sinOfPhase (phase) || y[1] != y[0])
            firstMismatch = mismatches++ == 0 ? phase : firstMismatch;
    }
    EXPECT_EQ (mismatches, 0u) << "first at phase " << firstMismatch;
}

// Ten seconds of noise at three levels into each block, the level standing for
// how hard its saturation is driven: the curve's error never adds up to anything
// as loud as -80 dBFS, even inside a feedback loop.
TEST (FastMath, EveryBlockThatSaturatesSoundsAsWithStdTanh)
{
    const auto rate = test::defaultRate;
    struct Case
    {
        const char* block;
        Render render;
    };
    const Case cases[] = {
        { "deck filter at Q 6", blockRender<DeckFilter> ([=] (DeckFilter& f, float) {
              f.prepare (test::spec());
              f.setCutoff (1200.0f);
              f.setResonance (6.0f);
              f.setEnabled (true); }, [] (DeckFilter& f, juce::dsp::AudioBlock<float>& b) { f.process (b); }) },
        { "phaser", blockRender<Phaser> ([=] (Phaser& p, float) {
              p.prepare (rate);
              p.enabled = true;
              p.rate = 1.0f; }, [] (Phaser& p, juce::dsp::AudioBlock<float>& b) { p.process (b); }) },
        { "microphone drive and gate", blockRender<float> ([] (float& envelope, float) { envelope = 0.0f; },
                                                           [] (float& envelope, juce::dsp::AudioBlock<float>& b) {
                                                               micChain::gateAndDrive (b.getChannelPointer (0), b.getChannelPointer (1), (int) b.getNumSamples(),
                                                                                       envelope, true, micChain::defaultGateThreshold);
                                                           }) },
        { "spring reverb thrown", blockRender<SpringReverb> ([] (SpringReverb& r, float) {
              r.send1 = true;
              r.throwActive = true;
              r.prepare (test::spec()); }, [] (SpringReverb& r, juce::dsp::AudioBlock<float>& b) { r.process (b); }) },
        { "siren over the input, its volume following the drive", blockRender<SirenGenerator> ([=] (SirenGenerator& s, float drive) {
              s.prepare (rate);
              s.volume = juce::jmin (1.0f, drive);
              s.waveform = 2;
              s.setTrigger (true); }, [] (SirenGenerator& s, juce::dsp::AudioBlock<float>& b) { s.render (b); }) },
        { "singing tape echo", blockRender<TapeDelay> ([=] (TapeDelay& d, float) {
              d.setDelayMs (120.0f);
              d.setFeedback (1.1f);
              d.prepare (rate); }, [] (TapeDelay& d, juce::dsp::AudioBlock<float>& b) {
              d.sendIn (b, 1.0f, false);
              d.process (b); }) },
    };
    for (const auto& c : cases)
        for (const auto drive : { 0.1f, 0.7f, 3.0f })
        {
            SCOPED_TRACE (testing::Message() << c.block << ", noise peak " << drive);
            const auto input = test::whiteNoise (drive, 10 * static_cast<int> (rate));
            const auto difference = fastLessExact (c.render, input, drive);
            EXPECT_LT (test::rmsDb (difference), -80.0f);
        }
}
