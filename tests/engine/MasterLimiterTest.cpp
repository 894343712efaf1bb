// The master limiter: the ceiling holds for any signal, any setting and any
// block length; the look-ahead delay is exact; the gain recovers with the release.

#include "engine/MasterLimiter.h"
#include "engine/TestEngine.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using test::infinity;
using test::notANumber;
// Since the tail is constant, dividing an output frame of it by this level gives the limiter's
// gain at that frame.
constexpr float tailLevel = 0.25f;   // below every ceiling: the limiter should leave it alone once recovered

// Runs the limiter over the buffer (one or two channels) in blocks whose
// lengths cycle through awkward sizes, as a device with odd callbacks would.
void runInBlocks (MasterLimiter& limiter, juce::AudioBuffer<float>& buffer)
{
    // One turn of the cycle covers 2085 frames, so longer signals meet the single-frame block more
    // than once.
    static constexpr int lengths[] = { 512, 1, 333, 64, 1024, 7, 144 };
    const auto stereo = buffer.getNumChannels() > 1;
    for (int start = 0, k = 0; start < buffer.getNumSamples(); ++k)
    {
        // The last block is cut to what remains: a signal of 1541 frames runs as 512, 1, 333 and
        // 64, then 631 instead of 1024.
        const auto n = juce::jmin (lengths[k % 7], buffer.getNumSamples() - start);
        // The buffer is limited in place. A null right pointer is how a one-channel caller asks
        // for mono.
        limiter.process (buffer.getWritePointer (0, start), stereo ? buffer.getWritePointer (1, start) : nullptr, n);
        start += n;
    }
}

// The release goes in last because its setter turns milliseconds into a per-sample coefficient,
// which needs the rate given to prepare. At 48 kHz, 100 ms becomes exp (-1 / 4800).
void prepare (MasterLimiter& limiter, double rate, float attackMs, float releaseMs, float ceiling = 0.977f)
{
    limiter.attackMs = attackMs;
    limiter.ceiling = ceiling;
    limiter.prepare (rate);
    limiter.setReleaseMs (releaseMs);
}

// Silence, then the event, then a steady tail at tailLevel long enough to hear
// the release. Returns the signal and where the event ends.
std::pair<juce::AudioBuffer<float>, int> eventThenTail (const juce::AudioBuffer<float>& event, int tailFrames)
{
    // The silent lead puts the event at frame 100, so a one-frame spike ends at 101 in the
    // returned position. The event must have two channels, as both are copied.
    constexpr int lead = 100;
    juce::AudioBuffer<float> signal (2, lead + event.getNumSamples() + tailFrames);
    signal.clear();
    for (int ch = 0; ch < 2; ++ch)
    {
        signal.copyFrom (ch, lead, event, ch, 0, event.getNumSamples());
        juce::FloatVectorOperations::fill (signal.getWritePointer (ch, lead + event.getNumSamples()), tailLevel, tailFrames);
    }
    return { signal, lead + event.getNumSamples() };
}

// A NaN compares false and is passed over here, so tests that feed hostile input assert allFinite
// before they trust this figure.
float largestMagnitude (const juce::AudioBuffer<float>& buffer, int from = 0)
{
    float largest = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = from; i < buffer.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (buffer.getSample (ch, i)));
    return largest;
}

float smallestMagnitude (const juce::AudioBuffer<float>& buffer, int from)
{
    // Starting from infinity means that an empty range would satisfy any lower bound. Callers must
    // therefore leave frames after `from`, which is why the tails are made longer than the
    // recovery being tested.
    float smallest = infinity;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = from; i < buffer.getNumSamples(); ++i)
            smallest = juce::jmin (smallest, std::abs (buffer.getSample (ch, i)));
    return smallest;
}

struct Event
{
    const char* name;
    float ceiling;
    // Takes the rate because some events are fixed in time rather than in frames: 10 ms is 480
    // frames at 48 kHz and 960 at 96 kHz.
    std::function<juce::AudioBuffer<float> (double rate)> make;
};

