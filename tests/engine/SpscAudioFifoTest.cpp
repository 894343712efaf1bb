#include "engine/SpscAudioFifo.h"
#include "engine/DeviceTestSupport.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace
{
// Every frame carries its index split over two channels (both never zero), so
// silence, order, gaps and torn frames can all be told apart exactly.
constexpr int lowBits = 20;
constexpr long long lowMask = (1LL << lowBits) - 1;

void encode (long long index, float& low, float& high) noexcept
{
    low = static_cast<float> ((index & lowMask) + 1);
    high = static_cast<float> ((index >> lowBits) + 1);
}

long long decode (float low, float high) noexcept
{
    return ((static_cast<long long> (high) - 1) << lowBits) | (static_cast<long long> (low) - 1);
}

struct StreamCheck
{
    long long lastIndex = -1;
    std::uint64_t dataFrames = 0, gapFrames = 0, silentAfterStart = 0, faults = 0;

    void frame (float low, float high) noexcept
    {
        if (low == 0.0f && high == 0.0f)
        {
            if (lastIndex >= 0)
                ++silentAfterStart;
            return;
        }
        if (low == 0.0f || high == 0.0f)
        {
            ++faults;   // torn: half a frame
            return;
        }
        const auto index = decode (low, high);
        if (index <= lastIndex)
            ++faults;   // repeated or out of order
        else
            gapFrames += static_cast<std::uint64_t> (index - lastIndex - 1);
        lastIndex = index;
        ++dataFrames;
    }
};
}   // namespace

TEST (SpscAudioFifo, TwoThreadsWithRandomBlocksNeverRepeatTearOrHideALoss)
{
    constexpr int maxBlock = 4096;
    constexpr auto runTime = std::chrono::seconds (10);
    SpscAudioFifo fifo (2, 32768);
    fifo.setBlockSizes (2048, 2048);

    std::atomic<bool> producing { true };
    std::atomic<std::size_t> producerAllocations { 1 }, consumerAllocations { 1 };
    std::vector<float> pushLow (maxBlock), pushHigh (maxBlock), popLow (maxBlock), popHigh (maxBlock);
    StreamCheck check;

    std::thread producer ([&] {
        test::AllocationGuard guard;
        std::minstd_rand random (1);
        long long next = 0;
        const auto end = std::chrono::steady_clock::now() + runTime;
        while (std::chrono::steady_clock::now() < end)
        {
            const auto n = static_cast<int> (random() % maxBlock) + 1;
            for (int i = 0; i < n; ++i)
                encode (next++, pushLow[(size_t) i], pushHigh[(size_t) i]);
            const float* channels[] = { pushLow.data(), pushHigh.data() };
            fifo.push (channels, 2, n);
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 600));
        }
        producerAllocations = guard.allocations();
        producing = false;
    });
    std::thread consumer ([&] {
        test::AllocationGuard guard;
        std::minstd_rand random (2);
        while (producing.load())
        {
            const auto n = static_cast<int> (random() % maxBlock) + 1;
            float* channels[] = { popLow.data(), popHigh.data() };
            fifo.pop (channels, 2, n);
            for (int i = 0; i < n; ++i)
                check.frame (popLow[(size_t) i], popHigh[(size_t) i]);
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 600));
        }
        consumerAllocations = guard.allocations();
    });
    producer.join();
    consumer.join();

    EXPECT_EQ (check.faults, 0u);
    EXPECT_GT (check.dataFrames, 1000000u);
    // Every frame offered was played, dropped (and counted) or still waits.
    EXPECT_EQ (check.dataFrames + fifo.getDroppedFrames() + (std::uint64_t) fifo.getNumReady(), fifo.getPushedFrames());
    EXPECT_LE (check.gapFrames, fifo.getDroppedFrames());
    EXPECT_EQ (check.silentAfterStart, fifo.getPaddedFrames());
    // The run really went through both faults.
    EXPECT_GT (fifo.getUnderruns(), 0u);
    EXPECT_GT (fifo.getOverruns(), 0u);
    EXPECT_EQ (producerAllocations.load(), 0u);
    EXPECT_EQ (consumerAllocations.load(), 0u);
}

