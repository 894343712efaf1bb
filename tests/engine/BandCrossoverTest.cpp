#include "engine/BandCrossover.h"

#include "BandCrossoverFixture.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

namespace
{
using namespace test::crossover;

// Level of a tone through the crossover relative to the tone itself, measured once
// every ramp has settled.
float toneGainDb (BandCrossover& x, double freqHz, double rate = test::defaultRate)
{
    const int frames = static_cast<int> (rate);   // one second
    const auto out = render (x, test::sine (freqHz, 0.5f, frames, rate));
    return test::toneDb (out, freqHz, rate, 0, frames / 2, frames / 2) - test::gainToDb (0.5f);
}

// The magnitude response in dB of an impulse response at the given frequency.
double responseDb (const juce::AudioBuffer<float>& ir, int start, int length, double freqHz, double rate)
{
    std::complex<double> sum = 0.0;
    const auto* d = ir.getReadPointer (0);
    for (int i = 0; i < length; ++i)
        sum += static_cast<double> (d[start + i]) * std::polar (1.0, -juce::MathConstants<double>::twoPi * freqHz * i / rate);
    return 20.0 * std::log10 (std::abs (sum));
}
}   // namespace

TEST (BandCrossover, LinearPhaseAtUnityIsTheInputDelayedAndReportsItsLatency)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        BandCrossover x;
        prepare (x, true, rate);
        EXPECT_EQ (x.getLatencySamples(), latency);
        EXPECT_EQ (x.getDelayRingLength(), 2048);

        const auto input = test::whiteNoise (0.5f, 20000);
        const auto out = render (x, input);
        EXPECT_LE (test::maxDifference (out, test::delayed (input, latency)), 1.0e-5f);

        x.firMode = false;
        EXPECT_EQ (x.getLatencySamples(), 0);
    }
}

TEST (BandCrossover, LinearPhaseEqualsTheDirectSumOfFilteredBands)
{
    // Bands at steady, different gains: the output must equal the bands computed
    // tap by tap and added with their gains, whatever the block sizes.
    const float gainsDb[] = { -6.0f, 0.0f, -12.0f, 3.0f };
    const auto input = test::whiteNoise (0.5f, 12000, 2, 7);
    const double rate = test::defaultRate;

    std::vector<std::vector<float>> kernels;
    for (const auto hz : { 90.0f, 200.0f, 4500.0f })
        kernels.push_back (BandCrossover::designLowPassKernel (rate, hz));

    for (const int block : { 512, 100, 37 })
    {
        SCOPED_TRACE (block);
        BandCrossover x;
        prepare (x, true, rate, 512);
        for (int b = 0; b < 4; ++b)
            x.setBandGain (b, gainsDb[b]);
        const auto out = render (x, input, block);

        float worst = 0.0f;
        const auto* in = input.getReadPointer (0);
        for (int n = 6000; n < input.getNumSamples(); ++n)
        {
            double low[3] = {};
            for (int k = 0; k < 3; ++k)
                for (int t = 0; t < BandCrossover::kernelLength; ++t)
                    low[k] += static_cast<double> (kernels[static_cast<size_t> (k)][static_cast<size_t> (t)]) * in[n - t];
            const double bands[] = { low[0], low[1] - low[0], low[2] - low[1], in[n - latency] - low[2] };
            double expected = 0.0;
            for (int b = 0; b < 4; ++b)
                expected += std::pow (10.0, gainsDb[b] / 20.0) * bands[b];
            worst = std::max (worst, static_cast<float> (std::abs (expected - out.getSample (0, n))));
        }
        EXPECT_LE (worst, 1.0e-5f);
    }
}

TEST (BandCrossover, StandardModeBandsSumFlatForAnySplits)
{
    // All four soloed keeps the tree running with every band at unity.
    const double rate = test::defaultRate;
    struct Splits
    {
        float a, b, c;
    };
    for (const auto s : { Splits { 90, 200, 4500 }, Splits { 40, 400, 8000 }, Splits { 400, 200, 800 } })
    {
        SCOPED_TRACE (testing::Message() << s.a << " " << s.b << " " << s.c);
        BandCrossover x;
        prepare (x, false, rate);
        x.setSplitFrequency (0, s.a);
        x.setSplitFrequency (1, s.b);
        x.setSplitFrequency (2, s.c);
        for (int b = 0; b < 4; ++b)
            x.setBandSolo (b, true);

        constexpr int start = 4800, length = 32768;
        const auto out = render (x, test::impulse (start + length, start));
        for (double hz = 20.0; hz <= 20000.0; hz *= 1.0595)
            EXPECT_NEAR (responseDb (out, start, length, hz, rate), 0.0, 0.1) << hz << " Hz";
    }
}

