// What a performer hears from the tape echo: timing, repeats, INF, send bands,
// time changes, wow, drive and tone.

#include "engine/PlayerRig.h"
#include "engine/TapeDelayTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int echoFrames = 18000;   // 375 ms at 48 kHz

// Level of one repeat of a burst that starts at frame 0, measured inside its window.
float repeatDb (const juce::AudioBuffer<float>& wet, double freqHz, int repeat, int delayFrames, int length = 4000)
{
    return test::toneDb (wet, freqHz, test::defaultRate, 0, repeat * delayFrames + 400, length);
}
}   // namespace

TEST (TapeDelay, ImpulseComesBackAfterTheDelayTimeAndKeepsRepeating)
{
    struct Case
    {
        double sampleRate;
        int expectedFrames;
    };
    for (const auto c : { Case { 48000.0, 18000 }, Case { 44100.0, 16537 }, Case { 96000.0, 36000 } })
    {
        SCOPED_TRACE (c.sampleRate);
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.5f, c.sampleRate);
        const auto wet = test::renderWet (delay, test::impulse (c.expectedFrames * 3 + 1000, 0, 0.5f));

        EXPECT_EQ (test::firstAbove (wet, 0.0f), c.expectedFrames);
        EXPECT_EQ (test::firstAbove (wet, 0.0f, 0, 1), c.expectedFrames);
        // Each later repeat starts exactly one delay after the one before (the
        // filters' tails have died away to nothing long before).
        constexpr float nothing = 1.0e-20f;
        EXPECT_EQ (test::firstAbove (wet, nothing, 2 * c.expectedFrames - 100), 2 * c.expectedFrames);
        EXPECT_EQ (test::firstAbove (wet, nothing, 3 * c.expectedFrames - 100), 3 * c.expectedFrames);
    }
}

TEST (TapeDelay, EachRepeatFallsByTheFeedback)
{
    const auto send = test::burst (1000.0, 0.1f, 0, 4800, echoFrames * 5);   // -20 dBFS, 100 ms

    TapeDelay half;
    test::prepareSteadyDelay (half, 375.0f, 0.5f);
    const auto wet = test::renderWet (half, send);
    EXPECT_NEAR (repeatDb (wet, 1000.0, 1, echoFrames), -20.0f, 0.5f);
    for (int repeat = 2; repeat <= 4; ++repeat)
    {
        SCOPED_TRACE (repeat);
        const auto drop = repeatDb (wet, 1000.0, repeat - 1, echoFrames) - repeatDb (wet, 1000.0, repeat, echoFrames);
        EXPECT_GE (drop, 6.0f);
        EXPECT_LE (drop, 6.6f);
    }

    TapeDelay single;
    test::prepareSteadyDelay (single, 375.0f, 0.0f);
    const auto once = test::renderWet (single, send);
    EXPECT_GT (repeatDb (once, 1000.0, 1, echoFrames), -21.0f);
    EXPECT_LT (test::peakDb (once, -1, 2 * echoFrames, 3 * echoFrames), -120.0f);
}

TEST (TapeDelay, FeedbackAboveOneStaysBoundedAndSingsBelowFullScale)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 1.15f);
    const auto seconds = [] (double s) { return static_cast<int> (s * test::defaultRate); };

    // A minute of full-scale noise into a loop that gains 15 % a pass.
    auto send = test::whiteNoise (1.0f, seconds (60.0));
    const auto loud = test::renderWet (delay, send);
    EXPECT_TRUE (test::allFinite (loud));
    EXPECT_LE (test::peakDb (loud), test::gainToDb (1.35f));

    // With the input gone the loop keeps ringing, limited below 1.0.
    send.clear();
    const auto ringing = test::renderWet (delay, send);
    EXPECT_TRUE (test::allFinite (ringing));
    EXPECT_LT (test::peakDb (ringing, -1, seconds (50.0)), 0.0f);
    EXPECT_GT (test::rmsDb (ringing, -1, seconds (50.0)), -20.0f);
}

