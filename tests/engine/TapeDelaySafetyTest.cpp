// The tape delay under hostile input, threads and the allocation guard.

#include "engine/TapeDelayTestSupport.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

namespace
{
// 375 ms at 48 kHz: 0.375 * 48000 = 18000 frames. The window positions and signal lengths below
// are reckoned from it.
constexpr int echoDelayFrames = 18000;
using test::notANumber;
using test::infinity;
}   // namespace

TEST (TapeDelaySafety, LeavesBlocksUntouchedBeforePrepare)
{
    const auto noise = test::whiteNoise (0.5f, 512);
    TapeDelay delay;
    delay.sendIn (juce::dsp::AudioBlock<const float> (noise), 1.0f, true);

    // The output starts as a copy of the noise, not as silence, so a call that cleared the block
    // would show up as well as one that added to it.
    auto processed = noise;
    delay.process (juce::dsp::AudioBlock<float> (processed));
    EXPECT_EQ (test::maxDifference (processed, noise), 0.0f);

    auto echoOut = noise;
    delay.processWithInput (juce::dsp::AudioBlock<const float> (noise), juce::dsp::AudioBlock<float> (echoOut), 512, 0.8f);
    EXPECT_EQ (test::maxDifference (echoOut, noise), 0.0f);
}

TEST (TapeDelaySafety, NonFiniteParametersFallBackToTheirDefaults)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.5f);
    // These stores go straight to the fields, past the setters that would refuse them, so the
    // render itself has to replace each bad value.
    delay.wowDepth = notANumber;
    delay.delayMs = infinity;
    delay.updateDelayTime();   // what the tempo sync and the session reader call after storing
    delay.flutterDepth = -infinity;
    delay.sandHDepth = -infinity;
    delay.sandHRate = notANumber;
    delay.wowRate = infinity;
    delay.saturation = notANumber;
    delay.feedback = notANumber;
    delay.feedbackRampSeconds = -infinity;
    delay.mix = notANumber;
    delay.output = infinity;
    delay.damp = notANumber;

    const auto wet = test::renderWet (delay, test::impulse (3 * echoDelayFrames, 0, 0.5f));
    EXPECT_TRUE (test::allFinite (wet));
    // The default time, give or take the default wow and flutter (0.48 ms).
    EXPECT_NEAR (test::firstAbove (wet, 1.0e-3f), echoDelayFrames, 24);
    // The window opens 100 frames before 36000, twice the delay, so a second repeat pulled early
    // by the wow still falls inside, while the first one, near 18000, stays out.
    EXPECT_GT (test::peakDb (wet, -1, 2 * echoDelayFrames - 100, echoDelayFrames), -60.0f);   // the default feedback repeats

    // The sample-and-hold with hostile depth and rate still reads inside the line.
    delay.sandHOn = true;
    // The read distances themselves are spoiled too, one far beyond the line and one negative,
    // with the bad depth and rate from above still in place.
    delay.delaySamples = std::numeric_limits<int>::max();
    delay.sandHDelaySamples = -5;
    // Two delay lengths of noise, so that what went into the line in the first half has time to
    // come back out in the second.
    const auto held = test::renderWet (delay, test::whiteNoise (0.5f, 2 * echoDelayFrames));
    EXPECT_TRUE (test::allFinite (held));
}

TEST (TapeDelaySafety, SettersClampAndIgnoreNonFiniteValues)
{
    struct Case
    {
        float delayMs;
        int expectedFrames;
    };
    // At 48 kHz the time is held between 1 ms (48 frames) and 2000 ms (96000 frames): 5000 ends at
    // the top, 0 and -3 at the bottom. A value that is not finite is ignored instead, which leaves
    // the 375 ms set just before.
    for (const auto c : { Case { 5000.0f, 96000 }, Case { 0.0f, 48 }, Case { -3.0f, 48 }, Case { notANumber, echoDelayFrames },
                          Case { infinity, echoDelayFrames } })
    {
        SCOPED_TRACE (c.delayMs);
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.0f);
        delay.setDelayMs (c.delayMs);
        delay.setFeedback (notANumber);
        delay.setMix (notANumber);
        delay.setDamp (notANumber);
        delay.setOutput (notANumber);
        delay.setSandHRate (infinity);
        delay.setHighPassFrequency (notANumber);
        delay.prepare (test::defaultRate);   // settle the glide at the new time
        const auto wet = test::renderWet (delay, test::impulse (c.expectedFrames + 2000, 0, 0.5f));
        EXPECT_EQ (test::firstAbove (wet, 0.0f), c.expectedFrames);
        EXPECT_NEAR (test::peakDb (wet), test::peakDb (wet, -1, c.expectedFrames, 2000), 0.01f);   // one repeat only
    }
    // Finite values out of range are not ignored but moved to the nearest end: 3 becomes 1 and -1
    // becomes 0.
    TapeDelay levels;
    levels.setOutput (3.0f);
    levels.setMix (-1.0f);
    EXPECT_EQ (levels.output.load(), 1.0f);
    EXPECT_EQ (levels.mix.load(), 0.0f);
}

