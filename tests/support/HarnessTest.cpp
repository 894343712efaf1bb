// The measuring tools must read true before any engine test can rely on them.

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <thread>
#include <vector>

TEST (Harness, SineLevelsReadAsTheoryPredicts)
{
    const auto s = test::sine (1000.0, 0.5f, 48000);
    EXPECT_NEAR (test::peakDb (s), -6.02f, 0.01f);
    EXPECT_NEAR (test::rmsDb (s), -9.03f, 0.01f);
    EXPECT_NEAR (test::toneDb (s, 1000.0), -6.02f, 0.05f);
}

TEST (Harness, ToneLevelPicksOneFrequencyOutOfAMix)
{
    const auto both = test::mix (test::sine (1000.0, 0.5f, 48000), test::sine (5000.0, 0.1f, 48000));
    EXPECT_NEAR (test::toneDb (both, 1000.0), -6.02f, 0.05f);
    EXPECT_NEAR (test::toneDb (both, 5000.0), -20.0f, 0.05f);
    EXPECT_LT (test::toneDb (both, 3000.0), -80.0f);
}

TEST (Harness, CrossCorrelationFindsADelayToTheSample)
{
    const auto noise = test::whiteNoise (0.5f, 8192);
    for (const int lag : { 0, 1, 37, 511 })
    {
        SCOPED_TRACE (lag);
        EXPECT_EQ (test::findDelay (noise, test::delayed (noise, lag), 1024), lag);
    }
}

TEST (Harness, FinitenessCheckSpotsNaNAndInfinity)
{
    auto buffer = test::constant (0.25f, 64);
    EXPECT_TRUE (test::allFinite (buffer));
    buffer.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (test::allFinite (buffer));
    buffer.setSample (1, 10, std::numeric_limits<float>::infinity());
    EXPECT_FALSE (test::allFinite (buffer));
}

TEST (Harness, RenderInPlaceVisitsEveryFrameOnceInOrder)
{
    int calls = 0;
    float next = 0.0f;
    auto ramp = test::constant (0.0f, 1000, 1);
    const auto out = test::renderInPlace (ramp, 256, [&] (juce::dsp::AudioBlock<float>& block) {
        ++calls;
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, static_cast<int> (i), next++);
    });
    EXPECT_EQ (calls, 4);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (out.getSample (0, i), static_cast<float> (i));
}

TEST (AllocationGuard, CatchesAnAllocationInsideItsScope)
{
    test::AllocationGuard guard;
    auto p = std::make_unique<std::vector<int>> (100);
    EXPECT_GE (guard.allocations(), 1u);
}

TEST (AllocationGuard, CatchesABufferResizeThroughMalloc)
{
    if (! test::AllocationGuard::countsMalloc())
        GTEST_SKIP() << "sanitizer builds leave malloc to the sanitizer";
    juce::AudioBuffer<float> buffer;
    test::AllocationGuard guard;
    buffer.setSize (2, 4096);
    EXPECT_GE (guard.allocations(), 1u);
}

TEST (AllocationGuard, PassesARenderThatDoesNotAllocate)
{
    juce::dsp::Gain<float> gain;
    gain.prepare (test::spec());
    gain.setGainDecibels (-6.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    test::AllocationGuard guard;
    for (int i = 0; i < 1000; ++i)
    {
        juce::dsp::AudioBlock<float> block (buffer);
        gain.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
    EXPECT_EQ (guard.allocations(), 0u);
}

TEST (AllocationGuard, CountsOnlyItsOwnThread)
{
    test::AllocationGuard guard;
    std::thread other ([] {
        for (int i = 0; i < 1000; ++i)
            auto p = std::make_unique<int> (i);
    });
    other.join();
    // Starting the thread allocates a little here; the thousand news over there must not count.
    EXPECT_LT (guard.allocations(), 10u);
}