TEST (TapeDelay, InfHoldsTheLoopShutsTheSendAndLetsGoSlowly)
{
    const int holdAt = 23040;       // 480 ms: after the first repeat has played
    const int lateSendAt = 23552;   // the next block, 10.7 ms after INF: must never be heard
    const int releaseAt = 492032;   // 10.25 s
    const int frames = 36 * echoFrames + 6000;
    auto send = test::burst (1000.0, 0.1f, 0, 4800, frames);
    send.addFrom (0, 0, test::burst (500.0, 0.1f, lateSendAt, 4800, frames), 0, 0, frames);
    send.addFrom (1, 0, test::burst (500.0, 0.1f, lateSendAt, 4800, frames), 1, 0, frames);

    TapeDelay reference;
    test::prepareSteadyDelay (reference, 375.0f, 0.5f);
    const auto free = test::renderWet (reference, send);

    TapeDelay held;
    test::prepareSteadyDelay (held, 375.0f, 0.5f);
    const auto wet = test::renderWet (held, send, false, [&] (int frame) {
        if (frame == holdAt)
            held.setHold (true);
        if (frame == releaseAt)
            held.setHold (false);
    });

    // The wet drops to 0.85 of what the free loop plays (less a little tape filtering).
    const auto heldDrop = repeatDb (wet, 1000.0, 2, echoFrames) - repeatDb (free, 1000.0, 2, echoFrames);
    EXPECT_NEAR (heldDrop, test::gainToDb (0.85f), 0.35f);

    // Held for ten seconds, the loop stays within 3 dB.
    for (int repeat = 3; repeat <= 27; ++repeat)
        EXPECT_NEAR (repeatDb (wet, 1000.0, repeat, echoFrames), repeatDb (wet, 1000.0, 2, echoFrames), 3.0f) << repeat;

    // The send closed within 10 ms of INF: the late burst never reaches the loop.
    EXPECT_LT (test::toneDb (wet, 500.0, test::defaultRate, 0, lateSendAt + echoFrames, 4800), -90.0f);
    EXPECT_GT (test::toneDb (free, 500.0, test::defaultRate, 0, lateSendAt + echoFrames, 4800), -21.0f);

    // It lets go slowly: the pass a quarter of a second after release keeps nearly all of it...
    EXPECT_LT (repeatDb (wet, 1000.0, 28, echoFrames) - repeatDb (wet, 1000.0, 29, echoFrames), 2.0f);
    // ...and 2.2 s after release the loop decays by the knob's feedback again.
    const auto drop = repeatDb (wet, 1000.0, 35, echoFrames) - repeatDb (wet, 1000.0, 36, echoFrames);
    EXPECT_GE (drop, 6.0f);
    EXPECT_LE (drop, 6.6f);
}

TEST (TapeDelay, InfTakesTheLoopToFullFeedbackWithinFiftyMilliseconds)
{
    // A steady tone sent with the feedback knob at 0: until INF each pass carries
    // only the send; from INF on the loop keeps what passes the head once its
    // gain has reached 1, and the tone still being sent stays out.
    const int holdAt = 30208;   // a block boundary 629 ms in
    const auto send = test::burst (1000.0, 0.1f, 0, holdAt + 2 * echoFrames, holdAt + 2 * echoFrames);
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    const auto wet = test::renderWet (delay, send, false, [&] (int frame) {
        if (frame == holdAt)
            delay.setHold (true);
    });

    const auto freeDb = test::toneDb (wet, 1000.0, test::defaultRate, 0, holdAt - 4800, 4800);
    // What passed the head 50 to 100 ms after INF plays back at the held wet level
    // (0.85): the loop gain stood at 1 by then, and no send was added to it.
    const auto heldDb = test::toneDb (wet, 1000.0, test::defaultRate, 0, holdAt + echoFrames + 2400, 2400);
    EXPECT_NEAR (heldDb - freeDb, test::gainToDb (0.85f), 0.35f);
}