std::vector<Event> hostileEvents()
{
    // The height is captured by value because the inner function outlives this call. The rate is
    // ignored, as a spike is one frame at any rate.
    const auto spike = [] (float height) { return [height] (double) { return test::impulse (1, 0, height); }; };
    return {
        { "spike 2", 0.977f, spike (2.0f) },
        { "spike 4", 0.977f, spike (4.0f) },
        { "spike 1000", 0.977f, spike (1000.0f) },
        { "10 ms burst at 10", 0.977f, [] (double rate) { return test::sine (1000.0, 10.0f, (int) (0.01 * rate), rate); } },
        { "full-scale 1 kHz, ceiling 0.5", 0.5f, [] (double rate) { return test::sine (1000.0, 1.0f, (int) (0.05 * rate), rate); } },
        { "NaN and infinities in a sine", 0.977f, [] (double rate) {
             auto s = test::sine (1000.0, 1.0f, (int) (0.02 * rate), rate);
             // The bad values hit the left channel alone, then the right alone, then both on one
             // frame. At 44.1 kHz, the lowest rate used, the 20 ms sine has 882 frames, so index
             // 300 is still inside it.
             s.setSample (0, 100, notANumber);
             s.setSample (1, 200, infinity);
             s.setSample (0, 300, -infinity);
             s.setSample (1, 300, -infinity);
             return s;
         } },
    };
}
}   // namespace

// Runs 216 combinations: three rates, four attacks, three releases and six events, each with a
// fresh limiter so that no gain or delayed sample carries over.
TEST (MasterLimiter, CeilingHoldsAndGainRecoversForEveryRateAttackAndRelease)
{
    const auto events = hostileEvents();
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto attackMs : { 0.1f, 0.5f, 3.0f, 50.0f })
            for (const auto releaseMs : { 10.0f, 100.0f, 1000.0f })
                for (const auto& event : events)
                {
                    SCOPED_TRACE (testing::Message() << event.name << ", " << rate << " Hz, attack " << attackMs
                                                     << " ms, release " << releaseMs << " ms");
                    MasterLimiter limiter;
                    prepare (limiter, rate, attackMs, releaseMs, event.ceiling);
                    // Read after prepare, since the length in samples follows the rate.
                    const auto lookAhead = limiter.getLookAheadSamples();
                    const auto releaseFrames = static_cast<int> (releaseMs * 0.001 * rate);
                    // The lowest gain is held while the loudest sample crosses the look-ahead,
                    // then the smoothing window (at most the look-ahead) follows the release.
                    const auto recovered = 2 * lookAhead + 5 * releaseFrames;
                    auto [signal, eventEnd] = eventThenTail (event.make (rate), recovered + 2000);

                    runInBlocks (limiter, signal);

                    ASSERT_TRUE (test::allFinite (signal));
                    // No tolerance is given: the ceiling is a hard bound, even for a rounding
                    // error.
                    EXPECT_LE (largestMagnitude (signal), event.ceiling);
                    // Five release times bring the gain back 1 - e^-5, about 0.993 of the way, so
                    // even a spike of 1000, which pushes the gain to about 0.001, clears the 0.99
                    // asked for here. The 2000 extra tail frames are what gets measured.
                    EXPECT_GE (smallestMagnitude (signal, eventEnd + recovered), 0.99f * tailLevel);
                }
}

TEST (MasterLimiter, SwitchedOffItOnlyDelaysByTheLookAhead)
{
    struct Case
    {
        double rate;
        int lookAhead;
    };
    // The look-ahead is 3 ms rounded up to whole samples: 44100 * 0.003 is 132.3, hence 133, while
    // 144 and 288 come out even.
    for (const auto c : { Case { 44100.0, 133 }, Case { 48000.0, 144 }, Case { 96000.0, 288 } })
    {
        SCOPED_TRACE (c.rate);
        MasterLimiter limiter;
        limiter.enabled = false;
        limiter.prepare (c.rate);
        EXPECT_EQ (limiter.getLookAheadSamples(), c.lookAhead);

        const auto input = test::whiteNoise (3.0f, 20000);   // well over the ceiling
        auto out = input;
        runInBlocks (limiter, out);
        // The match must be exact, so a gain that is merely very close to one would fail. The
        // delay has to stay when limiting is off, or toggling the switch would shift the audio in
        // time.
        EXPECT_EQ (test::maxDifference (out, test::delayed (input, c.lookAhead)), 0.0f);
    }
}

