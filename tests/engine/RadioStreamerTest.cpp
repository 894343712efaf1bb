/*
 * Checks what readSamples hands out: resampled frames, mapped channels, silence before the buffer
 * is full, clamped ranges, level and silence time. A scripted station gives a known number of
 * frames with known values, so the expected output can be worked out beforehand as the scripted
 * sample times outputGain. Each script is filled in before the Radio is built from it and started.
 */
#include "engine/RadioRig.h"
#include "engine/PlayerRig.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr float gain = RadioStreamer::outputGain;

using Radio = test::ScriptedRadio;
}   // namespace

TEST (RadioStreamer, StreamRateBecomesTheDeviceRate)
{
    test::RadioScript script;
    script.rateHz = 44100;
    // 441000 frames at 44100 Hz last 10 s, which is 480000 frames at the device's 48000 Hz.
    script.framesPerConnection = 441000;
    Radio r (script);
    r.start();
    // Asking for 1000 frames more than expected lets a surplus show up instead of being cut off.
    const auto heard = r.drain (481000);
    EXPECT_NEAR (heard.getNumSamples(), 480000, 2);
    EXPECT_FLOAT_EQ (heard.getSample (0, 1000), 0.5f * gain);
}

TEST (RadioStreamer, ChannelsMapToLeftAndRight)
{
    struct Case
    {
        int channels;
        float left, right;
    };
    // Mono goes to both sides; with six channels the first two are kept. The others carry 0.9, so
    // mixing them in would shift the result.
    for (const auto c : { Case { 1, 0.1f, 0.1f }, Case { 2, 0.1f, 0.2f }, Case { 6, 0.1f, 0.2f } })
    {
        SCOPED_TRACE (c.channels);
        test::RadioScript script;
        script.channels = c.channels;
        script.framesPerConnection = 200000;
        script.sample = [] (int, long long, int ch) { return ch == 0 ? 0.1f : ch == 1 ? 0.2f
                                                                                      : 0.9f; };
        Radio r (script);
        r.start();
        const auto heard = r.drain (200000);
        ASSERT_EQ (heard.getNumSamples(), 200000);
        EXPECT_FLOAT_EQ (heard.getSample (0, 150000), c.left * gain);
        EXPECT_FLOAT_EQ (heard.getSample (1, 150000), c.right * gain);
    }
}

TEST (RadioStreamer, SilentUntilThreeSecondsAreBuffered)
{
    // 3 s at 48000 Hz are 144000 frames, so the two cases lie one frame either side of the
    // threshold.
    for (const auto frames : { 143999, 144000 })
    {
        test::RadioScript script;
        script.framesPerConnection = frames;
        Radio r (script);
        r.start();
        // Once the station has given every frame and been asked again, they are all
        // in the ring: counted, not waited for, so a starved streamer cannot fail it.
        ASSERT_TRUE (r.station.givenInFull());
        EXPECT_EQ (r.radio.buffered.load(), frames == 144000);

        juce::AudioBuffer<float> block (2, 512);
        r.radio.readSamples (block, 0, 512);
        EXPECT_EQ (block.getMagnitude (0, 512), frames == 144000 ? 0.5f * gain : 0.0f) << frames;
    }
}

TEST (RadioStreamer, OneChannelOutputGetsOnlyChannelZero)
{
    test::RadioScript script;
    Radio r (script);
    r.start();
    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 5000));
    juce::AudioBuffer<float> mono (1, 512);
    // The buffer has no second channel, so the right side must be dropped and not written.
    r.radio.readSamples (mono, 0, 512);
    EXPECT_FLOAT_EQ (mono.getSample (0, 511), 0.5f * gain);
}

TEST (RadioStreamer, ReadRangesAreClamped)
{
    test::RadioScript script;
    Radio r (script);
    r.start();
    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 5000));
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    // A count of zero, a negative count and a start beyond the 512 frames must each leave the
    // block untouched.
    r.radio.readSamples (block, 0, 0);
    r.radio.readSamples (block, 0, -5);
    r.radio.readSamples (block, 600, 10);
    EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);
    // Only frames 500 to 511 fit, so the request for 100000 shrinks to 12 and the frames before it
    // stay clear.
    r.radio.readSamples (block, 500, 100000);
    EXPECT_EQ (block.getMagnitude (0, 500), 0.0f);
    EXPECT_FLOAT_EQ (block.getSample (0, 511), 0.5f * gain);
}

TEST (RadioStreamer, LevelFollowsAndSilenceCountsWhatWasDelivered)
{
    test::RadioScript script;
    script.framesPerConnection = 150000;   // then nothing more: the reader runs dry
    Radio r (script);
    r.start();
    ASSERT_TRUE (test::waitFor ([&] { return r.radio.buffered.load(); }, 5000));
    // buffered turns true at 144000 frames, 6000 short of the script's end; without this wait the
    // reader could run dry early and count extra silence.
    ASSERT_TRUE (r.station.givenInFull());   // the last frames are in

    test::readBuffered (r.radio, 48000, 5000);
    EXPECT_NEAR (r.radio.level.load(), 0.5f * gain, 0.001f);
    EXPECT_EQ (r.radio.silenceSeconds.load(), 0.0f);

    // 150000 - 48000 = 102000 frames are left, and the 96000 after them are 2 s at 48000 Hz.
    test::readBuffered (r.radio, 102000 + 96000, 5000);   // the rest, then 2 s of underrun
    EXPECT_NEAR (r.radio.silenceSeconds.load(), 2.0f, 0.05f);
    EXPECT_LT (r.radio.level.load(), 0.001f);
}