TEST (TapeDelaySafety, PrepareAtANewRateClearsTheLineAndRetimesTheEcho)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.5f);
    test::renderWet (delay, test::whiteNoise (0.5f, 10000));   // the line is full of noise

    delay.prepare (96000.0);
    const auto wet = test::renderWet (delay, test::impulse (40000, 0, 0.5f));
    // The threshold is 0, so the faintest rest of the old noise would be found before the echo.
    // The same 375 ms is now 0.375 * 96000 = 36000 frames.
    EXPECT_EQ (test::firstAbove (wet, 0.0f), 36000);
}

TEST (TapeDelaySafety, NonFiniteInputClearsTheLoopForACleanNextBlock)
{
    struct Case
    {
        const char* name;
        bool inputEcho;
    };
    for (const auto c : { Case { "send", false }, Case { "microphone echo input", true } })
    {
        SCOPED_TRACE (c.name);
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.9f);
        auto signal = test::whiteNoise (0.25f, 4 * echoDelayFrames);
        // One fault per channel, a NaN on the left and an infinity on the right, 100 frames apart
        // but within the first block.
        signal.setSample (0, 100, notANumber);
        signal.setSample (1, 200, infinity);
        const auto wet = c.inputEcho ? test::renderInputEcho (delay, signal, 0.8f) : test::renderWet (delay, signal);

        // The block that read the fault may carry it; every block after it is clean.
        const int cleanFrom = (echoDelayFrames / test::defaultBlock + 2) * test::defaultBlock;
        // With blocks of 512, 18000 / 512 gives 35, so cleanFrom is 37 * 512 = 18944. The faults
        // would return at 18100 and 18200, both in block 35, which leaves block 36 as a margin.
        juce::AudioBuffer<float> after (2, wet.getNumSamples() - cleanFrom);
        for (int ch = 0; ch < 2; ++ch)
            after.copyFrom (ch, 0, wet, ch, cleanFrom, after.getNumSamples());
        EXPECT_TRUE (test::allFinite (after));
        EXPECT_GT (test::rmsDb (after), -40.0f);   // and the echo carries on with what comes in next
        EXPECT_TRUE (std::isfinite (delay.outputLevel.load()));
    }
}

TEST (TapeDelaySafety, OneChannelSendFeedsBothSides)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    const auto mono = test::sine (1000.0, 0.25f, 30000, test::defaultRate, 1);
    const auto wet = test::renderWet (delay, mono);
    // Channel 1 is the side the send does not have. A peak of 0.25 is about -12 dB, so the limit
    // allows a loss of barely 1 dB; the window from 20000 starts after the echo's onset at 18000
    // and ends before the tone does.
    EXPECT_GT (test::toneDb (wet, 1000.0, test::defaultRate, 1, 20000, 8000), -13.0f);
    // Comparing the echo with its own channels swapped gives the largest gap between left and
    // right at any frame.
    EXPECT_LT (test::maxDifference (wet, [&] {
                   auto swapped = wet;
                   swapped.copyFrom (0, 0, wet, 1, 0, wet.getNumSamples());
                   swapped.copyFrom (1, 0, wet, 0, 0, wet.getNumSamples());
                   return swapped;
               }()),
               1.0e-7f);
}

TEST (TapeDelaySafety, SwitchedOffTheLoopStandsStillAndResumes)
{
    // Both are whole blocks of 512 (10 and 104), because the callback compares frames for equality
    // and a switch inside a block would never be hit.
    const int offAt = 5120, onAt = 5120 + 48128;
    const auto run = [&] (const juce::AudioBuffer<float>& send) {
        // A new delay for each call, so the second run inherits nothing from the first and the two
        // can be compared exactly.
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.0f);
        return test::renderWet (delay, send, false, [&] (int frame) {
            if (frame == offAt)
                delay.enabled = false;
            if (frame == onAt)
                delay.enabled = true;
        });
    };
    // 80000 frames leave room for the late echo, due at 18000 + 48128 = 66128.
    const auto impulse = test::impulse (80000, 0, 0.5f);
    const auto wet = run (impulse);
    // The impulse comes back after 375 ms of running time...
    EXPECT_EQ (test::firstAbove (wet, 0.0f), echoDelayFrames + (onAt - offAt));
    // ...and a burst sent while the echo was off never entered it.
    const auto withBurst = run (test::mix (impulse, test::burst (1000.0, 0.5f, 10000, 4800, 80000)));
    // The burst covers frames 10000 to 14800, well inside the pause from 5120 to 53248.
    EXPECT_EQ (test::maxDifference (wet, withBurst), 0.0f);
}

