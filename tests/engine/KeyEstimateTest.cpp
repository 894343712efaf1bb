#include "engine/KeyEstimate.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace
{
constexpr double estimateRate = 44100.0;
constexpr size_t pitchClassOfA = 9;

std::array<double, 12> chromaOf (const std::vector<double>& signal, double sampleRate = estimateRate)
{
    ChromaMeter meter (sampleRate);
    meter.push (signal.data(), static_cast<int> (signal.size()));
    return meter.finish();
}

// A sine of peak 0.5 starting at `phase`, for `seconds`.
std::vector<double> sineWave (double hz, double seconds, double sampleRate = estimateRate, double phase = 0.0)
{
    std::vector<double> wave (static_cast<size_t> (seconds * sampleRate));
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = 0.5 * std::sin (juce::MathConstants<double>::twoPi * hz * static_cast<double> (i) / sampleRate + phase);
    return wave;
}

size_t loudestClass (const std::array<double, 12>& chroma)
{
    return static_cast<size_t> (std::max_element (chroma.begin(), chroma.end()) - chroma.begin());
}

double shareOf (const std::array<double, 12>& chroma, size_t pitchClass)
{
    return chroma[pitchClass] / std::accumulate (chroma.begin(), chroma.end(), 0.0);
}

bool allFinite (const std::array<double, 12>& chroma)
{
    return std::all_of (chroma.begin(), chroma.end(), [] (double c) { return std::isfinite (c); });
}
}   // namespace

// A note counts for its own pitch class in each of the three octaves, in tune
// or up to 40 cents either way, as an out-of-tune instrument plays it.
TEST (ChromaMeter, EveryPitchWithinAQuarterToneCountsForItself)
{
    for (int note = 48; note < 84; ++note)   // C3 .. B5
        for (const auto cents : { -40.0, 0.0, 40.0 })
        {
            SCOPED_TRACE (testing::Message() << "MIDI note " << note << ", " << cents << " cents");
            const auto hz = 440.0 * std::pow (2.0, (note - 69) / 12.0 + cents / 1200.0);
            const auto chroma = chromaOf (sineWave (hz, 2.0));
            const auto pitchClass = static_cast<size_t> (note % 12);
            EXPECT_EQ (loudestClass (chroma), pitchClass);
            EXPECT_GT (shareOf (chroma, pitchClass), cents == 0.0 ? 0.95 : 0.55);
        }
}

// A note struck again counts again, whether the second stroke starts in phase
// with the first or against it.
TEST (ChromaMeter, ANoteStruckTwiceCountsTwiceWhateverItsPhase)
{
    const auto once = chromaOf (sineWave (440.0, 1.0))[pitchClassOfA];
    for (const auto phase : { 0.0, 0.5, 1.0, 1.5 })
    {
        SCOPED_TRACE (testing::Message() << phase << " pi");
        auto twice = sineWave (440.0, 1.0);
        const auto again = sineWave (440.0, 1.0, estimateRate, phase * juce::MathConstants<double>::pi);
        twice.insert (twice.end(), again.begin(), again.end());
        EXPECT_NEAR (chromaOf (twice)[pitchClassOfA] / once, 2.0, 0.2);
    }
}

// The same tone reads the same at every rate a file may have, down to the
// lowest the analysis accepts and up to the highest.
TEST (ChromaMeter, EveryRateHearsTheSamePitch)
{
    for (const auto sampleRate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto chroma = chromaOf (sineWave (440.0, 1.0, sampleRate), sampleRate);
        EXPECT_EQ (loudestClass (chroma), pitchClassOfA);
        EXPECT_GT (shareOf (chroma, pitchClassOfA), 0.95);
    }
}

// Silence measures nothing, and nothing reads as C major.
TEST (ChromaMeter, SilenceIsAllZeroAndReadsC)
{
    const auto chroma = chromaOf (std::vector<double> (static_cast<size_t> (estimateRate), 0.0));
    EXPECT_TRUE (std::all_of (chroma.begin(), chroma.end(), [] (double c) { return c == 0.0; }));
    EXPECT_EQ (keyForChroma (chroma), 0);
    EXPECT_EQ (keyText (keyForChroma (chroma)), "C");
}

// Whatever a damaged file holds, the chroma stays a set of numbers; non-numbers
// are silence, so a tone sprinkled with them still reads as itself.
TEST (ChromaMeter, HostileSamplesNeverGiveANonNumber)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr auto floatMax = static_cast<double> (std::numeric_limits<float>::max());
    for (const auto hostile : { notANumber, infinity, -infinity, floatMax, -floatMax, 1.0e300, 1.0e-300 })
    {
        SCOPED_TRACE (hostile);
        EXPECT_TRUE (allFinite (chromaOf (std::vector<double> (static_cast<size_t> (estimateRate), hostile))));

        auto tone = sineWave (440.0, 1.0);
        for (size_t i = 999; i < tone.size(); i += 1000)
            tone[i] = hostile;
        const auto chroma = chromaOf (tone);
        EXPECT_TRUE (allFinite (chroma));
        if (! std::isfinite (hostile))
        {
            EXPECT_EQ (loudestClass (chroma), pitchClassOfA);
        }
    }

    for (const auto hostileRate : { 0.0, -44100.0, notANumber, infinity, 1.0e9 })
    {
        SCOPED_TRACE (testing::Message() << "rate " << hostileRate);
        ChromaMeter meter (hostileRate);
        const auto tone = sineWave (440.0, 1.0);
        meter.push (tone.data(), static_cast<int> (tone.size()));
        EXPECT_TRUE (allFinite (meter.finish()));
    }

    const auto noise = test::whiteNoise (1.0f, static_cast<int> (10 * estimateRate), 1, 7);
    std::vector<double> samples (noise.getReadPointer (0), noise.getReadPointer (0) + noise.getNumSamples());
    const auto chroma = chromaOf (samples);
    EXPECT_TRUE (allFinite (chroma));
    EXPECT_GT (*std::min_element (chroma.begin(), chroma.end()), 0.0);
}
