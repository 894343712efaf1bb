#include "engine/DeviceTestSupport.h"
#include "engine/InputCaptureManager.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double captureMainRate = 48000.0;

// The capture device's side: every input channel c carries (c + 1) x (frame index + 1),
// or a sine when freqHz is set, so channel routing and continuity can be read back.
struct CaptureDevice
{
    int block, channels;
    double rate, freqHz = 0.0, phase = 0.0;
    long long frame = 0;
    juce::AudioBuffer<float> input;

    CaptureDevice (double rateHz, int blockFrames, int numChannels)
        : block (blockFrames), channels (numChannels), rate (rateHz), input (numChannels, blockFrames)
    {
    }

    void deliver (InputCaptureManager& capture)
    {
        for (int i = 0; i < block; ++i, ++frame)
        {
            const auto sine = static_cast<float> (0.5 * std::sin (phase));
            phase += juce::MathConstants<double>::twoPi * freqHz / rate;
            for (int ch = 0; ch < channels; ++ch)
                input.setSample (ch, i, freqHz > 0.0 ? sine : static_cast<float> ((ch + 1) * (frame + 1)));
        }
        capture.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), channels, nullptr, 0, block, {});
    }
};

// The engine's side: one pop per main block, then reads of that block.
struct MainReader
{
    int block;
    std::vector<float> left, right, scratch;
    std::vector<float> heardLeft, heardRight;
    int mismatchedReads = 0;

    explicit MainReader (int blockFrames) : block (blockFrames), left ((size_t) blockFrames), right ((size_t) blockFrames),
                                            scratch ((size_t) blockFrames) {}

    void read (InputCaptureManager& capture)
    {
        std::fill (left.begin(), left.end(), 0.0f);
        std::fill (right.begin(), right.end(), 0.0f);
        capture.popBlock (block);
        capture.readStereo (left.data(), right.data(), block);
        // A second read of the same block sees the same frames.
        if (capture.readChannel (0, scratch.data(), block) && scratch != left)
            ++mismatchedReads;
        heardLeft.insert (heardLeft.end(), left.begin(), left.end());
        heardRight.insert (heardRight.end(), right.begin(), right.end());
    }
};

std::vector<float> fromFirstSound (const std::vector<float>& samples, double settleSeconds = 0.0, double rate = captureMainRate)
{
    auto first = std::find_if (samples.begin(), samples.end(), [] (float s) { return s != 0.0f; });
    first += std::min (static_cast<long> (settleSeconds * rate), static_cast<long> (samples.end() - first));
    return { first, samples.end() };
}

void start (InputCaptureManager& capture, juce::AudioIODevice& device, int mainBlock)
{
    capture.prepare (captureMainRate, mainBlock);
    capture.audioDeviceAboutToStart (&device);
}
}   // namespace

TEST (InputCaptureManager, DeviceChannelsReachTheirCaptureChannels)
{
    // Channel ch of the device carries (ch + 1) x (frame + 1): reading channel ch at
    // a steady frame tells which device channel arrived there, 0 for none.
    struct Case
    {
        int deviceChannels;
        std::vector<int> sourceOfChannel;
    };
    for (const auto& c : { Case { 1, { 1, 1, 0, 0, 0, 0, 0, 0 } },   // mono feeds both sides
                           Case { 2, { 1, 2, 0, 0, 0, 0, 0, 0 } },   // line 2 (channels 2, 3) gets nothing
                           Case { 8, { 1, 2, 3, 4, 5, 6, 7, 8 } },
                           Case { 12, { 1, 2, 3, 4, 5, 6, 7, 8 } } })
    {
        SCOPED_TRACE (c.deviceChannels);
        InputCaptureManager capture;
        test::FakeAudioDevice device (captureMainRate, 512, c.deviceChannels, 0);
        start (capture, device, 512);
        EXPECT_EQ (capture.getNumActiveInputChannels(), c.deviceChannels);

        CaptureDevice source (captureMainRate, 512, c.deviceChannels);
        for (int i = 0; i < 4; ++i)
            source.deliver (capture);
        ASSERT_TRUE (capture.popBlock (512));
        // The first block played is device frames 0..511: channel ch holds source x (frame + 1).
        std::vector<float> samples (512);
        for (int ch = 0; ch < InputCaptureManager::numChannels; ++ch)
        {
            ASSERT_TRUE (capture.readChannel (ch, samples.data(), 512));
            const auto from = static_cast<float> (c.sourceOfChannel[(size_t) ch]);
            EXPECT_EQ (samples[0], from) << "channel " << ch;
            EXPECT_EQ (samples[511], from * 512.0f) << "channel " << ch;
        }
        capture.audioDeviceStopped();
        EXPECT_EQ (capture.getNumActiveInputChannels(), 0);
    }
}

