// The feedback killer: which howls get a notch and how fast, how deep and how
// narrow the notches are, how they let go, and the safety ceiling behind them.

#include "engine/FeedbackKiller.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr float binWidth = 48000.0f / 1024.0f;   // 46.875 Hz

int killerFrames (double seconds) { return static_cast<int> (seconds * test::defaultRate); }

struct Killer
{
    explicit Killer (int sensitivity = 1, double sampleRate = test::defaultRate)
    {
        killer.enabled = true;
        killer.sensitivity = sensitivity;
        killer.prepare (sampleRate);
    }

    // Processes a mono buffer in device-sized blocks and returns the result.
    juce::AudioBuffer<float> run (juce::AudioBuffer<float> signal, int blockSize = 512)
    {
        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
            killer.process (signal.getWritePointer (0, start), juce::jmin (blockSize, signal.getNumSamples() - start));
        return signal;
    }

    FeedbackKiller killer;
};

juce::AudioBuffer<float> tone (double hz, float peak, int numFrames)
{
    return test::sine (hz, peak, numFrames, test::defaultRate, 1);
}

juce::AudioBuffer<float> noise (float peak, int numFrames, std::uint32_t seed = 5)
{
    return test::whiteNoise (peak, numFrames, 1, seed);
}

// The sum of any number of mono buffers of the same length.
juce::AudioBuffer<float> sum (std::initializer_list<juce::AudioBuffer<float>> parts)
{
    auto total = *parts.begin();
    for (auto part = parts.begin() + 1; part != parts.end(); ++part)
        total.addFrom (0, 0, *part, 0, 0, total.getNumSamples());
    return total;
}

// How much the killer changed the component at hz, in dB, over a stretch.
float changeDb (const juce::AudioBuffer<float>& in, const juce::AudioBuffer<float>& out, double hz, double fromSeconds,
                double seconds)
{
    return test::toneDb (out, hz, test::defaultRate, 0, killerFrames (fromSeconds), killerFrames (seconds))
           - test::toneDb (in, hz, test::defaultRate, 0, killerFrames (fromSeconds), killerFrames (seconds));
}

float peakMagnitude (const juce::AudioBuffer<float>& buffer, int from = 0)
{
    return buffer.getMagnitude (0, from, buffer.getNumSamples() - from);
}
}   // namespace

TEST (FeedbackKiller, NotchesAHowlWithinFourLooksAndLeavesItsNeighboursAlone)
{
    constexpr double howlHz = 21 * binWidth;   // 984.375 Hz, centred on its bin
    const auto input = sum ({ tone (howlHz, 0.3f, killerFrames (0.5)), tone (800.0, 0.01f, killerFrames (0.5)),
                              noise (0.01f, killerFrames (0.5)) });
    Killer k;
    auto first = juce::AudioBuffer<float> (input);
    first.setSize (1, killerFrames (0.027), true);   // 27 ms: four looks and a bit
    k.run (first, 256);
    EXPECT_EQ (k.killer.lastNotchFrequency.load(), static_cast<float> (howlHz));

    Killer whole;
    const auto out = whole.run (input);
    EXPECT_LE (changeDb (input, out, howlHz, 0.077, 0.2), -30.0f);   // 50 ms after the notch came
    EXPECT_NEAR (changeDb (input, out, 800.0, 0.077, 0.4), 0.0f, 0.5f);
}

TEST (FeedbackKiller, NotchSitsWithinOneBinOfTheHowl)
{
    for (const auto hz : { 1000.0, 2500.0, 6100.0 })
    {
        SCOPED_TRACE (hz);
        Killer k;
        const auto input = sum ({ tone (hz, 0.3f, killerFrames (0.3)), noise (0.01f, killerFrames (0.3)) });
        k.run (input);
        EXPECT_NEAR (k.killer.lastNotchFrequency.load(), hz, binWidth);
    }
}