TEST (BandCrossover, KillsTakeTheirBandOut)
{
    // The linear-phase low-passes are 1023 taps long: their slope around the lowest
    // split is gentler than the Linkwitz-Riley pair's, so SUB reaches less deep at 40 Hz.
    struct Case
    {
        Band killed;
        double toneHz;
        float standardDb, linearPhaseDb;
        double keptHz;
    };
    const Case cases[] = { { sub, 40.0, -25.0f, -19.0f, 0.0 },
                           { bass, 140.0, -9.0f, -9.0f, 1000.0 },
                           { mid, 1000.0, -40.0f, -40.0f, 0.0 },
                           { high, 10000.0, -30.0f, -30.0f, 0.0 } };
    for (const auto& mode : bothModes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << mode.name << ", band " << c.killed);
            BandCrossover x;
            prepare (x, mode.linearPhase);
            x.setBandKill (c.killed, true);
            EXPECT_LE (toneGainDb (x, c.toneHz), mode.linearPhase ? c.linearPhaseDb : c.standardDb);
            if (c.keptHz > 0.0)
            {
                EXPECT_NEAR (toneGainDb (x, c.keptHz), 0.0, 0.1);
            }
        }
}

TEST (BandCrossover, MovingASplitUnderSteadyGainsMovesTheBandEdges)
{
    // The gains stay where they are while a split moves across a 1 kHz tone: the
    // tone must follow the band it now falls in, not the one it fell in before.
    struct Case
    {
        const char* name;
        Band killed;
        float movedSplitHz;
        bool killedBefore;
    };
    const Case cases[] = { { "the tone leaves the killed band", mid, 250.0f, true },
                           { "the tone enters the killed band", high, 250.0f, false } };
    for (const auto& mode : bothModes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << mode.name << ", " << c.name);
            BandCrossover x;
            prepare (x, mode.linearPhase);
            x.setBandKill (c.killed, true);
            const auto before = toneGainDb (x, 1000.0);
            x.setSplitFrequency (2, c.movedSplitHz);
            const auto after = toneGainDb (x, 1000.0);
            EXPECT_LE (c.killedBefore ? before : after, -30.0f);
            EXPECT_NEAR (c.killedBefore ? after : before, 0.0f, 0.1f);
        }
}

TEST (BandCrossover, KillSoloAndGainRules)
{
    struct Case
    {
        const char* name;
        std::function<void (BandCrossover&)> set;
        float lowDb, midDb, highDb;   // 30 Hz, 1 kHz, 12 kHz relative to the input
        float tolerance;
    };
    constexpr float gone = -200.0f;
    const Case cases[] = {
        { "kill beats solo", [] (BandCrossover& x) { x.setBandSolo (mid, true); x.setBandKill (mid, true); }, gone, gone, gone, 0.0f },
        { "two solos", [] (BandCrossover& x) { x.setBandSolo (sub, true); x.setBandSolo (high, true); }, 0.0f, gone, 0.0f, 0.6f },
        { "fader bottom", [] (BandCrossover& x) { x.setBandGain (mid, -24.0f); }, 0.0f, gone, 0.0f, 0.3f },
        { "just above the bottom", [] (BandCrossover& x) { for (int b = 0; b < 4; ++b) x.setBandGain (b, -23.4f); },
          -23.4f, -23.4f, -23.4f, 0.1f },
    };
    for (const auto& mode : bothModes)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << mode.name << ", " << c.name);
            BandCrossover x;
            prepare (x, mode.linearPhase);
            c.set (x);
            const float measured[] = { toneGainDb (x, 30.0), toneGainDb (x, 1000.0), toneGainDb (x, 12000.0) };
            const float expected[] = { c.lowDb, c.midDb, c.highDb };
            for (int i = 0; i < 3; ++i)
            {
                if (expected[i] == gone)
                {
                    EXPECT_LE (measured[i], -40.0f) << i;
                }
                else
                {
                    EXPECT_NEAR (measured[i], expected[i], c.tolerance) << i;
                }
            }
        }
}

TEST (BandCrossover, StandardModeWithNothingAlteredPassesTheInputUntouched)
{
    BandCrossover x;
    prepare (x, false);
    x.setBandGain (bass, 0.04f);   // within the dead zone
    const auto input = test::whiteNoise (0.8f, 48000);
    EXPECT_EQ (test::maxDifference (render (x, input), input), 0.0f);

    // Also after a kill came and went, once the tree has faded out again.
    x.setBandKill (sub, true);
    render (x, input);
    x.setBandKill (sub, false);
    render (x, input);
    EXPECT_EQ (test::maxDifference (render (x, input), input), 0.0f);
}