// A device that has more channels than it delivers (JACK ports nobody
// connected) hands over the delivering ones packed together: each still
// reaches its own capture channel, the others are silence, and the device's
// channels are counted apart from the delivering ones.
TEST (InputCaptureManager, ChannelsThatDeliverNothingStaySilentInTheirPlace)
{
    struct Case
    {
        juce::uint32 delivering;
        std::vector<int> sourceOfChannel;
        std::vector<bool> connected;
    };
    for (const auto& c : { Case { 0b10, { 0, 1, 0, 0 }, { false, true, false, false } },
                           Case { 0b01, { 1, 0, 0, 0 }, { true, false, false, false } },
                           Case { 0b1010, { 0, 1, 0, 2 }, { false, true, false, true } } })
    {
        SCOPED_TRACE (int (c.delivering));
        InputCaptureManager capture;
        test::FakeAudioDevice device (test::FakeDeviceSetup { "fake", captureMainRate, 512, 4, 0, true, false, {}, {}, c.delivering });
        start (capture, device, 512);
        EXPECT_EQ (capture.getNumInputChannels(), 4);
        EXPECT_EQ (capture.getNumActiveInputChannels(), juce::BigInteger ((int) c.delivering).countNumberOfSetBits());
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ (capture.isInputConnected (ch), c.connected[(size_t) ch]) << "channel " << ch;

        // The k-th delivering channel carries (k + 1) x (frame + 1).
        CaptureDevice source (captureMainRate, 512, capture.getNumActiveInputChannels());
        for (int i = 0; i < 4; ++i)
            source.deliver (capture);
        ASSERT_TRUE (capture.popBlock (512));
        std::vector<float> samples (512);
        for (int ch = 0; ch < 4; ++ch)
        {
            ASSERT_TRUE (capture.readChannel (ch, samples.data(), 512));
            EXPECT_EQ (samples[511], static_cast<float> (c.sourceOfChannel[(size_t) ch]) * 512.0f) << "channel " << ch;
        }
        capture.audioDeviceStopped();
        EXPECT_EQ (capture.getNumInputChannels(), 0);
        EXPECT_FALSE (capture.isInputConnected (1));
    }
}

TEST (InputCaptureManager, CaptureBlocksOfAnyLengthReachMainBlocksWithoutGapOrRepeat)
{
    struct Case
    {
        int captureBlock, mainBlock;
    };
    for (const auto c : { Case { 1024, 256 }, Case { 256, 1024 }, Case { 441, 512 }, Case { 4096, 64 } })
    {
        SCOPED_TRACE (juce::String (c.captureBlock) + " -> " + juce::String (c.mainBlock));
        InputCaptureManager capture;
        test::FakeAudioDevice device (captureMainRate, c.captureBlock, 2, 0);
        start (capture, device, c.mainBlock);
        CaptureDevice source (captureMainRate, c.captureBlock, 2);
        MainReader reader (c.mainBlock);
        test::runPaced (
            2.0, captureMainRate, c.captureBlock, captureMainRate, c.mainBlock, [&] { source.deliver (capture); },
            [&] { reader.read (capture); });

        const auto heard = fromFirstSound (reader.heardLeft);
        ASSERT_GT (heard.size(), 90000u);
        EXPECT_EQ (heard.front(), 1.0f);
        for (size_t i = 1; i < heard.size(); ++i)
            ASSERT_EQ (heard[i], heard[i - 1] + 1.0f) << "at frame " << i;
        EXPECT_EQ (reader.mismatchedReads, 0);
        EXPECT_EQ (capture.getFifo().getUnderruns(), 0u);
        EXPECT_EQ (capture.getFifo().getOverruns(), 0u);
    }
}

TEST (InputCaptureManager, DeviceAtAnotherRateKeepsThePitchWithoutGaps)
{
    struct Case
    {
        double deviceRate;
        int deviceBlock;
    };
    for (const auto c : { Case { 44100.0, 512 }, Case { 96000.0, 480 }, Case { 22050.0, 256 } })
    {
        SCOPED_TRACE (c.deviceRate);
        InputCaptureManager capture;
        test::FakeAudioDevice device (c.deviceRate, c.deviceBlock, 1, 0);
        start (capture, device, 512);
        CaptureDevice source (c.deviceRate, c.deviceBlock, 1);
        source.freqHz = 1000.0;
        MainReader reader (512);
        test::runPaced (
            2.2, c.deviceRate, c.deviceBlock, captureMainRate, 512, [&] { source.deliver (capture); },
            [&] { reader.read (capture); });

        const auto heard = fromFirstSound (reader.heardLeft, 0.01);
        ASSERT_GT (heard.size(), 96000u);   // 2 s of sound
        EXPECT_NEAR (test::zeroCrossingFrequency (heard, captureMainRate), 1000.0, 1.0);
        const auto steepest = 0.5 * juce::MathConstants<double>::twoPi * 1000.0 / captureMainRate;
        EXPECT_LT (test::largestStep (heard), steepest * 1.1);
        EXPECT_NEAR (*std::max_element (heard.begin(), heard.end()), 0.5f, 0.01f);
        EXPECT_EQ (capture.getFifo().getUnderruns(), 0u);
        EXPECT_EQ (capture.getFifo().getOverruns(), 0u);
    }
}