TEST (FeedbackKiller, TonesBelowAndAboveTheSearchRangeAreNeverNotched)
{
    for (const auto hz : { 100.0, 9000.0 })
    {
        SCOPED_TRACE (hz);
        Killer k (2);   // the most eager setting
        const auto input = sum ({ tone (hz, 0.5f, killerFrames (2.0)), noise (0.001f, killerFrames (2.0)) });
        const auto out = k.run (input);
        EXPECT_EQ (k.killer.lastNotchFrequency.load(), 0.0f);
        EXPECT_NEAR (changeDb (input, out, hz, 0.5, 1.5), 0.0f, 0.05f);
    }
}

namespace
{
// A background that looks the same to every analysis: clicks every 256 samples
// (lines on every fourth bin, each under three times the mean power) and a tone
// on bin 20 that repeats every 256 samples too, so each look sees the same
// spectrum, with the tone's bin about 11 times the mean bin power.
juce::AudioBuffer<float> steadyPeakOverClicks (int numFrames)
{
    constexpr float clickHeight = 0.5f, tonePeak = 0.00425f;
    juce::AudioBuffer<float> out (1, numFrames);
    for (int i = 0; i < numFrames; ++i)
        out.setSample (0, i, (i % 256 == 0 ? clickHeight : 0.0f) + tonePeak * static_cast<float> (std::cos (juce::MathConstants<double>::twoPi * 20 * i / 1024)));
    return out;
}

// Power of `bin` over the mean power of bins 1..511, Hann window, 1024 points.
float peakOverMean (const juce::AudioBuffer<float>& signal, int start, int bin)
{
    juce::dsp::FFT fft (10);
    std::vector<float> data (2048, 0.0f);
    for (int i = 0; i < 1024; ++i)
        data[(size_t) i] = signal.getSample (0, start + i) * 0.5f * (1.0f - std::cos (6.2831853f * (float) i / 1023.0f));
    fft.performRealOnlyForwardTransform (data.data());
    double total = 0.0;
    for (size_t k = 1; k < 512; ++k)
        total += data[2 * k] * data[2 * k] + data[2 * k + 1] * data[2 * k + 1];
    const auto b = (size_t) bin;
    return static_cast<float> ((data[2 * b] * data[2 * b] + data[2 * b + 1] * data[2 * b + 1]) / (total / 511.0));
}
}   // namespace

TEST (FeedbackKiller, SensitivitySetsHowFarAPeakMustStandOut)
{
    const auto input = steadyPeakOverClicks (killerFrames (1.0));
    const auto ratio = peakOverMean (input, 2048, 20);
    ASSERT_GT (ratio, 10.5f);   // between the medium (9) and low (14) thresholds
    ASSERT_LT (ratio, 12.5f);

    struct Case
    {
        int sensitivity;
        bool notched;
    };
    for (const auto c : { Case { 0, false }, Case { 1, true }, Case { 2, true }, Case { 5, true }, Case { -3, true } })
    {
        SCOPED_TRACE (c.sensitivity);
        Killer k (c.sensitivity);
        k.run (input);
        EXPECT_EQ (k.killer.lastNotchFrequency.load(), c.notched ? 20 * binWidth : 0.0f);
    }
}

TEST (FeedbackKiller, SeventhHowlTakesTheShallowestNotch)
{
    const double howls[] = { 10 * binWidth, 20 * binWidth, 30 * binWidth, 40 * binWidth, 50 * binWidth, 60 * binWidth };
    constexpr double seventh = 80 * binWidth;
    const auto steadyFive = [&] (int n) {
        auto five = tone (howls[1], 0.1f, n);
        for (int h = 2; h < 6; ++h)
            five.addFrom (0, 0, tone (howls[h], 0.1f, n), 0, 0, n);
        return five;
    };

    Killer k;
    // Six howls, then the first stops: its notch is released after 1.28 s and
    // starts to fade, so it is the shallowest when the seventh howl comes.
    k.run (sum ({ steadyFive (killerFrames (0.3)), tone (howls[0], 0.1f, killerFrames (0.3)) }));
    k.run (steadyFive (killerFrames (1.5)));
    // The seventh, with a faint probe at the first howl's frequency (far too
    // faint to be taken for a howl) to hear whether its notch is still there.
    const auto last = sum ({ steadyFive (killerFrames (0.5)), tone (seventh, 0.1f, killerFrames (0.5)), tone (howls[0], 1.0e-5f, killerFrames (0.5)) });
    const auto out = k.run (last);

    EXPECT_EQ (k.killer.lastNotchFrequency.load(), static_cast<float> (seventh));
    EXPECT_LE (changeDb (last, out, seventh, 0.2, 0.3), -30.0f);
    for (int h = 1; h < 6; ++h)
        EXPECT_LE (changeDb (last, out, howls[h], 0.2, 0.3), -30.0f) << howls[h];
    EXPECT_NEAR (changeDb (last, out, howls[0], 0.2, 0.3), 0.0f, 1.0f);
}