TEST (BandCrossover, SplitFrequenciesAreClampedAndNonFiniteOnesRejected)
{
    BandCrossover x;
    prepare (x, false);
    x.setSplitFrequency (0, std::numeric_limits<float>::quiet_NaN());
    x.setSplitFrequency (1, std::numeric_limits<float>::infinity());
    EXPECT_EQ (x.splitFrequencies[0], 90.0f);
    EXPECT_EQ (x.splitFrequencies[1], 200.0f);

    x.setSplitFrequency (0, 5.0f);
    EXPECT_EQ (x.splitFrequencies[0], 20.0f);
    x.setSplitFrequency (2, 30000.0f);
    EXPECT_EQ (x.splitFrequencies[2], 20000.0f);

    // The session reader stores splits itself; a NaN there is replaced too.
    x.splitFrequencies[2] = std::numeric_limits<float>::quiet_NaN();
    x.updateIirCoefficients();
    x.updateFirKernels();
    EXPECT_EQ (x.splitFrequencies[2], 20000.0f);

    for (const auto& mode : bothModes)
    {
        SCOPED_TRACE (mode.name);
        x.firMode = mode.linearPhase;
        x.setBandKill (bass, true);
        EXPECT_TRUE (test::allFinite (render (x, test::whiteNoise (0.5f, 20000))));
    }
}

TEST (BandCrossover, SplitsPastHalfTheRateAreDesignedJustBelowIt)
{
    // A 20 kHz split is allowed at any rate; on a 32 or 22.05 kHz device it lies at
    // or past half the rate, and a design there would be unstable or meaningless.
    // Designed just below it, HIGH holds almost nothing, so killing it keeps the mix.
    struct Case
    {
        double rate, probeHz;
    };
    for (const auto& mode : bothModes)
        for (const auto c : { Case { 32000.0, 10000.0 }, Case { 22050.0, 5000.0 } })
        {
            SCOPED_TRACE (testing::Message() << mode.name << ", " << c.rate << " Hz");
            BandCrossover x;
            prepare (x, mode.linearPhase, c.rate);
            x.setSplitFrequency (2, 20000.0f);
            x.setBandKill (high, true);
            EXPECT_TRUE (test::allFinite (render (x, test::whiteNoise (0.5f, 20000))));
            for (const double hz : { 1000.0, c.probeHz })
                EXPECT_NEAR (toneGainDb (x, hz, c.rate), 0.0, 0.1) << hz << " Hz";
        }
}

TEST (BandCrossover, AnyUpdateRederivesFromTheStoredSplits)
{
    // Index 3 stores nothing, but a split written directly (as the session reader
    // does) takes effect through it.
    for (const auto& mode : bothModes)
    {
        SCOPED_TRACE (mode.name);
        BandCrossover x;
        prepare (x, mode.linearPhase);
        x.setBandKill (sub, true);
        EXPECT_GT (toneGainDb (x, 500.0), -1.0f);
        x.splitFrequencies[0] = 2000.0f;
        x.setSplitFrequency (3, 100.0f);
        EXPECT_EQ (x.splitFrequencies[0], 2000.0f);
        EXPECT_LT (toneGainDb (x, 500.0), -25.0f);
    }
}

TEST (BandCrossover, SwitchedOffItLeavesTheBlockAndTheMetersAlone)
{
    for (const auto& mode : bothModes)
    {
        SCOPED_TRACE (mode.name);
        BandCrossover x;
        prepare (x, mode.linearPhase);
        render (x, test::sine (1000.0, 0.5f, 4800));
        const float before = x.bandLevel[mid].load();
        x.enabled = false;
        x.setBandKill (mid, true);
        x.setBandSolo (high, true);
        const auto input = test::sine (1000.0, 0.9f, 9600);
        EXPECT_EQ (test::maxDifference (render (x, input), input), 0.0f);
        EXPECT_EQ (x.bandLevel[mid].load(), before);
        EXPECT_EQ (x.getLatencySamples(), 0);
    }
}

TEST (BandCrossover, MetersShowTheOutputPeakAndAKilledBandFalls)
{
    for (const auto& mode : bothModes)
    {
        SCOPED_TRACE (mode.name);
        BandCrossover x;
        prepare (x, mode.linearPhase);
        x.setBandGain (high, -3.0f);   // wakes the standard tree
        auto tone = test::sine (1000.0, 0.5f, 512 * 100);
        juce::dsp::AudioBlock<float> whole (tone);
        const auto processBlock = [&] (int index) { x.process (whole.getSubBlock (static_cast<size_t> (index) * 512, 512)); };

        for (int i = 0; i < 80; ++i)
            processBlock (i);
        for (int b = 0; b < 4; ++b)
            EXPECT_NEAR (x.bandLevel[b].load(), 0.5f, 0.01f) << b;

        x.setBandKill (sub, true);
        for (int i = 80; i < 90; ++i)   // the kill ramps out within a few blocks
            processBlock (i);
        const float level = x.bandLevel[sub].load();
        processBlock (90);
        EXPECT_NEAR (x.bandLevel[sub].load(), level * 0.85f, 1.0e-6f);
        EXPECT_NEAR (x.bandLevel[mid].load(), 0.5f, 0.01f);
    }
}