TEST (TapeDelaySafety, EchoesRenderWithoutAllocatingWhileKnobsMove)
{
    TapeDelay main, siren, mic, vinyl;
    for (auto* d : { &main, &siren, &mic, &vinyl })
        d->prepare (test::defaultRate);
    main.send1 = true;
    main.setSandHOn (true);
    main.setSandHRate (20.0f);
    mic.enabled = true;

    auto block = test::whiteNoise (0.3f, test::defaultBlock);
    auto echoOut = block;
    const juce::dsp::AudioBlock<const float> source (block);

    // Counting starts only here, after prepare and the buffers, which are free to allocate.
    test::AllocationGuard guard;
    // Each knob sweeps its range every 100 blocks while hold flips every 150, so hold goes on and
    // off at differing knob positions.
    for (int i = 0; i < 10000; ++i)
    {
        const auto t = static_cast<float> (i % 100) / 100.0f;
        main.setDamp (t);   // tone on and off, designed on this thread
        main.setHighPassFrequency (20.0f + 8000.0f * t);
        main.setFeedbackWithRamp (1.15f * t, 0.2f);
        main.setDelayMs (1.0f + 1999.0f * t);
        main.setHold (i % 300 < 150);
        main.wowDepth = 2.0f * t;

        main.sendIn (source, 0.8f, true);
        vinyl.sendIn (source, 1.0f, false);
        siren.copySettingsFrom (main);
        siren.sendIn (source, 0.5f, false);
        mic.copySettingsFrom (main);
        mic.processWithInput (source, juce::dsp::AudioBlock<float> (echoOut), test::defaultBlock, 0.8f);
        for (auto* d : { &main, &vinyl, &siren })
            d->process (juce::dsp::AudioBlock<float> (echoOut));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (echoOut));
}

TEST (TapeDelaySafety, DesignsFromAnotherThreadNeverDisturbTheLoop)
{
    // The siren echo's case: every block the render copies the main delay's
    // character into it, while the message thread redesigns its filters.
    TapeDelay main, delay;
    // At 50 ms the sound passes round the loop about 150 times in the 7.5 s rendered, so a
    // disturbance has time to build up.
    test::prepareSteadyDelay (delay, 50.0f, 0.9f);
    delay.setDamp (0.5f);
    std::atomic<bool> stop { false };

    std::thread designer ([&] {
        for (int i = 0; ! stop.load(); ++i)
        {
            delay.tapeLPFreq = 1000.0f + static_cast<float> (i % 19000);
            delay.updateToneFilter();
            // The low three bits of i step through all eight band combinations, from none at 0 to
            // all three at 7.
            delay.bandLow = (i & 1) != 0;
            delay.bandMid = (i & 2) != 0;
            delay.bandTop = (i & 4) != 0;
            delay.updateBandRouting();
            delay.updateTapeFilters();
        }
    });

    const auto wet = test::renderWet (delay, test::whiteNoise (0.5f, 20 * echoDelayFrames), true, [&] (int frame) {
        const auto t = static_cast<float> (frame % 25600) / 25600.0f;   // sweeps every 50 blocks
        main.damp = t;                                                  // the tone stage in and out
        main.hpFreq = 20.0f + 7980.0f * t;
        // `main` is touched by the rendering thread alone; `delay` is the one both threads write
        // to.
        delay.copySettingsFrom (main);
    });
    // Set only after the render, so the redesigning lasts as long as the sound does. The join has
    // to come before `delay` and `stop` go out of scope, since the thread holds references to
    // both.
    stop = true;
    designer.join();
    EXPECT_TRUE (test::allFinite (wet));
    // A loop can go wrong and stay finite, so the level is bounded both ways: no peak above 1.35,
    // about +2.6 dB, and no fading away below -40 dB.
    EXPECT_LE (test::peakDb (wet), test::gainToDb (1.35f));
    EXPECT_GT (test::rmsDb (wet), -40.0f);
}
