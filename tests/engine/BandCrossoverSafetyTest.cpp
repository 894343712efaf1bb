// How the crossover behaves across switches, resets and hostile input, and that it
// never allocates while rendering.

#include "engine/BandCrossover.h"

#include "BandCrossoverFixture.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using namespace test::crossover;

float largestStep (const juce::AudioBuffer<float>& b, int start, int end)
{
    // The end is exclusive and the first step measured is the one from start to start + 1. A range
    // of fewer than two frames gives 0.
    float step = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start + 1; i < end; ++i)
            step = std::max (step, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
    return step;
}
}   // namespace

TEST (BandCrossover, FirstKillAfterALongRestKeepsTheLevel)
{
    // A minute of nothing altered, then HIGH is killed under a 1 kHz tone: the tone
    // must not drop out while the tree takes over.
    BandCrossover x;
    prepare (x, false);
    // The length is a whole number of blocks, so the loop below needs no shorter last one.
    const auto tone = test::sine (1000.0, 0.5f, 512 * 5720);   // just over 61 s, whole blocks
    auto block = tone;
    juce::dsp::AudioBlock<float> whole (block);
    // 2880000 frames are exactly 5625 blocks of 512. The switch has to fall on a block start, or
    // the comparison in the loop would never be true and no band would be killed.
    const int switchAt = 48000 * 60;
    for (int start = 0; start < tone.getNumSamples(); start += 512)
    {
        if (start == switchAt)
            x.setBandKill (high, true);
        auto b = whole.getSubBlock (static_cast<size_t> (start), 512);
        x.process (b);
    }
    // The reference level is taken half a second after the kill, when the changeover is long over.
    const float steady = test::rmsDb (block, 0, switchAt + 24000, 4800);
    // 48 frames are 1 ms, one full period of the tone, so a steady tone reads the same in each
    // window. A hundred windows cover the first 100 ms, and a short dropout cannot hide in a
    // longer average.
    for (int w = switchAt; w < switchAt + 4800; w += 48)
        EXPECT_NEAR (test::rmsDb (block, 0, w, 48), steady, 1.5f) << (w - switchAt) / 48 << " ms";
}

TEST (BandCrossover, WakingAndRestingMakeNoStepsLargerThanTheSignal)
{
    const auto input = test::mix (test::sine (60.0, 0.4f, 512 * 300), test::sine (1000.0, 0.2f, 512 * 300));
    // The input's own steepest step is the measure: switching may add no more than 5 percent to
    // it.
    const float ownStep = largestStep (input, 0, input.getNumSamples());

    BandCrossover x;
    prepare (x, false);
    auto out = input;
    juce::dsp::AudioBlock<float> whole (out);
    for (int start = 0; start < out.getNumSamples(); start += 512)
    {
        // HIGH is killed for blocks 100 to 199. The 100 blocks after that, about a second, leave
        // time for the crossover to come to rest inside the measured stretch.
        if (start == 512 * 100)
            x.setBandKill (high, true);
        if (start == 512 * 200)
            x.setBandKill (high, false);
        auto b = whole.getSubBlock (static_cast<size_t> (start), 512);
        x.process (b);
    }
    EXPECT_LE (largestStep (out, 0, out.getNumSamples()), ownStep * 1.05f);
}

TEST (BandCrossover, ReturningToLinearPhaseContinuesWithoutAGap)
{
    BandCrossover x;
    prepare (x, true);
    const auto input = test::whiteNoise (0.5f, 48000);
    auto out = input;
    juce::dsp::AudioBlock<float> whole (out);
    for (int start = 0; start < out.getNumSamples(); start += 512)
    {
        // Blocks 20 to 39 run in standard mode, the rest in linear phase.
        x.firMode = ! (start >= 10240 && start < 20480);
        // 48000 is not a multiple of 512: the last block has only 384 frames.
        auto b = whole.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (std::min (512, out.getNumSamples() - start)));
        x.process (b);
    }
    // No band is altered, so linear phase must give back the input, merely delayed by its latency.
    const auto expected = test::delayed (input, latency);
    float worst = 0.0f;
    // The comparison starts with the very first frame after the return. That frame depends on
    // input from the standard stretch, so the history must have been kept up while the other mode
    // was playing.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 20480; i < out.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (out.getSample (ch, i) - expected.getSample (ch, i)));
    EXPECT_LE (worst, 1.0e-5f);
}

TEST (BandCrossover, ResetIsCarriedOutByTheNextBlock)
{
    BandCrossover a, b;
    for (auto* x : { &a, &b })
    {
        // Both crossovers get the same settings and the same input, so their states are equal
        // until one of them is reset.
        prepare (*x, false);
        x->setBandKill (sub, true);
        render (*x, test::sine (50.0, 0.5f, 9600));
    }
    a.reset();
    const auto next = test::sine (50.0, 0.5f, 512);
    // Without the reset the two outputs would be identical. A difference in this very block shows
    // that the old filter state is gone.
    EXPECT_GT (test::maxDifference (render (a, next), render (b, next)), 1.0e-3f);
}