TEST (TapeDelay, SendBandsShapeWhatEntersTheLoop)
{
    struct Case
    {
        bool low, mid, top;
        double freqHz;
        float minDb, maxDb;
    };
    const Case cases[] = {
        { false, false, false, 1000.0, -200.0f, -45.0f },   // no band: nothing audible enters
        { false, true, false, 100.0, -200.0f, -10.0f },     // MID alone loses the lows...
        { false, true, false, 1000.0, -0.5f, 0.5f },
        { false, true, false, 10000.0, -200.0f, -10.0f },   // ...and the highs
        { true, false, true, 100.0, -0.5f, 0.5f },          // LOW and HIGH without MID: everything
        { true, false, true, 1000.0, -0.5f, 0.5f },
        { true, false, true, 10000.0, -0.5f, 0.5f },
        { true, false, false, 100.0, -0.5f, 0.5f },   // LOW alone
        { true, false, false, 1000.0, -200.0f, -20.0f },
        { false, false, true, 1000.0, -200.0f, -20.0f },   // HIGH alone
        { false, false, true, 10000.0, -1.0f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.low << c.mid << c.top << " at " << c.freqHz << " Hz");
        const auto tone = test::sine (c.freqHz, 0.25f, 30000);
        const auto echoDb = [&] (bool filtered) {
            TapeDelay delay;
            delay.bandLow = c.low;
            delay.bandMid = c.mid;
            delay.bandTop = c.top;
            delay.updateBandRouting();
            test::prepareSteadyDelay (delay, 375.0f, 0.0f);
            return test::toneDb (test::renderWet (delay, tone, filtered), c.freqHz, test::defaultRate, 0, 20000, 8000);
        };
        const auto bandDb = echoDb (true) - echoDb (false);
        EXPECT_GE (bandDb, c.minDb);
        EXPECT_LE (bandDb, c.maxDb);
    }
}

TEST (TapeDelay, TimeChangeGlidesWithAPitchBend)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    const int changeAt = 48128;   // a block boundary just after one second
    const auto wet = test::renderWet (delay, test::sine (1000.0, 0.1f, 120000), false, [&] (int frame) {
        if (frame == changeAt)
            delay.setDelayMs (400.0f);
    });

    const auto zeroCrossings = [&] (int from, int length) {
        int count = 0;
        for (int i = from + 1; i < from + length; ++i)
            count += (wet.getSample (0, i - 1) < 0.0f) != (wet.getSample (0, i) < 0.0f) ? 1 : 0;
        return count;
    };
    const int window = 2400;   // 50 ms
    EXPECT_LT (zeroCrossings (changeAt, window), 0.75 * zeroCrossings (changeAt - window, window));
    // The head slows down rather than jumping: no step larger than the tone's own.
    EXPECT_LT (test::largestStep (wet, changeAt - window, 3 * window), 0.015f);

    // Once settled, an impulse comes back at the new time.
    TapeDelay settled;
    test::prepareSteadyDelay (settled, 375.0f, 0.0f);
    const auto later = test::renderWet (settled, test::impulse (48000 + 20000, 48000), false, [&] (int frame) {
        if (frame == 0)
            settled.setDelayMs (400.0f);
    });
    EXPECT_EQ (test::firstAbove (later, 1.0e-9f), 48000 + 19200);
}

TEST (TapeDelay, SampleAndHoldJumpsAndDepthZeroDrawsTheNominalTime)
{
    const auto tone = test::sine (100.0, 0.5f, 96000);

    TapeDelay gliding;
    test::prepareSteadyDelay (gliding, 375.0f, 0.0f);
    EXPECT_LT (test::largestStep (test::renderWet (gliding, tone), 20000, 70000), 0.01f);

    TapeDelay jumping;
    test::prepareSteadyDelay (jumping, 375.0f, 0.0f);
    jumping.setSandHRate (20.0f);
    jumping.setSandHDepth (100.0f);
    jumping.setSandHOn (true);
    EXPECT_GT (test::largestStep (test::renderWet (jumping, tone), 20000, 70000), 0.1f);

    TapeDelay nominal;
    test::prepareSteadyDelay (nominal, 375.0f, 0.0f);
    nominal.setSandHRate (20.0f);
    nominal.setSandHDepth (0.0f);
    nominal.setSandHOn (true);
    const auto wet = test::renderWet (nominal, test::impulse (72000, 48000));   // after twenty draws
    EXPECT_EQ (test::firstAbove (wet, 0.0f), 48000 + echoFrames);
}