namespace
{
// One producer and one consumer at 48 kHz in simulated time, a single channel
// carrying index + 1; records what the consumer heard and how old it was.
struct PacedStream
{
    SpscAudioFifo fifo { 1, 32768 };
    int producerBlock, consumerBlock;
    long long nextIndex = 0;
    std::vector<float> pushBuffer, popBuffer;
    std::vector<float> heard;
    long long largestLatency = 0;

    PacedStream (int producerFrames, int consumerFrames)
        : producerBlock (producerFrames), consumerBlock (consumerFrames),
          pushBuffer ((size_t) producerFrames), popBuffer ((size_t) consumerFrames)
    {
        fifo.setBlockSizes (producerFrames, consumerFrames);
    }

    void produce (bool active = true)
    {
        if (! active)
            return;
        for (auto& sample : pushBuffer)
            sample = static_cast<float> (++nextIndex);
        const float* channels[] = { pushBuffer.data() };
        fifo.push (channels, 1, producerBlock);
    }

    void consume()
    {
        float* channels[] = { popBuffer.data() };
        fifo.pop (channels, 1, consumerBlock);
        heard.insert (heard.end(), popBuffer.begin(), popBuffer.end());
        for (auto it = popBuffer.rbegin(); it != popBuffer.rend(); ++it)
        {
            if (*it != 0.0f)
            {
                // Frames pushed but not yet heard when this block ends.
                largestLatency = juce::jmax (largestLatency, nextIndex - static_cast<long long> (*it));
                break;
            }
        }
    }
};
}   // namespace

bool strictlyRising (const std::vector<float>& heard)
{
    float last = 0.0f;
    for (const auto sample : heard)
    {
        if (sample == 0.0f)
            continue;
        if (sample <= last)
            return false;
        last = sample;
    }
    return true;
}

TEST (SpscAudioFifo, ProducerTooFastKeepsLatencyWithinThreeBlocksAndCountsOverruns)
{
    constexpr double rate = 48000.0;
    struct Case
    {
        int producerBlock, consumerBlock;
        double producerSpeed;
    };
    for (const auto c : { Case { 512, 512, 3.0 }, Case { 1024, 256, 3.0 }, Case { 256, 1024, 3.0 }, Case { 512, 512, 1.01 } })
    {
        SCOPED_TRACE (juce::String (c.producerBlock) + " -> " + juce::String (c.consumerBlock) + " at x"
                      + juce::String (c.producerSpeed));
        PacedStream stream (c.producerBlock, c.consumerBlock);
        test::runPaced (
            10.0, rate * c.producerSpeed, c.producerBlock, rate, c.consumerBlock,
            [&] { stream.produce(); }, [&] { stream.consume(); });

        // Two producer blocks and one consumer block: three blocks when they match.
        EXPECT_LE (stream.largestLatency, 2 * c.producerBlock + c.consumerBlock);
        EXPECT_GT (stream.fifo.getOverruns(), 0u);
        EXPECT_EQ (stream.fifo.getUnderruns(), 0u);
        EXPECT_TRUE (strictlyRising (stream.heard));
    }
}

TEST (SpscAudioFifo, MatchedClocksRunWithoutLossOrSilence)
{
    struct Case
    {
        int producerBlock, consumerBlock;
    };
    for (const auto c : { Case { 512, 512 }, Case { 1024, 256 }, Case { 64, 4096 }, Case { 441, 480 } })
    {
        SCOPED_TRACE (juce::String (c.producerBlock) + " -> " + juce::String (c.consumerBlock));
        PacedStream stream (c.producerBlock, c.consumerBlock);
        test::runPaced (
            10.0, 48000.0, c.producerBlock, 48000.0, c.consumerBlock, [&] { stream.produce(); },
            [&] { stream.consume(); });

        EXPECT_EQ (stream.fifo.getUnderruns(), 0u);
        EXPECT_EQ (stream.fifo.getOverruns(), 0u);
        EXPECT_EQ (stream.fifo.getPaddedFrames(), 0u);
        // After the prefill every frame arrives once, in order, none missing.
        const auto first = std::find_if (stream.heard.begin(), stream.heard.end(), [] (float s) { return s != 0.0f; });
        ASSERT_NE (first, stream.heard.end());
        EXPECT_EQ (*first, 1.0f);
        for (auto it = first + 1; it != stream.heard.end(); ++it)
            ASSERT_EQ (*it, *(it - 1) + 1.0f) << "at frame " << (it - stream.heard.begin());
    }
}