TEST (MasterLimiter, AttacksBeyondTheLookAheadSoundLikeThreeMilliseconds)
{
    const auto input = test::mix (test::whiteNoise (0.5f, 44100, 2, 3),
                                  test::sine (180.0, 3.0f, 44100, 44100.0));   // limited all the time
    juce::AudioBuffer<float> outputs[3];
    const float attacks[] = { 3.0f, 10.0f, 50.0f };
    for (int k = 0; k < 3; ++k)
    {
        MasterLimiter limiter;
        prepare (limiter, 44100.0, attacks[k], 100.0f);
        // Each attack starts from the same untouched input, because the limiter overwrites its
        // buffer.
        outputs[k] = input;
        runInBlocks (limiter, outputs[k]);
    }
    EXPECT_EQ (test::maxDifference (outputs[1], outputs[0]), 0.0f);
    EXPECT_EQ (test::maxDifference (outputs[2], outputs[0]), 0.0f);

    // A shorter attack is a different sound.
    MasterLimiter shorter;
    // Without this contrast, a limiter that ignored its attack setting altogether would pass the
    // two comparisons above.
    prepare (shorter, 44100.0, 1.0f, 100.0f);
    auto out = input;
    runInBlocks (shorter, out);
    EXPECT_GT (test::maxDifference (out, outputs[0]), 0.001f);
}

TEST (MasterLimiter, GainRecoversWithTheReleaseTime)
{
    for (const auto releaseMs : { 10.0f, 100.0f, 1000.0f })
    {
        SCOPED_TRACE (releaseMs);
        MasterLimiter limiter;
        // The spike of 1000 takes the gain to nearly zero, so the recovery can be read as a plain
        // fraction. A spike of 2 would start near 0.49 and reach about 0.81 after one release
        // time, not 0.63.
        prepare (limiter, 48000.0, 0.1f, releaseMs);
        auto [signal, eventEnd] = eventThenTail (test::impulse (1, 0, 1000.0f), static_cast<int> (releaseMs * 48.0 * 3));
        runInBlocks (limiter, signal);

        // One release time after the spike's gain let go, the gain has come back
        // 1 - 1/e of the way.
        const auto lookAhead = limiter.getLookAheadSamples();
        // For a 10 ms release this is 101 + 144 + 5 + 480 = 730. The look-ahead is added because
        // the spike leaves that much later than it came in, and the 0.1 ms attack, 4.8 frames at
        // 48 kHz, fits within the 5.
        const auto oneRelease = eventEnd + lookAhead + 5 + static_cast<int> (releaseMs * 48.0);
        EXPECT_NEAR (signal.getSample (0, oneRelease) / tailLevel, 1.0f - std::exp (-1.0f), 0.03f);
    }
}

TEST (MasterLimiter, PublishesThePeaksAndTheReduction)
{
    MasterLimiter limiter;
    prepare (limiter, 48000.0, 0.5f, 100.0f);
    auto block = test::impulse (512, 10, 4.0f);
    // The impulse at frame 10 leaves at 10 + 144 = 154, still inside this block, so one call is
    // enough to show the input peak, the limited output peak and the reduction, 1 - 0.977 / 4 or
    // about 0.756.
    limiter.process (block.getWritePointer (0), block.getWritePointer (1), 512);
    EXPECT_FLOAT_EQ (limiter.inputPeak.load(), 4.0f);
    EXPECT_NEAR (limiter.outputPeak.load(), 0.977f, 0.01f);
    EXPECT_NEAR (limiter.gainReduction.load(), 1.0f - 0.977f / 4.0f, 0.01f);

    // 200 blocks are 102400 frames, over 21 release times of 100 ms, which leaves a remainder too
    // small for a float near one to hold.
    for (int i = 0; i < 200; ++i)
    {
        // Made anew each time, since process writes its delayed output over the block it is given.
        auto quiet = test::constant (0.1f, 512);
        limiter.process (quiet.getWritePointer (0), quiet.getWritePointer (1), 512);
    }
    EXPECT_FLOAT_EQ (limiter.inputPeak.load(), 0.1f);
    EXPECT_FLOAT_EQ (limiter.outputPeak.load(), 0.1f);
    EXPECT_EQ (limiter.gainReduction.load(), 0.0f);   // all the way back, not stuck a rounding below
}

