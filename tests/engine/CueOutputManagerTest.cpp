/*
 * Drives a CueOutputManager from both ends without audio hardware and judges it by what a listener
 * would hear. One helper pushes a phase-continuous sine in main-rate blocks; the other calls the
 * device callback at the device's own rate and block size and keeps the output. Each test prepares
 * the manager with the main rate before announcing the fake device, then interleaves pushes and
 * pulls. Pitch, peak level and the largest step between neighbouring samples show up wrong ratios,
 * wrong gain and gaps, while allocation counts cover the running audio path.
 */
#include "engine/CueOutputManager.h"
#include "engine/DeviceTestSupport.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double cueMainRate = 48000.0;
constexpr int cueMainBlock = 512;

// The engine's side: a continuous sine pushed one main block at a time.
struct CueSource
{
    // The phase carries over from one push to the next, so blocks join without a step and a jump
    // in the output cannot come from the source.
    double freqHz = 1000.0, phase = 0.0, rate = cueMainRate;
    float peak = 0.5f;
    juce::AudioBuffer<float> bus { 2, cueMainBlock };

    void push (CueOutputManager& cue)
    {
        for (int i = 0; i < cueMainBlock; ++i)
        {
            const auto sample = peak * static_cast<float> (std::sin (phase));
            bus.setSample (0, i, sample);
            // The inverted right side lets a test tell the channels apart: a swap or a mono mix
            // would show.
            bus.setSample (1, i, -sample);
            // At 1 kHz and 48 kHz this is about 0.131 radians, 48 samples per cycle.
            phase += juce::MathConstants<double>::twoPi * freqHz / rate;
        }
        cue.pushCue (bus, cueMainBlock);
    }
};

// The cue device's side: one callback of `block` frames into `channels` outputs.
struct CueDevice
{
    int block, channels;
    juce::AudioBuffer<float> output;
    std::vector<float> heardLeft, heardRight;

    CueDevice (int blockFrames, int numChannels) : block (blockFrames), channels (numChannels), output (numChannels, blockFrames) {}

    // Pass keep = false under an allocation guard when nothing was reserved: the growing vectors
    // would otherwise be counted against the manager.
    void pull (CueOutputManager& cue, bool keep = true)
    {
        // Cleared first, so a sample the callback leaves unwritten reads as silence instead of
        // repeating the previous block.
        output.clear();
        cue.audioDeviceIOCallbackWithContext (nullptr, 0, output.getArrayOfWritePointers(), channels, block, {});
        if (! keep)
            return;
        heardLeft.insert (heardLeft.end(), output.getReadPointer (0), output.getReadPointer (0) + block);
        if (channels > 1)
            heardRight.insert (heardRight.end(), output.getReadPointer (1), output.getReadPointer (1) + block);
    }
};

// What was heard once the sound had settled: from 10 ms after the first non-zero sample
// (the interpolator starts from the silence before it).
std::vector<float> afterOnset (const std::vector<float>& samples, double rate)
{
    auto first = std::find_if (samples.begin(), samples.end(), [] (float s) { return s != 0.0f; });
    const auto settle = static_cast<long> (0.01 * rate);
    // Capped at what is left, so a short recording gives an empty result rather than an iterator
    // past the end. Samples that are all zero do the same, since first is then already the end.
    first += std::min (settle, static_cast<long> (samples.end() - first));
    return { first, samples.end() };
}
}   // namespace