TEST (FeedbackKiller, ReleasedNotchFadesOverAboutSevenSeconds)
{
    constexpr double howlHz = 21 * binWidth;
    Killer k;
    k.run (tone (howlHz, 0.3f, killerFrames (0.2)));

    // Then only a probe too faint for the analysis (it counts as silence), to
    // hear the notch: held for 61440 samples, then fading about 0.144 per second.
    const auto probe = tone (howlHz, 1.0e-6f, killerFrames (9.0));
    const auto out = k.run (probe);
    EXPECT_LE (changeDb (probe, out, howlHz, 0.3, 0.8), -30.0f);          // held
    EXPECT_NEAR (changeDb (probe, out, howlHz, 4.5, 0.5), -6.0f, 1.5f);   // half depth after about 4.8 s
    EXPECT_NEAR (changeDb (probe, out, howlHz, 8.5, 0.5), 0.0f, 0.1f);    // gone after about 8.3 s
}

TEST (FeedbackKiller, SafetyCeilingFollowsTheSensitivity)
{
    struct Case
    {
        int sensitivity;
        float ceiling;
    };
    for (const auto c : { Case { 0, 0.95f }, Case { 1, 0.85f }, Case { 2, 0.75f }, Case { 3, 0.85f }, Case { -1, 0.85f } })
    {
        SCOPED_TRACE (c.sensitivity);
        Killer k (c.sensitivity);
        const auto out = k.run (tone (60.0, 1.0f, killerFrames (0.5)));   // full scale, below the search range
        EXPECT_LE (peakMagnitude (out), c.ceiling);
        EXPECT_GT (peakMagnitude (out, killerFrames (0.4)), c.ceiling - 0.01f);
    }
}

TEST (FeedbackKiller, LeavesTheSignalAloneWhenOffUnpreparedOrGivenNothing)
{
    const auto input = sum ({ tone (1000.0, 1.0f, 8192), noise (0.01f, 8192) });

    FeedbackKiller off;
    off.prepare (test::defaultRate);
    auto out = input;
    off.process (out.getWritePointer (0), out.getNumSamples());
    EXPECT_EQ (test::maxDifference (out, input), 0.0f);

    FeedbackKiller unprepared;
    unprepared.enabled = true;
    unprepared.process (out.getWritePointer (0), out.getNumSamples());
    EXPECT_EQ (test::maxDifference (out, input), 0.0f);

    Killer k;
    k.killer.process (out.getWritePointer (0), 0);
    k.killer.process (out.getWritePointer (0), -4);
    k.killer.process (nullptr, 512);
    EXPECT_EQ (test::maxDifference (out, input), 0.0f);
}

TEST (FeedbackKiller, NonFiniteSamplesAreSilencedAndTheHowlStillFound)
{
    auto input = sum ({ tone (1500.0, 0.3f, killerFrames (0.3)), noise (0.01f, killerFrames (0.3)) });
    for (int i = 100; i < input.getNumSamples(); i += 997)
        input.setSample (0, i, i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity());
    Killer k;
    const auto out = k.run (input);
    EXPECT_TRUE (test::allFinite (out));
    EXPECT_NEAR (k.killer.lastNotchFrequency.load(), 1500.0f, binWidth);
}

TEST (FeedbackKiller, PrepareAtANewRateForgetsEveryNotch)
{
    Killer k;
    k.run (tone (21 * binWidth, 0.3f, killerFrames (0.3)));
    ASSERT_GT (k.killer.lastNotchFrequency.load(), 0.0f);

    k.killer.prepare (44100.0);
    EXPECT_EQ (k.killer.lastNotchFrequency.load(), 0.0f);
    // Before three looks at the new rate nothing can be notched: the old notch must be gone.
    const auto input = test::sine (21 * binWidth, 0.3f, 700, 44100.0, 1);
    auto out = input;
    k.killer.process (out.getWritePointer (0), out.getNumSamples());
    EXPECT_EQ (test::maxDifference (out, input), 0.0f);
}