TEST (MasterLimiter, HostileSettingsAreReadWithinTheirRanges)
{
    struct Case
    {
        const char* name;
        std::function<void (MasterLimiter&)> set;
        // Shows the range: 5 is read as 1.0, 0 as 0.5, and NaN falls back to 0.977.
        float expectedCeiling;   // the largest the output may reach
        // The share of the tail level that must be back in the last 100 frames. Zero asks for
        // nothing there, for the case whose gain is not expected to return.
        float tailGainAfterOneSecond;
    };
    const Case cases[] = {
        { "ceiling 5 from a session", [] (MasterLimiter& l) { l.ceiling = 5.0f; }, 1.0f, 0.99f },
        { "ceiling 0 from a session", [] (MasterLimiter& l) { l.ceiling = 0.0f; }, 0.5f, 0.99f },
        { "ceiling NaN", [] (MasterLimiter& l) { l.ceiling = notANumber; }, 0.977f, 0.99f },
        { "attack NaN", [] (MasterLimiter& l) { l.attackMs = notANumber; }, 0.977f, 0.99f },
        { "attack infinite", [] (MasterLimiter& l) { l.attackMs = infinity; }, 0.977f, 0.99f },
        { "coefficient NaN", [] (MasterLimiter& l) { l.releaseCoeff = notANumber; }, 0.977f, 0.99f },
        { "coefficient NaN, release NaN", [] (MasterLimiter& l) { l.releaseCoeff = notANumber; l.releaseMs = notANumber; }, 0.977f, 0.99f },
        { "coefficient negative", [] (MasterLimiter& l) { l.releaseCoeff = -1.0f; }, 0.977f, 0.99f },
        // Held down (almost) for good, but never running away.
        { "coefficient 2", [] (MasterLimiter& l) { l.releaseCoeff = 2.0f; }, 0.977f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MasterLimiter limiter;
        prepare (limiter, 48000.0, 0.5f, 100.0f);
        // Applied after prepare and written straight to the fields, past the clamping in
        // setReleaseMs, so process itself has to cope with the values.
        c.set (limiter);
        auto [signal, eventEnd] = eventThenTail (test::sine (1000.0, 8.0f, 4800), 48000);
        runInBlocks (limiter, signal);

        ASSERT_TRUE (test::allFinite (signal));
        EXPECT_LE (largestMagnitude (signal), c.expectedCeiling);
        // The lower bound proves which ceiling was really used, and that the output was not simply
        // muted: for a ceiling of 0 the peak must lie between 0.48 and 0.5.
        EXPECT_GT (largestMagnitude (signal), c.expectedCeiling - 0.02f);
        EXPECT_GE (smallestMagnitude (signal, signal.getNumSamples() - 100), c.tailGainAfterOneSecond * tailLevel);
        // 1000 frames is well past the 144 of look-ahead, so the tail is already leaving. Even a
        // coefficient of 2 must keep the gain above zero.
        EXPECT_GT (smallestMagnitude (signal, eventEnd + 1000), 0.0f);
    }
}

TEST (MasterLimiter, ReleaseSetterClampsAndIgnoresNotANumber)
{
    MasterLimiter limiter;
    limiter.prepare (48000.0);
    struct Case
    {
        float ms, expected;
    };
    // The cases share one limiter and their order matters: NaN expects 1000 because that is what
    // the case before it left behind.
    for (const auto c : { Case { 5.0f, 10.0f }, Case { 2000.0f, 1000.0f }, Case { notANumber, 1000.0f },
                          Case { -infinity, 10.0f }, Case { 250.0f, 250.0f } })
    {
        limiter.setReleaseMs (c.ms);
        EXPECT_EQ (limiter.releaseMs.load(), c.expected);
        // The coefficient must follow the clamped time, not the one asked for: 5 ms is read as 10
        // ms, or 480 frames, giving exp (-1 / 480).
        EXPECT_FLOAT_EQ (limiter.releaseCoeff.load(), std::exp (-1.0f / (c.expected * 48.0f)));
    }
}

TEST (MasterLimiter, OneChannelTakesTheMonoPath)
{
    MasterLimiter limiter;
    prepare (limiter, 48000.0, 0.5f, 100.0f);
    auto [stereo, eventEnd] = eventThenTail (test::impulse (1, 0, 50.0f), 40000);
    juce::AudioBuffer<float> mono (1, stereo.getNumSamples());
    mono.copyFrom (0, 0, stereo, 0, 0, stereo.getNumSamples());

    runInBlocks (limiter, mono);
    EXPECT_LE (largestMagnitude (mono), 0.977f);
    EXPECT_EQ (mono.findMinMax (0, 0, 100 + 144).getLength(), 0.0f);   // nothing before the spike...
    EXPECT_NEAR (mono.getSample (0, 100 + 144), 0.977f, 0.001f);       // ...which leaves on time
    // Frame 40045 of 40101, over eight release times after the spike left, so the gain is back to
    // within a thousandth.
    EXPECT_NEAR (mono.getSample (0, eventEnd + 144 + 40000 - 200), tailLevel, 0.002f);
}

TEST (MasterLimiter, PrepareAtANewRateForgetsEverything)
{
    MasterLimiter limiter;
    // The long release matters: after the second prepare, 1000 ms is 96000 frames, so any
    // reduction left over would still be plain to see in the 4000 frames checked.
    prepare (limiter, 44100.0, 0.5f, 1000.0f);
    auto loud = test::constant (50.0f, 4000);
    runInBlocks (limiter, loud);   // gain far down, delay full of loud samples

    limiter.prepare (96000.0);
    const auto input = test::constant (tailLevel, 4000);
    auto out = input;
    runInBlocks (limiter, out);
    EXPECT_EQ (limiter.getLookAheadSamples(), 288);
    // Old samples in the delay would show in the first 288 frames, and a leftover gain in the
    // rest.
    EXPECT_EQ (test::maxDifference (out, test::delayed (input, 288)), 0.0f);
}

TEST (MasterLimiter, NothingHappensUnpreparedOrForEmptyBlocks)
{
    // At 5.0 the block is far over the ceiling, so any processing at all would change it.
    auto block = test::constant (5.0f, 64);
    const auto original = block;
    MasterLimiter unprepared;
    unprepared.process (block.getWritePointer (0), block.getWritePointer (1), 64);
    EXPECT_EQ (test::maxDifference (block, original), 0.0f);

    MasterLimiter limiter;
    limiter.prepare (48000.0);
    limiter.process (block.getWritePointer (0), block.getWritePointer (1), 0);
    limiter.process (block.getWritePointer (0), block.getWritePointer (1), -5);
    limiter.process (nullptr, nullptr, 64);
    EXPECT_EQ (test::maxDifference (block, original), 0.0f);
}

TEST (MasterLimiter, LimitsWithoutAllocatingWhileSettingsMove)
{
    MasterLimiter limiter;
    limiter.prepare (48000.0);
    auto block = test::whiteNoise (4.0f, 512);
    // Created after the limiter is prepared and the block is filled, so that their own allocations
    // are not counted.
    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        // Sweeps 0 to 59 ms, from no attack at all to far beyond the look-ahead, changing before
        // each block as a user's control might.
        limiter.attackMs = static_cast<float> (i % 60);
        limiter.ceiling = 0.5f + static_cast<float> (i % 5) * 0.1f;
        limiter.enabled = i % 7 != 0;
        limiter.setReleaseMs (static_cast<float> (10 + i % 990));
        limiter.process (block.getWritePointer (0), block.getWritePointer (1), 1 + i % 512);
    }
    EXPECT_EQ (guard.allocations(), 0u);
}

