/*
 * Renders white noise through the phaser and judges it against other renders or the dry input,
 * with no stored samples. Two helpers turn audio into numbers for the fade and sweep tests: the
 * share of the phased part around a frame, and a band-by-band notch pattern. Those tests compare
 * with margins, while the tests for rates, block sizes, mono and pairs demand bit-for-bit equality
 * between phasers that were each prepared afresh and given the same input.
 */
#include "engine/Phaser.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
// Has to stay a multiple of the 480-frame blocks of the fade test (4 × 480), because the release
// there fires on an exact match with the frame at which a block begins.
constexpr int fadeSamples = 1920;   // 40 ms at 48 kHz

// The input is const and stays as it was, so callers go on using it as the dry signal.
juce::AudioBuffer<float> run (Phaser& phaser, const juce::AudioBuffer<float>& input, int blockSize = test::defaultBlock)
{
    return test::renderInPlace (input, blockSize, [&] (juce::dsp::AudioBlock<float>& block) { phaser.process (block); });
}

// How much of `reference`'s phased part (its difference from the dry input) is in
// `out`, fitted over a short window around frame `centre`: 1 = as phased, 0 = dry.
float phasedShare (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& reference,
                   const juce::AudioBuffer<float>& dry, int centre, int halfWidth = 16)
{
    // Least-squares fit: with d = out - dry and r = reference - dry, the share that brings share *
    // r closest to d is sum (d * r) / sum (r * r). If d is half of r at every frame, the result is
    // 0.5.
    double along = 0.0, energy = 0.0;
    // The default window is 32 frames. A 1920-frame fade moves by only 32 / 1920, about 0.017,
    // across it, so the fit stays close to the share at the centre.
    for (int i = centre - halfWidth; i < centre + halfWidth; ++i)
    {
        const double r = reference.getSample (0, i) - dry.getSample (0, i);
        along += (out.getSample (0, i) - dry.getSample (0, i)) * r;
        energy += r * r;
    }
    // Needs a reference that differs from the dry signal inside the window; with no energy this is
    // 0 / 0.
    return static_cast<float> (along / energy);
}

// Per third-octave band, the level of output over input in dB for one channel
// over 8192 frames starting at `start`: the phaser's notch pattern at that moment.
std::vector<float> notchPattern (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& in, int channel, int start)
{
    // 8192 points at 48 kHz put the bins 5.86 Hz apart, so even the lowest band, 150 to 189 Hz,
    // covers seven of them (25 to 31).
    constexpr int order = 13, size = 1 << order;
    juce::dsp::FFT fft (order);
    auto spectrum = [&] (const juce::AudioBuffer<float>& b) {
        // JUCE's transform works in place and needs twice its size as room, though only the first
        // half is filled with samples.
        std::vector<float> data (2 * size, 0.0f);
        // The Hann window fades both ends of the excerpt to zero, which keeps strong bands from
        // leaking into the notches.
        for (int i = 0; i < size; ++i)
            data[static_cast<size_t> (i)] = b.getSample (channel, start + i)
                                            * (0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * static_cast<float> (i) / size));
        fft.performFrequencyOnlyForwardTransform (data.data());
        return data;
    };
    const auto outSpectrum = spectrum (out), inSpectrum = spectrum (in);
    std::vector<float> bands;
    // Steps of a third of an octave give 16 bands, the last one starting at 150 * 2^5 = 4800 Hz.
    for (double lowHz = 150.0; lowHz < 6000.0; lowHz *= std::pow (2.0, 1.0 / 3.0))
    {
        double o = 0.0, n = 0.0;
        // 1.26 is close to the cube root of 2, so a band ends about where the next begins.
        for (auto bin = static_cast<int> (lowHz * size / 48000.0); bin < static_cast<int> (lowHz * 1.26 * size / 48000.0); ++bin)
        {
            o += outSpectrum[static_cast<size_t> (bin)] * outSpectrum[static_cast<size_t> (bin)];
            n += inSpectrum[static_cast<size_t> (bin)] * inSpectrum[static_cast<size_t> (bin)];
        }
        // Both sums are of squared magnitudes, hence the factor 10: output at half the input's
        // amplitude gives 10 * log10 (0.25), about -6 dB. The window is the same for both and
        // drops out of the ratio.
        bands.push_back (static_cast<float> (10.0 * std::log10 (o / n)));
    }
    return bands;
}