TEST (TapeDelay, WowMovesTheEchoTimeWithinItsDepth)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 375.0f, 0.0f);
    delay.wowRate = 3.0f;
    delay.wowDepth = 2.0f;   // ms: up to 96 frames either way

    const int spacing = 1920, count = 12;   // 40 ms apart: four wow cycles' worth of samples
    auto send = test::impulse (echoFrames + spacing * (count + 1), 0, 0.0f);
    for (int k = 0; k < count; ++k)
        send.setSample (0, k * spacing, 0.5f);
    const auto wet = test::renderWet (delay, send);

    int earliest = echoFrames, latest = echoFrames;
    for (int k = 0; k < count; ++k)
    {
        const auto arrival = test::firstAbove (wet, 1.0e-3f, k * spacing + echoFrames - 200) - k * spacing;
        earliest = juce::jmin (earliest, arrival);
        latest = juce::jmax (latest, arrival);
    }
    EXPECT_GE (earliest, echoFrames - 97);
    EXPECT_LE (latest, echoFrames + 97);
    EXPECT_GT (latest - earliest, 60);
}

TEST (TapeDelay, DriveSquashesLoudRepeatsAndLeavesQuietOnesAlone)
{
    struct Case
    {
        float peak;
        float minSquashDb, maxSquashDb;
    };
    for (const auto c : { Case { 0.9f, 6.0f, 40.0f }, Case { 0.01f, -0.5f, 0.5f } })
    {
        SCOPED_TRACE (c.peak);
        const auto send = test::burst (1000.0, c.peak, 0, 4800, echoFrames * 3);
        const auto secondRepeatDb = [&] (float drive) {
            TapeDelay delay;
            delay.saturation = drive;
            test::prepareSteadyDelay (delay, 375.0f, 0.9f);
            return repeatDb (test::renderWet (delay, send), 1000.0, 2, echoFrames);
        };
        const auto squash = secondRepeatDb (0.0f) - secondRepeatDb (4.0f);
        EXPECT_GE (squash, c.minSquashDb);
        EXPECT_LE (squash, c.maxSquashDb);
    }
}

TEST (TapeDelay, ToneAboveOffDarkensTheRepeats)
{
    struct Case
    {
        float damp;
        float minDb, maxDb;
    };
    const auto send = test::burst (8000.0, 0.25f, 0, 4800, echoFrames * 3);
    const auto secondRepeatDb = [&] (float damp) {
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.9f);
        delay.setDamp (damp);
        return repeatDb (test::renderWet (delay, send), 8000.0, 2, echoFrames);
    };
    const auto openDb = secondRepeatDb (0.0f);
    for (const auto c : { Case { 0.01f, -0.1f, 0.1f }, Case { 0.02f, -40.0f, -6.0f }, Case { 1.0f, -40.0f, -6.0f } })
    {
        SCOPED_TRACE (c.damp);
        const auto change = secondRepeatDb (c.damp) - openDb;
        EXPECT_GE (change, c.minDb);
        EXPECT_LE (change, c.maxDb);
    }
}

TEST (TapeDelay, CopiedEchoSoundsLikeTheOneItFollows)
{
    // The character the main delay's panel sets...
    const auto setCharacter = [] (TapeDelay& d) {
        d.setMix (0.6f);
        d.output = 0.7f;
        d.setDamp (0.5f);
        d.wowRate = 1.0f;
        d.wowDepth = 1.0f;
        d.flutterDepth = 0.2f;
        d.saturation = 3.0f;
    };
    TapeDelay main, direct, follower;
    setCharacter (main);
    setCharacter (direct);
    for (auto* d : { &direct, &follower })
    {
        d->setDelayMs (200.0f);
        d->setFeedback (0.7f);
        d->prepare (test::defaultRate);
    }

    // ...reaches an echo that copies it every block as if it had been set there.
    const auto send = test::burst (1000.0, 0.5f, 0, 4800, 48000);
    const auto expected = test::renderWet (direct, send);
    const auto followed = test::renderWet (follower, send, false, [&] (int) { follower.copySettingsFrom (main); });
    EXPECT_GT (test::peakDb (expected), -20.0f);
    EXPECT_LT (test::maxDifference (expected, followed), 1.0e-5f);
}