TEST (CueOutputManager, DeviceAtAnotherRateKeepsThePitchWithoutGaps)
{
    struct Case
    {
        double deviceRate;
        int deviceBlock;
    };
    // 8192 frames at 44.1 kHz need more main-rate frames than one conversion step takes.
    for (const auto c : { Case { 44100.0, 512 }, Case { 48000.0, 512 }, Case { 96000.0, 512 }, Case { 44100.0, 8192 } })
    {
        const auto deviceRate = c.deviceRate;
        SCOPED_TRACE (juce::String (deviceRate) + ", blocks of " + juce::String (c.deviceBlock));
        CueOutputManager cue;
        cue.gain = 1.0f;
        cue.prepare (cueMainRate, cueMainBlock);
        test::FakeAudioDevice device (deviceRate, c.deviceBlock, 0, 2);
        cue.audioDeviceAboutToStart (&device);

        CueSource source;
        // At 44.1 kHz with 8192-frame blocks this gives 2.2 + 2 * 8192 / 44100, about 2.57 s; with
        // 512-frame blocks at 48 kHz it is about 2.22 s.
        CueDevice output (c.deviceBlock, 2);
        // Long enough for 2 s of sound after the prefill.
        const auto seconds = 2.2 + 2.0 * c.deviceBlock / deviceRate;
        test::runPaced (
            seconds, cueMainRate, cueMainBlock, deviceRate, output.block, [&] { source.push (cue); },
            [&] { output.pull (cue); });

        const auto heard = afterOnset (output.heardLeft, deviceRate);
        // Fatal on purpose: the checks below dereference max_element, which needs a non-empty
        // range.
        ASSERT_GT (heard.size(), static_cast<size_t> (2.0 * deviceRate));   // 2 s of sound
        EXPECT_NEAR (test::zeroCrossingFrequency (heard, deviceRate), 1000.0, 1.0);
        // A 1 kHz sine of peak 0.5 moves at most this much per device sample; a gap or a
        // repeated block would jump further.
        const auto steepest = 0.5 * juce::MathConstants<double>::twoPi * 1000.0 / deviceRate;
        EXPECT_LT (test::largestStep (heard), steepest * 1.1);
        EXPECT_NEAR (*std::max_element (heard.begin(), heard.end()), 0.5f, 0.01f);
        EXPECT_EQ (cue.getFifo().getUnderruns(), 0u);
        EXPECT_EQ (cue.getFifo().getOverruns(), 0u);
        // The right side is the left inverted, as pushed.
        EXPECT_EQ (output.heardLeft.size(), output.heardRight.size());
        EXPECT_FLOAT_EQ (output.heardLeft[output.heardLeft.size() / 2], -output.heardRight[output.heardRight.size() / 2]);
    }
}

TEST (CueOutputManager, GainAndTheDevicesChannelsShapeWhatIsHeard)
{
    struct Case
    {
        int deviceChannels;
        float gain;
        // The source's peak of 0.5 times the gain in effect: 0.5 * 0.8 = 0.4, and a gain of 7
        // counts as 1, giving 0.5.
        float expectedPeak;
    };
    for (const auto c : { Case { 2, 0.8f, 0.4f }, Case { 2, 0.25f, 0.125f }, Case { 4, 1.0f, 0.5f },
                          Case { 1, 1.0f, 0.0f },                              // a cue needs two outputs
                          Case { 2, 7.0f, 0.5f }, Case { 2, -1.0f, 0.0f } })   // clamped to 0..1
    {
        SCOPED_TRACE (juce::String (c.deviceChannels) + " channels, gain " + juce::String (c.gain));
        CueOutputManager cue;
        cue.gain = c.gain;
        cue.prepare (cueMainRate, cueMainBlock);
        test::FakeAudioDevice device (cueMainRate, cueMainBlock, 0, c.deviceChannels);
        cue.audioDeviceAboutToStart (&device);

        CueSource source;
        CueDevice output (cueMainBlock, c.deviceChannels);
        for (int i = 0; i < 100; ++i)
        {
            source.push (cue);
            output.pull (cue);
        }
        // The last 100 ms at 48 kHz, 100 whole cycles of the tone, so start-up is left out and a
        // crest is certain to be included.
        const auto tail = std::vector<float> (output.heardLeft.end() - 4800, output.heardLeft.end());
        EXPECT_NEAR (*std::max_element (tail.begin(), tail.end()), c.expectedPeak, 0.005f);
        // Outputs past the first pair must stay silent. Only the last callback's block is looked
        // at, as each pull clears the buffer.
        for (int ch = 2; ch < c.deviceChannels; ++ch)
            EXPECT_EQ (output.output.getMagnitude (ch, 0, cueMainBlock), 0.0f);
    }
}