// Both patterns need the same, non-zero number of bands. Differences count without their sign, so
// { 0, -6 } against { -6, 0 } is 6 dB apart and not 0.
float meanDistanceDb (const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs (a[i] - b[i]);
    return static_cast<float> (sum / static_cast<double> (a.size()));
}
}   // namespace

// Two phasers get the same noise: one stays engaged throughout, the other is released. As long as
// their sweeps run in step, the only thing that separates them is the fade, which is what the
// fitted share measures.
TEST (Phaser, EngagesAndReleasesWithA40msFade)
{
    // Engaged from silence by the switch or by the held button, then released at
    // frame 1920: the phased part must be full at that moment, fall linearly and be
    // gone 1920 frames later, after which the deck passes bit for bit. Engaged again
    // half way down, it climbs back at the same 40 ms slope.
    struct Point
    {
        int frame;
        float share;
    };
    struct Case
    {
        const char* name;
        bool byButton;
        // -1 means never: the frame count starts at 0 and only rises, so it cannot match.
        int reengageAt;
        std::vector<Point> points;
    };
    // The shares follow from the slope. 480 frames after the release at 1920 it is 1 - 480 / 1920
    // = 0.75, and at 3800 it is 1 - 1880 / 1920, about 0.02. Engaged again at 2880 from 0.5, it is
    // 0.5 + 480 / 1920 = 0.75 at 3360 and full from 3840.
    const Case cases[] = {
        { "switch", false, -1, { { 1940, 0.99f }, { 2400, 0.75f }, { 2880, 0.5f }, { 3360, 0.25f }, { 3800, 0.02f } } },
        { "phase button", true, -1, { { 1940, 0.99f }, { 2400, 0.75f }, { 2880, 0.5f }, { 3360, 0.25f }, { 3800, 0.02f } } },
        { "switch, engaged again", false, 2880, { { 2880, 0.5f }, { 3360, 0.75f }, { 3820, 0.99f }, { 4800, 1.0f } } },
    };
    const auto dry = test::whiteNoise (0.3f, 3 * fadeSamples + 1024);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Phaser held, released;
        for (auto* p : { &held, &released })
        {
            p->prepare (test::defaultRate);
            (c.byButton ? p->phaseHeld : p->enabled).store (true);
        }
        const auto reference = run (held, dry);
        int frame = 0;
        const auto out = test::renderInPlace (dry, 480, [&] (juce::dsp::AudioBlock<float>& block) {
            // One store serves both moments: the comparison is false at the release and true at
            // the second engagement. Both 1920 and 2880 are multiples of 480, so each coincides
            // with the start of a block.
            if (frame == fadeSamples || frame == c.reengageAt)
                (c.byButton ? released.phaseHeld : released.enabled).store (frame == c.reengageAt);
            released.process (block);
            frame += static_cast<int> (block.getNumSamples());
        });

        // An ASSERT, because the shares below are fitted against this very difference and mean
        // nothing without it.
        ASSERT_GT (test::maxDifference (reference, dry), 0.05f);   // the reference is audibly phased
        for (const auto& point : c.points)
            EXPECT_NEAR (phasedShare (out, reference, dry, point.frame), point.share, 0.03f) << "at frame " << point.frame;
        // This case ends phased, so it has no dry tail to compare.
        if (c.reengageAt >= 0)
            continue;

        // Blanking the first 3840 frames of both copies, 1920 up to the release and 1920 of fade,
        // leaves only the frames after the fade to differ.
        auto tail = out, dryTail = dry;
        for (int ch = 0; ch < 2; ++ch)
        {
            tail.clear (ch, 0, 2 * fadeSamples);
            dryTail.clear (ch, 0, 2 * fadeSamples);
        }
        EXPECT_EQ (test::maxDifference (tail, dryTail), 0.0f);
    }
}