TEST (MasterLimiter, EndsTheEngineMixOnEveryDeviceShape)
{
    // Both decks near full scale sum to 1.8: the mix must still leave under the
    // ceiling, in device blocks longer than the prepared size too, on one
    // channel or two; switched off, the sum passes (late by the look-ahead).
    struct Case
    {
        int channels, deviceBlock;
        bool limiting;
    };
    for (const auto c : { Case { 2, 512, true }, Case { 1, 512, true }, Case { 2, 4096, true }, Case { 1, 333, true },
                          Case { 2, 512, false } })
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels, blocks of " << c.deviceBlock
                                         << (c.limiting ? "" : ", limiter off"));
        auto engine = std::make_unique<test::TestEngine>();
        engine->crossover.firMode = false;
        engine->prepareToPlay (512, 48000.0);
        engine->limiter.enabled = c.limiting;
        engine->deck1 = { 100.0, 0.9f, 0.9f };
        engine->deck2 = { 100.0, 0.9f, 0.9f };
        // The block count gives at least half a second whatever the block size: 50 blocks of 512
        // are 25600 frames, and 9 of 4096 are 36864.
        const auto out = test::renderSource (*engine, 24000 / c.deviceBlock + 4, c.deviceBlock, c.channels);

        ASSERT_TRUE (test::allFinite (out));
        if (c.limiting)
        {
            EXPECT_LE (largestMagnitude (out), 0.977f);
            EXPECT_GT (largestMagnitude (out), 0.97f);
            // Bringing 1.8 down to 0.977 takes a reduction of about 0.457.
            EXPECT_GT (engine->limiter.gainReduction.load(), 0.4f);
        }
        else
        {
            EXPECT_NEAR (largestMagnitude (out), 1.8f, 0.01f);
            // The silent start shows that the engine keeps the look-ahead delay with the limiter
            // off.
            EXPECT_EQ (test::peakDb (out, -1, 0, engine->limiter.getLookAheadSamples()), test::silenceDb);
        }
    }
}