TEST (CueOutputManager, NonFiniteGainKeepsThePreviousLevel)
{
    for (const auto hostile : { std::nanf (""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (hostile);
        CueOutputManager cue;
        cue.gain = 0.5f;
        cue.prepare (cueMainRate, cueMainBlock);
        test::FakeAudioDevice device (cueMainRate, cueMainBlock, 0, 2);
        cue.audioDeviceAboutToStart (&device);
        CueSource source;
        CueDevice output (cueMainBlock, 2);
        for (int i = 0; i < 50; ++i)
        {
            // The bad value arrives while audio is running, and 40 more blocks follow. The 4800
            // samples measured at the end lie well after it, so 0.5 * 0.5 = 0.25 must come from
            // the gain set before.
            if (i == 10)
                cue.gain = hostile;
            source.push (cue);
            output.pull (cue);
        }
        const auto tail = std::vector<float> (output.heardLeft.end() - 4800, output.heardLeft.end());
        EXPECT_NEAR (*std::max_element (tail.begin(), tail.end()), 0.25f, 0.005f);
    }
}

TEST (CueOutputManager, PushAndDeviceCallbackAllocateNothing)
{
    CueOutputManager cue;
    cue.prepare (cueMainRate, cueMainBlock);
    test::FakeAudioDevice device (44100.0, 480, 0, 2);
    cue.audioDeviceAboutToStart (&device);
    CueSource source;
    CueDevice output (480, 2);
    output.heardLeft.reserve (1);

    // Created after the setup, so only pushes, callbacks and the final pushSilence are counted.
    test::AllocationGuard guard;
    test::runPaced (
        60.0, cueMainRate, cueMainBlock, 44100.0, 480, [&] { source.push (cue); },
        [&] {
            // Alternates between two levels on each callback, so the run covers gain changes as
            // well as a steady gain.
            cue.gain = cue.gain.load() > 0.5f ? 0.3f : 0.9f;
            output.pull (cue, false);
        });
    cue.pushSilence (cueMainBlock);
    EXPECT_EQ (guard.allocations(), 0u);
    // Shows that audio really flowed: 60 s is 2,646,000 frames at the device's rate and 2,880,000
    // at the main rate.
    EXPECT_GT (cue.getFifo().getPoppedFrames(), 2000000u);
}

TEST (CueOutputManager, MainRateChangeWhileRunningFollowsTheNewRatioWithoutAllocating)
{
    // The cue device stays at 48 kHz while the main device restarts at another rate.
    struct Case
    {
        double rateBefore, rateAfter;
    };
    for (const auto c : { Case { 48000.0, 44100.0 }, Case { 44100.0, 48000.0 }, Case { 44100.0, 96000.0 } })
    {
        SCOPED_TRACE (juce::String (c.rateBefore) + " -> " + juce::String (c.rateAfter));
        CueOutputManager cue;
        cue.gain = 1.0f;
        cue.prepare (c.rateBefore, cueMainBlock);
        test::FakeAudioDevice device (48000.0, cueMainBlock, 0, 2);
        cue.audioDeviceAboutToStart (&device);
        CueSource source;
        CueDevice output (cueMainBlock, 2);
        // Three seconds at 48 kHz are about 144,000 samples, so the recording never grows its
        // vectors while the guard counts.
        output.heardLeft.reserve (200000);
        output.heardRight.reserve (200000);

        test::AllocationGuard guard;
        // Must match the rate given to prepare: a sine made for 48 kHz but played as 44.1 kHz
        // would sound at 918.75 Hz.
        source.rate = c.rateBefore;
        test::runPaced (
            1.0, c.rateBefore, cueMainBlock, 48000.0, cueMainBlock, [&] { source.push (cue); },
            [&] { output.pull (cue); });
        // Called inside the guard and without restarting the cue device, so the rate change itself
        // may not allocate either.
        cue.prepare (c.rateAfter, cueMainBlock);
        source.rate = c.rateAfter;
        const auto changedAt = output.heardLeft.size();
        test::runPaced (
            2.0, c.rateAfter, cueMainBlock, 48000.0, cueMainBlock, [&] { source.push (cue); },
            [&] { output.pull (cue); });
        // Checked before the vector below is built, since that copy allocates.
        EXPECT_EQ (guard.allocations(), 0u);

        // Once the frames made at the old rate have played out, the pitch is right again.
        const auto after = std::vector<float> (output.heardLeft.begin() + static_cast<long> (changedAt + 9600),
                                               output.heardLeft.end());
        ASSERT_GT (after.size(), 48000u);
        EXPECT_NEAR (test::zeroCrossingFrequency (after, 48000.0), 1000.0, 1.0);
        const auto steepest = 0.5 * juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
        EXPECT_LT (test::largestStep (after), steepest * 1.1);
    }
}