TEST (FeedbackKiller, RunsSoundExactlyAsOneSampleAtATime)
{
    // Six howls notched, the first then stopping so its notch is held, released and
    // fading when a seventh takes it over; NaN, infinity and full-scale peaks under
    // the ceiling on the way. Block lengths split the looks' 256-sample stride anywhere.
    const double howls[] = { 10 * binWidth, 20 * binWidth, 30 * binWidth, 40 * binWidth, 50 * binWidth, 60 * binWidth };
    const auto others = [&] (int n) {
        auto five = noise (0.01f, n, static_cast<std::uint32_t> (n));
        for (int h = 1; h < 6; ++h)
            five.addFrom (0, 0, tone (howls[h], 0.1f, n), 0, 0, n);
        return five;
    };
    const auto opening = sum ({ others (killerFrames (0.3)), tone (howls[0], 0.1f, killerFrames (0.3)) });
    const auto held = others (killerFrames (1.5));
    auto last = sum ({ others (killerFrames (0.5)), tone (80 * binWidth, 0.1f, killerFrames (0.5)) });
    for (int i = 50; i < last.getNumSamples(); i += 1231)
        last.setSample (0, i, i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : (i % 3 == 1 ? 1.0f : -8.0f));
    juce::AudioBuffer<float> input (1, opening.getNumSamples() + held.getNumSamples() + last.getNumSamples());
    auto at = 0;
    for (const auto* part : std::initializer_list<const juce::AudioBuffer<float>*> { &opening, &held, &last })
    {
        input.copyFrom (0, at, *part, 0, 0, part->getNumSamples());
        at += part->getNumSamples();
    }

    constexpr int lengths[] = { 1, 2, 3, 255, 256, 257, 511, 512, 7, 1000 };
    for (const auto sensitivity : { 0, 2 })
    {
        SCOPED_TRACE (sensitivity);
        Killer byBlocks (sensitivity), bySamples (sensitivity);
        auto blocks = input;
        for (int start = 0, b = 0; start < blocks.getNumSamples(); ++b)
        {
            const auto n = juce::jmin (lengths[b % 10], blocks.getNumSamples() - start);
            byBlocks.killer.process (blocks.getWritePointer (0, start), n);
            start += n;
        }
        const auto samples = bySamples.run (input, 1);

        EXPECT_EQ (byBlocks.killer.lastNotchFrequency.load(), static_cast<float> (80 * binWidth));
        // The first notch comes in on the very sample whose look found the howl.
        int firstChanged = 0;
        while (firstChanged < input.getNumSamples() && blocks.getSample (0, firstChanged) == input.getSample (0, firstChanged))
            ++firstChanged;
        EXPECT_EQ ((firstChanged + 1) % FeedbackKiller::analysisInterval, 0) << firstChanged;
        int differences = 0;
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto x = blocks.getSample (0, i), y = samples.getSample (0, i);
            differences += std::memcmp (&x, &y, sizeof x) != 0 ? 1 : 0;
        }
        EXPECT_EQ (differences, 0);
    }
}

TEST (FeedbackKiller, HuntsHowlsWithoutAllocating)
{
    Killer k;
    // Howls that move every few blocks, so notches are placed, refreshed and replaced.
    std::vector<juce::AudioBuffer<float>> blocks;
    for (int i = 0; i < 16; ++i)
        blocks.push_back (sum ({ tone ((10 + 9 * i) * binWidth, 0.2f, 512), tone ((150 - 7 * i) * binWidth, 0.2f, 512),
                                 noise (0.01f, 512, (std::uint32_t) i) }));
    auto block = blocks[0];

    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        block.makeCopyOf (blocks[(size_t) (i / 20) % blocks.size()], true);
        k.killer.sensitivity = i % 3;
        k.killer.process (block.getWritePointer (0), 512);
    }
    EXPECT_EQ (guard.allocations(), 0u);
}