TEST (SpscAudioFifo, StalledProducerGivesCountedSilenceThenResumesCleanly)
{
    constexpr int block = 512;
    PacedStream stream (block, block);
    auto producerBlocks = 0;
    // The producer delivers 100 blocks, stalls for 50, then carries on.
    const auto active = [&] { return producerBlocks < 100 || producerBlocks >= 150; };
    test::runPaced (
        4.0, 48000.0, block, 48000.0, block, [&] { stream.produce (active()); ++producerBlocks; },
        [&] { stream.consume(); });

    EXPECT_EQ (stream.fifo.getUnderruns(), 1u);
    EXPECT_TRUE (strictlyRising (stream.heard));

    // The last frame before the stall, the silence after it, and where sound returns.
    const auto lastBeforeStall = static_cast<float> (100 * block);
    const auto stallEnd = std::find (stream.heard.begin(), stream.heard.end(), lastBeforeStall);
    ASSERT_NE (stallEnd, stream.heard.end());
    const auto resumed = std::find_if (stallEnd + 1, stream.heard.end(), [] (float s) { return s != 0.0f; });
    ASSERT_NE (resumed, stream.heard.end());
    // Resumes with the first frame pushed after the stall: nothing old, nothing repeated.
    EXPECT_EQ (*resumed, lastBeforeStall + 1.0f);
    EXPECT_EQ (static_cast<std::uint64_t> (resumed - stallEnd - 1), stream.fifo.getPaddedFrames());
    // The silence lasts the stall and the prefill, no more.
    EXPECT_LE (resumed - stallEnd - 1, 50 * block + 2 * block + block);
}

TEST (SpscAudioFifo, FlushDropsOnlyWhatWaitedBeforeItAndPrimesAgain)
{
    PacedStream stream (512, 512);
    for (int i = 0; i < 3; ++i)
        stream.produce();
    stream.consume();
    EXPECT_EQ (stream.heard.front(), 1.0f);

    stream.fifo.requestFlush();   // frames 513..1536 are stale now
    stream.produce();             // 1537..2048 are not
    stream.consume();             // one block left: less than the prefill, so silence
    EXPECT_EQ (stream.popBuffer.front(), 0.0f);
    EXPECT_EQ (stream.fifo.getNumReady(), 512);
    stream.produce();
    stream.consume();
    EXPECT_EQ (stream.popBuffer.front(), static_cast<float> (3 * 512 + 1));
    EXPECT_EQ (stream.fifo.getDroppedFrames(), 0u);   // stale frames are not losses
}

TEST (SpscAudioFifo, HostileCallsAreRefusedOrCountedNeverOverrun)
{
    SpscAudioFifo fifo (2, 1000);
    std::vector<float> left (5000, 1.0f), right (5000, 2.0f);
    const float* sources[] = { left.data(), right.data() };
    float* destinations[] = { left.data(), right.data() };

    EXPECT_EQ (fifo.push (sources, 2, 0), 0);
    EXPECT_EQ (fifo.push (sources, 2, -5), 0);
    EXPECT_EQ (fifo.pop (destinations, 2, 0), 0);
    EXPECT_EQ (fifo.pop (nullptr, 2, 10), 0);
    EXPECT_EQ (fifo.getPushedFrames() + fifo.getPoppedFrames(), 0u);

    // More than the FIFO holds: what fits is kept, the surplus counted.
    EXPECT_EQ (fifo.push (sources, 2, 5000), fifo.getCapacity());
    EXPECT_EQ (fifo.getOverruns(), 1u);
    EXPECT_EQ (fifo.getDroppedFrames(), static_cast<std::uint64_t> (5000 - fifo.getCapacity()));

    // A single source channel leaves the other silent; a third destination is cleared.
    SpscAudioFifo mono (2, 4096);
    mono.setBlockSizes (50, 50);   // a prefill of exactly the 100 frames pushed
    const float* one[] = { left.data() };
    mono.push (one, 1, 100);
    std::vector<float> a (100, 9.0f), b (100, 9.0f), extra (100, 9.0f);
    float* three[] = { a.data(), b.data(), extra.data() };
    EXPECT_EQ (mono.pop (three, 3, 100), 100);
    EXPECT_EQ (a[50], 1.0f);
    EXPECT_EQ (b[50], 0.0f);
    EXPECT_EQ (extra[50], 0.0f);
}
