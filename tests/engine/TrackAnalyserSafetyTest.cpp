#include "engine/PlayerRig.h"
#include "engine/TrackAnalyserFixture.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// What a damaged or hostile header may claim.
struct Claim
{
    const char* what;
    double rate;
    unsigned int channels;
    juce::int64 length;
};

// A reader that claims whatever the header said and plays 120 BPM kicks from
// one precomputed beat. It can report every read as failed (with the kicks
// left behind in the buffer) and can put a non-number into every 1000th sample.
class FakeReader final : public juce::AudioFormatReader
{
public:
    explicit FakeReader (const Claim& claim, bool failEveryRead = false, bool poisoned = false)
        : juce::AudioFormatReader (nullptr, "Fake"), failing (failEveryRead), poison (poisoned)
    {
        sampleRate = claim.rate;
        numChannels = claim.channels;
        lengthInSamples = claim.length;
        bitsPerSample = 32;
        usesFloatingPointData = true;
        if (std::isfinite (claim.rate) && claim.rate >= 8000.0 && claim.rate <= 768000.0)
            beat = test::kickTrack (120.0, 0.5, claim.rate);
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        for (int ch = 0; ch < numDestChannels; ++ch)
        {
            auto* dest = reinterpret_cast<float*> (destChannels[ch]) + startOffsetInDestBuffer;
            for (int i = 0; i < numSamples; ++i)
                dest[i] = sampleAt (startSampleInFile + i);
        }
        return ! failing;
    }

private:
    float sampleAt (juce::int64 position) const
    {
        if (beat.getNumSamples() == 0)
            return 0.0f;
        if (poison && position % 1000 == 999)
            return std::numeric_limits<float>::quiet_NaN();
        return beat.getSample (0, static_cast<int> (position % beat.getNumSamples()));
    }

    juce::AudioBuffer<float> beat;
    bool failing, poison;
};

// Opens every ".fake" file as a FakeReader with the claim, so the file tempo
// meets it through its own reader.
class FakeFormat final : public juce::AudioFormat
{
public:
    explicit FakeFormat (const Claim& c) : juce::AudioFormat ("Fake", ".fake"), claim (c) {}

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool) override
    {
        delete stream;   // the fake reads nothing from the file
        return new FakeReader (claim);
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

private:
    Claim claim;
};

double fileTempoFromClaim (const Claim& claim)
{
    const auto file = test::homeFile ("claim.fake");
    file.replaceWithText ("header");
    juce::AudioFormatManager formats;
    formats.registerFormat (new FakeFormat (claim), true);
    return estimateFileTempo (file, formats);
}

// The analysis's own CPU time: a machine busy with other work cannot stretch it.
double cpuMsSince (double startMs) { return test::threadCpuMs() - startMs; }
const double analysisBudgetMs = test::allowanceMs (1000);

constexpr auto infiniteValue = std::numeric_limits<double>::infinity();
constexpr auto nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr juce::int64 minute = 44100 * 60;
}   // namespace

// A header the estimates cannot use counts as no reader: 0 from the file tempo,
// "--" in the playlist, and never an endless halving or doubling of the tempo.
TEST (TrackAnalyserSafety, UnusableHeadersGiveNoTempoAtOnce)
{
    const Claim claims[] = {
        { "rate 0", 0.0, 2, minute },
        { "rate +inf", infiniteValue, 2, minute },
        { "rate NaN", nanValue, 2, minute },
        { "rate 4 kHz", 4000.0, 2, minute },
        { "rate 1 MHz", 1.0e6, 2, minute },
        { "no channels", 44100.0, 0, minute },
        { "100000 channels", 44100.0, 100000, minute },
        { "length -5", 44100.0, 2, -5 },
    };
    for (const auto& claim : claims)
    {
        SCOPED_TRACE (claim.what);
        const auto startMs = test::threadCpuMs();

        TrackAnalyser::Result entry;
        entry.bpm = 133.0f;
        entry.keyIndex = 3;
        FakeReader reader (claim);
        TrackAnalyser::analyse (entry, &reader);
        EXPECT_EQ (entry.bpmText, "--");
        EXPECT_EQ (entry.keyText, "--");
        EXPECT_EQ (entry.bpm, 133.0f);
        EXPECT_EQ (entry.keyIndex, 3);

        EXPECT_EQ (fileTempoFromClaim (claim), 0.0);
        EXPECT_LT (cpuMsSince (startMs), analysisBudgetMs);
    }
}

// A header claiming 2^40 frames is read for its first 30 s only.
TEST (TrackAnalyserSafety, AnEndlessLengthIsReadForThirtySeconds)
{
    const Claim endless { "2^40 frames", 44100.0, 2, juce::int64 { 1 } << 40 };
    const auto startMs = test::threadCpuMs();
    FakeReader reader (endless);
    const auto result = TrackAnalyser::analyse (&reader);
    EXPECT_NEAR (result.bpm, 120.19, 0.005);
    EXPECT_NEAR (fileTempoFromClaim (endless), 120.19, 0.005);
    EXPECT_LT (cpuMsSince (startMs), analysisBudgetMs);
}

// A failed read counts as silence, whatever the reader left in the buffer, and
// the analysis goes on: silence has no beat (no tempo, "--") and an all-zero
// chroma reads C. A non-number counts as a zero.
TEST (TrackAnalyserSafety, ReadErrorsAndNonNumbersCountAsSilence)
{
    const Claim file { "a minute at 44.1 kHz", 44100.0, 2, minute };
    FakeReader failing (file, true);
    const auto silent = TrackAnalyser::analyse (&failing);
    EXPECT_EQ (silent.bpm, 0.0f);
    EXPECT_EQ (silent.bpmText, "--");
    EXPECT_EQ (silent.keyText, "C");

    FakeReader clean (file), poisoned (file, false, true);
    const auto kicks = TrackAnalyser::analyse (&clean);
    const auto poisonedKicks = TrackAnalyser::analyse (&poisoned);
    EXPECT_NEAR (poisonedKicks.bpm, 120.19, 0.005);
    EXPECT_EQ (poisonedKicks.keyText, kicks.keyText);
}