TEST (InputCaptureManager, HostileReadsAreRefused)
{
    InputCaptureManager capture;
    test::FakeAudioDevice device (captureMainRate, 512, 2, 0);
    start (capture, device, 512);
    std::vector<float> left (512, 3.0f), right (512, 3.0f);

    // Nothing popped yet: no audio, the destination untouched.
    EXPECT_FALSE (capture.readStereo (left.data(), right.data(), 512));
    EXPECT_EQ (left[0], 3.0f);

    CaptureDevice source (captureMainRate, 512, 2);
    for (int i = 0; i < 3; ++i)
        source.deliver (capture);
    ASSERT_TRUE (capture.popBlock (512));

    struct Case
    {
        int channel, n;
        bool expected;
        float firstSample;
    };
    for (const auto c : { Case { -1, 512, false, 0.0f }, Case { 8, 512, false, 0.0f }, Case { 1000, 512, false, 0.0f },
                          Case { 0, 0, false, 3.0f }, Case { 0, -4, false, 3.0f }, Case { 1, 512, true, 2.0f } })
    {
        SCOPED_TRACE (juce::String (c.channel) + ", n " + juce::String (c.n));
        std::fill (left.begin(), left.end(), 3.0f);
        EXPECT_EQ (capture.readChannel (c.channel, left.data(), c.n), c.expected);
        EXPECT_EQ (left[0], c.firstSample);
    }
    EXPECT_FALSE (capture.readStereo (left.data(), right.data(), 0));
    EXPECT_FALSE (capture.readStereo (nullptr, right.data(), 512));

    // A read longer than the block popped: the rest is silence.
    std::vector<float> longer (1024, 3.0f), longerRight (1024, 3.0f);
    EXPECT_TRUE (capture.readStereo (longer.data(), longerRight.data(), 1024));
    EXPECT_EQ (longer[511], 512.0f);
    EXPECT_EQ (longer[512], 0.0f);

    // Absurd pop lengths never reach past the block.
    EXPECT_FALSE (capture.popBlock (0));
    EXPECT_FALSE (capture.popBlock (-1));
    capture.popBlock (1 << 20);
}

TEST (InputCaptureManager, DeviceCallbackAndEngineReadsAllocateNothing)
{
    InputCaptureManager capture;
    test::FakeAudioDevice device (44100.0, 1024, 2, 0);
    start (capture, device, 256);
    CaptureDevice source (44100.0, 1024, 2);
    source.freqHz = 440.0;
    std::vector<float> left (256), right (256), line (256);

    test::AllocationGuard guard;
    test::runPaced (
        60.0, 44100.0, 1024, captureMainRate, 256, [&] { source.deliver (capture); },
        [&] {
            capture.popBlock (256);
            capture.readStereo (left.data(), right.data(), 256);
            capture.readChannel (3, line.data(), 256);
        });
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_GT (capture.getFifo().getPoppedFrames(), 2000000u);
}

TEST (InputCaptureManager, DeviceBlockLongerThanTheFifoIsChunkedAndItsSurplusCounted)
{
    // One device block of 40000 frames, more than the FIFO holds (with conversion,
    // more than one conversion step takes too).
    constexpr int hugeBlock = 40000;
    for (const auto deviceRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (deviceRate);
        InputCaptureManager capture;
        test::FakeAudioDevice device (deviceRate, hugeBlock, 2, 0);
        start (capture, device, 4096);
        CaptureDevice source (deviceRate, hugeBlock, 2);
        source.deliver (capture);

        const auto& fifo = capture.getFifo();
        EXPECT_EQ (fifo.getNumReady(), fifo.getCapacity());
        EXPECT_GE (fifo.getOverruns(), 1u);
        EXPECT_EQ (fifo.getPushedFrames(), fifo.getDroppedFrames() + static_cast<std::uint64_t> (fifo.getCapacity()));

        // What was kept is the stream's start, seamless across the conversion steps:
        // the ramp on channel 0 rises by one device frame per main frame.
        MainReader reader (4096);
        for (int i = 0; i < fifo.getCapacity() / 4096; ++i)
            reader.read (capture);
        const auto step = static_cast<float> (deviceRate / captureMainRate);
        const auto& heard = reader.heardLeft;
        ASSERT_EQ (heard.size(), 8u * 4096u);
        EXPECT_NEAR (heard[0], 1.0f, deviceRate == captureMainRate ? 0.0f : 1.0f);
        // A lost or repeated frame would be off by a whole step; float rounding of a
        // ramp this high stays far below that.
        for (size_t i = 8; i < heard.size(); ++i)   // past the interpolator's start from silence
            ASSERT_NEAR (heard[i] - heard[i - 1], step, 0.05f) << "at frame " << i;
        EXPECT_EQ (fifo.getUnderruns(), 0u);
    }
}