TEST (TapeDelay, MicrophoneEchoRepeatsItsInputAtTheSetTime)
{
    TapeDelay echo;
    echo.setMix (0.85f);
    test::prepareSteadyDelay (echo, 375.0f, 0.3f);

    // One channel of input feeds both sides: an impulse, then a 1 kHz burst.
    auto input = test::burst (1000.0, 0.5f, 2000, 4800, 3 * echoFrames);
    input.setSize (1, input.getNumSamples(), true);
    input.setSample (0, 0, 0.5f);
    auto out = test::renderInputEcho (echo, input, 0.8f);
    EXPECT_EQ (test::firstAbove (out, 0.0f), echoFrames);
    EXPECT_EQ (test::firstAbove (out, 0.0f, 0, 1), echoFrames);
    const auto first = test::toneDb (out, 1000.0, test::defaultRate, 1, 2000 + echoFrames + 400, 4000);
    const auto second = test::toneDb (out, 1000.0, test::defaultRate, 1, 2000 + 2 * echoFrames + 400, 4000);
    EXPECT_NEAR (first, test::gainToDb (0.5f * 0.8f * 0.85f), 0.5f);
    EXPECT_LT (second, first - 3.0f);
    EXPECT_GT (second, first - 20.0f);

    // Switched off, the echo output is silence.
    echo.enabled = false;
    out.applyGain (0.0f);
    out.setSample (0, 0, 1.0f);
    echo.processWithInput (juce::dsp::AudioBlock<const float> (input), juce::dsp::AudioBlock<float> (out), 512, 0.8f);
    EXPECT_EQ (test::peakDb (out, -1, 0, 512), test::silenceDb);
}

TEST (TapeDelay, WetAndOutputMovesGlideWithoutAClick)
{
    struct Case
    {
        const char* name;
        void (*move) (TapeDelay&);
    };
    const Case cases[] = { { "wet", [] (TapeDelay& d) { d.setMix (0.0f); } },
                           { "output", [] (TapeDelay& d) { d.output = 0.0f; } },
                           { "INF", [] (TapeDelay& d) { d.setHold (true); } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TapeDelay delay;
        test::prepareSteadyDelay (delay, 375.0f, 0.0f);
        const int moveAt = 25088;   // while the echo of a steady 100 Hz tone plays
        const auto wet = test::renderWet (delay, test::sine (100.0, 0.5f, 30000), false, [&] (int frame) {
            if (frame == moveAt)
                c.move (delay);
        });
        // A 100 Hz tone at 0.5 moves at most 0.0065 a sample; a jump in gain would step by up to 0.5.
        EXPECT_LT (test::largestStep (wet, moveAt - 2000, 4000), 0.01f);
    }
}

TEST (TapeDelay, ResetToDefaultsBringsBackTheStandardEcho)
{
    TapeDelay delay;
    test::prepareSteadyDelay (delay, 1000.0f, 0.9f);
    delay.setMix (0.3f);
    delay.setHold (true);
    delay.setSandHDepth (200.0f);
    delay.setSandHOn (true);
    delay.saturation = 4.0f;
    delay.setDamp (1.0f);
    delay.send1 = true;
    delay.enabled = false;

    delay.resetToDefaults();
    EXPECT_FALSE (delay.send1.load());

    // After the release ramp: 375 ms, full wet, each repeat 0.31 of the one before.
    const int settle = 3 * 48000;
    const auto wet = test::renderWet (delay, test::burst (1000.0, 0.1f, settle, 4800, settle + 3 * echoFrames));
    const auto repeat = [&] (int n) { return test::toneDb (wet, 1000.0, test::defaultRate, 0, settle + n * echoFrames + 400, 4000); };
    EXPECT_EQ (test::firstAbove (wet, 0.0f), settle + echoFrames + 1);   // the burst's first sample is 0
    EXPECT_NEAR (repeat (1), -20.0f, 0.5f);
    EXPECT_NEAR (repeat (2) - repeat (1), test::gainToDb (0.31f), 0.6f);
}
