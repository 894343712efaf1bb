#include "engine/TapeStop.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
constexpr int stopRate = 48000;

void prepare (TapeStop& stop, double ratePerSecond = TapeStop::defaultRatePerSecond, int channels = 2)
{
    stop.prepare (test::spec (test::defaultRate, test::defaultBlock, channels));
    stop.rate.store (ratePerSecond);
}

juce::AudioBuffer<float> run (TapeStop& stop, const juce::AudioBuffer<float>& input, int blockSize = test::defaultBlock)
{
    return test::renderInPlace (input, blockSize, [&] (juce::dsp::AudioBlock<float>& block) { stop.process (block); });
}

// First frame from which every following sample of channel 0 is exactly zero.
int silentFrom (const juce::AudioBuffer<float>& out)
{
    int frame = out.getNumSamples();
    while (frame > 0 && out.getSample (0, frame - 1) == 0.0f)
        --frame;
    return frame;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    const auto bytes = static_cast<size_t> (a.getNumSamples()) * sizeof (float);
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), bytes) != 0)
            return false;
    return a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples();
}

// Zero crossings per second of channel 0 over a window, halved: the pitch of a sine.
double sineHz (const juce::AudioBuffer<float>& out, int start, int length)
{
    int crossings = 0;
    for (int i = start + 1; i < start + length; ++i)
        if ((out.getSample (0, i - 1) < 0.0f) != (out.getSample (0, i) < 0.0f))
            ++crossings;
    return crossings * 0.5 * stopRate / length;
}
}   // namespace

TEST (TapeStop, FullSpeedPassesBitForBit)
{
    // Negative zeros and one bad sample too: the stop adds nothing of its own, so a
    // bad sample is not heard again when the ring comes round four seconds later.
    auto input = test::whiteNoise (0.8f, 5 * stopRate);
    for (int i = 0; i < input.getNumSamples(); i += 97)
        input.setSample (i % 2, i, -0.0f);
    input.setSample (0, 1000, std::numeric_limits<float>::quiet_NaN());
    input.setSample (1, 1000, std::numeric_limits<float>::infinity());
    for (const int blockSize : { 1, 100, 512 })
    {
        SCOPED_TRACE (blockSize);
        TapeStop stop;
        prepare (stop);
        EXPECT_TRUE (sameBits (run (stop, input, blockSize), input));
    }
    TapeStop mono;
    prepare (mono, TapeStop::defaultRatePerSecond, 1);
    juce::AudioBuffer<float> monoInput (1, stopRate);
    monoInput.copyFrom (0, 0, input, 0, 0, stopRate);
    EXPECT_TRUE (sameBits (run (mono, monoInput), monoInput));
}

TEST (TapeStop, SlowsDownToSilenceInTheSetTime)
{
    struct Case
    {
        double stopSeconds;
    };
    for (const auto c : { Case { 0.4 }, Case { 0.9 }, Case { 1.8 } })
    {
        SCOPED_TRACE (c.stopSeconds);
        TapeStop stop;
        prepare (stop, 1.0 / c.stopSeconds);
        run (stop, test::sine (1000.0, 0.5f, stopRate));   // a second of music before the stop
        stop.startStopping();
        const auto out = run (stop, test::sine (1000.0, 0.5f, 3 * stopRate));

        EXPECT_NEAR (silentFrom (out), c.stopSeconds * stopRate, test::defaultBlock);
        EXPECT_TRUE (stop.stopped.load());
        EXPECT_FALSE (stop.stopping.load());
        // Half way down the record plays at half speed: an octave lower.
        const auto halfWay = static_cast<int> (c.stopSeconds * stopRate / 2);
        EXPECT_NEAR (sineHz (out, halfWay - 480, 960), 500.0, 30.0);
    }
}

TEST (TapeStop, ResetReturnsToFullSpeedAtOnce)
{
    // Message-thread reset: carried out at the start of the next block. Audio-thread
    // reset: at once. Either way the next block is the input, sample for sample.
    for (const bool fromAudioThread : { false, true })
    {
        SCOPED_TRACE (fromAudioThread ? "audio thread" : "message thread");
        TapeStop stop;
        prepare (stop);
        run (stop, test::whiteNoise (0.5f, stopRate));
        stop.startStopping();
        run (stop, test::whiteNoise (0.5f, stopRate / 2, 2, 3));   // mid-stop
        ASSERT_TRUE (stop.stopping.load());
        if (fromAudioThread)
            stop.resetNow();
        else
            stop.reset();
        const auto next = test::whiteNoise (0.5f, test::defaultBlock, 2, 4);
        EXPECT_EQ (test::maxDifference (run (stop, next), next), 0.0f);
        EXPECT_FALSE (stop.stopping.load());
        EXPECT_FALSE (stop.stopped.load());
    }
}

TEST (TapeStop, RequestsTakeEffectInCallOrder)
{
    // Reset then start: the stop runs. Start then reset: the reset cancels it.
    const auto input = test::constant (0.5f, 2 * stopRate);
    TapeStop resetThenStart;
    prepare (resetThenStart);
    resetThenStart.reset();
    resetThenStart.startStopping();
    EXPECT_NEAR (silentFrom (run (resetThenStart, input)), 0.9 * stopRate, test::defaultBlock);

    TapeStop startThenReset;
    prepare (startThenReset);
    startThenReset.startStopping();
    startThenReset.reset();
    EXPECT_EQ (test::maxDifference (run (startThenReset, input), input), 0.0f);
}

TEST (TapeStop, HostileRateMeansTheDefaultStop)
{
    const auto input = test::whiteNoise (0.5f, 2 * stopRate);
    TapeStop sane;
    prepare (sane, TapeStop::defaultRatePerSecond);
    sane.startStopping();
    const auto expected = run (sane, input);
    for (const double hostile : { std::numeric_limits<double>::quiet_NaN(), 0.0, -3.0, -std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (hostile);
        TapeStop stop;
        prepare (stop, hostile);
        stop.startStopping();
        EXPECT_EQ (test::maxDifference (run (stop, input), expected), 0.0f);
    }
    TapeStop instant;
    prepare (instant, std::numeric_limits<double>::infinity());
    instant.startStopping();
    const auto out = run (instant, input);
    EXPECT_TRUE (test::allFinite (out));
    EXPECT_LT (silentFrom (out), test::defaultBlock);
}