TEST (BandCrossover, OddBlocksAreHandledSafely)
{
    {
        SCOPED_TRACE ("before prepare");
        BandCrossover x;
        x.setBandKill (mid, true);
        const auto input = test::whiteNoise (0.5f, 4096);
        // Before prepare the input must pass through unchanged to the last bit, even though a kill
        // was asked for.
        EXPECT_EQ (test::maxDifference (render (x, input), input), 0.0f);
    }
    {
        SCOPED_TRACE ("longer than prepared, three channels");
        BandCrossover x;
        prepare (x, true, test::defaultRate, 256);
        const auto input = test::whiteNoise (0.5f, 20000, 3);
        // Blocks of 1000 frames go to a crossover prepared for 256, and the result must still be
        // one unbroken delayed copy.
        const auto out = render (x, input, 1000);
        const auto expected = test::delayed (input, latency);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_NEAR (out.getSample (ch, i), expected.getSample (ch, i), 1.0e-5f) << ch << " " << i;
        // The third channel is left alone altogether: it is not even delayed like the first two.
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (2, i), input.getSample (2, i));
    }
    {
        SCOPED_TRACE ("band and split indices out of range");
        BandCrossover x;
        prepare (x, false);
        // Bands run from 0 to 3, so 4, -1 and 7 must be ignored, and so must a NaN gain for a
        // valid band. Any one taking effect would break the exact match below.
        x.setBandKill (4, true);
        x.setBandSolo (-1, true);
        x.setBandGain (7, -24.0f);
        x.setBandGain (mid, std::numeric_limits<float>::quiet_NaN());
        const auto input = test::whiteNoise (0.5f, 4096);
        EXPECT_EQ (test::maxDifference (render (x, input), input), 0.0f);
    }
}

TEST (BandCrossover, NonFiniteInputLeavesNoTrace)
{
    // A NaN that reached the filter states or the convolution history would
    // silence the deck mix for good.
    for (const auto& mode : bothModes)
    {
        SCOPED_TRACE (mode.name);
        BandCrossover x;
        prepare (x, mode.linearPhase);
        // A kill puts the filters to work, so the bad samples meet real filter state and not an
        // idle path.
        x.setBandKill (sub, true);
        auto input = test::sine (1000.0, 0.5f, 48000);
        // The channels are hit one frame apart, one by a NaN and the other by an infinity.
        input.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
        input.setSample (1, 1001, std::numeric_limits<float>::infinity());
        const auto out = render (x, input);
        EXPECT_TRUE (test::allFinite (out));
        // The tone is measured over the second half only, long after the bad samples, and must be
        // back at its full level.
        EXPECT_NEAR (test::toneDb (out, 1000.0, test::defaultRate, 0, 24000, 24000), test::gainToDb (0.5f), 0.1f);
    }
}

TEST (BandCrossover, RendersWithoutAllocatingWhileEverythingMoves)
{
    BandCrossover x;
    prepare (x, true);
    auto buffer = test::whiteNoise (0.5f, 512);
    juce::dsp::AudioBlock<float> block (buffer);

    std::atomic<bool> stop { false };
    std::thread messageThread ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            // The splits are moved without regard to their order: at step 3 the first is asked for
            // 171 Hz while the second is still at 97 Hz.
            x.setSplitFrequency (i % 3, 60.0f + static_cast<float> ((i * 37) % 5000));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The guard comes after the buffer and the thread have been set up, so their allocations are
    // not counted.
    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        // The switches run at different intervals, so mode changes, kills, solos, gains and bypass
        // overlap in many ways.
        x.firMode = (i / 700) % 2 == 0;
        x.setBandKill (i % 4, (i / 50) % 2 == 0);
        x.setBandSolo ((i + 1) % 4, (i / 130) % 3 == 0);
        x.setBandGain ((i + 2) % 4, -static_cast<float> (i % 30));
        x.enabled = (i / 900) % 5 != 0;
        if (i % 2000 == 0)
            x.reset();
        // Block lengths run from 1 to 512: the first is 1, the next 98. As 97 shares no factor
        // with 512, every length comes up within 512 rounds.
        x.process (block.getSubBlock (0, static_cast<size_t> (1 + (i * 97) % 512)));
    }
    // The count is read before the thread is stopped and joined, so it covers the rendering loop
    // only.
    EXPECT_EQ (guard.allocations(), 0u);
    stop = true;
    messageThread.join();
    // The same buffer was processed in place throughout, so the check covers what is left after
    // all the rounds.
    EXPECT_TRUE (test::allFinite (buffer));
}