// The noise is different in each window, yet the patterns can be compared because each one is a
// ratio to the input of the same window. At 1 Hz a sweep lasts 48000 frames and a quarter of it
// 12000; at 0.2 Hz they are 240000 and 60000.
TEST (Phaser, NotchPatternRepeatsEachSweepWithTheSidesAQuarterApart)
{
    struct Case
    {
        float rateHz;
    };
    for (const auto c : { Case { 0.2f }, Case { 1.0f } })
    {
        SCOPED_TRACE (c.rateHz);
        const auto periodFrames = static_cast<int> (std::lround (48000.0 / c.rateHz));
        const auto start = 48000;
        // The latest window starts at start + periodFrames and reads 8192 frames, exactly to the
        // end of this buffer.
        const auto dry = test::whiteNoise (0.3f, start + periodFrames + 8192, 2, 7);
        Phaser phaser;
        phaser.prepare (test::defaultRate);
        phaser.rate.store (c.rateHz);
        phaser.enabled.store (true);
        const auto out = run (phaser, dry);

        const auto left = [&] (int at) { return notchPattern (out, dry, 0, at); };
        const auto now = left (start);
        // Analysis windows of 8192 frames blur a fast sweep a little, hence the margins.
        EXPECT_LT (meanDistanceDb (now, left (start + periodFrames)), 1.5f);
        // Half a sweep away the pattern has to differ, or a phaser whose notches stand still would
        // pass the check above.
        EXPECT_GT (meanDistanceDb (now, left (start + periodFrames / 2)), 3.0f);

        // The right side shows now what the left side shows a quarter sweep later.
        const auto right = notchPattern (out, dry, 1, start);
        EXPECT_LT (meanDistanceDb (right, left (start + periodFrames / 4)), 1.5f);
        // Settles the direction: three quarters later equals a quarter earlier, so a right side
        // that trailed the left instead of leading it would match here.
        EXPECT_GT (meanDistanceDb (right, left (start + 3 * periodFrames / 4)), 3.0f);
        EXPECT_GT (meanDistanceDb (right, now), 3.0f);
    }
}

// The pairs describe a range of 0.1 to 3 Hz with values beyond it held at the nearer end. NaN has
// no nearer end, so it is expected to act as 0.2 Hz.
TEST (Phaser, HostileRateBehavesLikeTheNearestSaneRate)
{
    struct Case
    {
        float hostile, sane;
    };
    const Case cases[] = { { std::numeric_limits<float>::quiet_NaN(), 0.2f },
                           { std::numeric_limits<float>::infinity(), 3.0f },
                           { 100.0f, 3.0f },
                           { -5.0f, 0.1f },
                           { -std::numeric_limits<float>::infinity(), 0.1f } };
    const auto dry = test::whiteNoise (0.3f, 24000);
    for (const auto c : cases)
    {
        SCOPED_TRACE (c.hostile);
        Phaser hostile, sane;
        for (auto* p : { &hostile, &sane })
        {
            p->prepare (test::defaultRate);
            p->enabled.store (true);
        }
        hostile.rate.store (c.hostile);
        sane.rate.store (c.sane);
        const auto out = run (hostile, dry);
        // Equality alone would not show this, as both renders might go wrong alike.
        EXPECT_TRUE (test::allFinite (out));
        EXPECT_EQ (test::maxDifference (out, run (sane, dry)), 0.0f);
    }
}

TEST (Phaser, MonoAndOddBlocksMatchTheStereoRender)
{
    const auto dry = test::whiteNoise (0.3f, 5000);
    Phaser stereo, mono, oddBlocks;
    for (auto* p : { &stereo, &mono, &oddBlocks })
    {
        p->prepare (test::defaultRate);
        p->enabled.store (true);
    }
    const auto expected = run (stereo, dry);
    // 5000 = 714 * 7 + 2, so the length is not a whole number of blocks either.
    EXPECT_EQ (test::maxDifference (run (oddBlocks, dry, 7), expected), 0.0f);

    // Mono takes the left channel and is expected to sound as the left side of the stereo render,
    // not as a mix of both sides.
    juce::AudioBuffer<float> monoDry (1, dry.getNumSamples());
    monoDry.copyFrom (0, 0, dry, 0, 0, dry.getNumSamples());
    const auto monoOut = run (mono, monoDry);
    for (int i = 0; i < monoOut.getNumSamples(); ++i)
        ASSERT_EQ (monoOut.getSample (0, i), expected.getSample (0, i)) << i;

    // A block without channels has to be accepted; there is no output to check beyond the call
    // returning.
    juce::AudioBuffer<float> none (0, 64);
    mono.process (juce::dsp::AudioBlock<float> (none));
}

// The two decks' phasers run side by side must each sound exactly as when it
// runs alone, whatever state each is in and wherever each one's sweep stands.
TEST (Phaser, APairSoundsAsEachAlone)
{
    struct Case
    {
        const char* name;
        int blockSize;
        bool secondMono;
        int silentBlocks;   // the second's input falls silent from block 8 for this many blocks
        std::function<void (int block, Phaser& first, Phaser& second)> play;
    };
    const Case cases[] = {
        { "both on", 512, false, 0, [] (int, Phaser&, Phaser&) {} },
        { "odd blocks, rates apart", 37, false, 0,
          [] (int, Phaser& first, Phaser& second) { first.rate.store (3.0f); second.rate.store (0.1f); } },
        { "a mono second", 100, true, 0, [] (int, Phaser&, Phaser&) {} },
        // Woken at frame 20 900, the second starts its glides part way through the first's.
        { "the second sleeps and wakes out of step", 100, false, 201, [] (int, Phaser&, Phaser&) {} },
        { "switched off and on in turn", 256, false, 0,
          [] (int block, Phaser& first, Phaser& second) {
              // Covers each combination with at least one on: first alone (blocks 0 to 5), both (6
              // to 9), second alone (10 to 30), both again (31 to 39), then the first alone,
              // joined by the second's held button for block 50 only.
              first.enabled.store (block < 10 || block > 30);
              second.enabled.store (block > 5 && block < 40);
              second.phaseHeld.store (block == 50);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        constexpr int numBlocks = 260;
        const auto frames = numBlocks * c.blockSize;
        auto firstIn = test::whiteNoise (0.3f, frames, 2, 11);
        auto secondIn = test::whiteNoise (0.3f, frames, c.secondMono ? 1 : 2, 12);
        // The limit keeps the cleared range inside the buffer, and a count of 0 clears nothing.
        // With 201 blocks of 100 frames, frames 800 to 20899 are silent.
        secondIn.clear (8 * c.blockSize, juce::jmin (c.silentBlocks * c.blockSize, frames - 8 * c.blockSize));
        // Copied after the clearing, so that both renders hear the same input. The originals are
        // then overwritten in place by the phasers that run alone.
        auto firstPaired = firstIn, secondPaired = secondIn;

        Phaser pairedFirst, pairedSecond, aloneFirst, aloneSecond;
        for (auto* p : { &pairedFirst, &pairedSecond, &aloneFirst, &aloneSecond })
        {
            p->prepare (test::defaultRate);
            p->enabled.store (true);
        }
        for (int b = 0; b < numBlocks; ++b)
        {
            // The script runs twice per block, once for each pair, so it must depend on nothing
            // but its arguments.
            c.play (b, pairedFirst, pairedSecond);
            c.play (b, aloneFirst, aloneSecond);
            const auto start = static_cast<size_t> (b * c.blockSize), length = static_cast<size_t> (c.blockSize);
            Phaser::processPair (pairedFirst, juce::dsp::AudioBlock<float> (firstPaired).getSubBlock (start, length),
                                 pairedSecond, juce::dsp::AudioBlock<float> (secondPaired).getSubBlock (start, length));
            aloneFirst.process (juce::dsp::AudioBlock<float> (firstIn).getSubBlock (start, length));
            aloneSecond.process (juce::dsp::AudioBlock<float> (secondIn).getSubBlock (start, length));
        }
        EXPECT_EQ (test::maxDifference (firstPaired, firstIn), 0.0f);
        EXPECT_EQ (test::maxDifference (secondPaired, secondIn), 0.0f);
        // The input was overwritten, so the same seed makes it again. Without this check, phasers
        // that left the audio untouched would satisfy both equalities.
        EXPECT_GT (test::maxDifference (firstPaired, test::whiteNoise (0.3f, frames, 2, 11)), 0.01f) << "the first was phased";
    }
}
