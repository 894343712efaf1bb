/*
 * Tests that audio files are split into blocks carrying a peak and low, mid and high shares, that
 * a display runs this analysis as a background job, and that blocks are turned into colours. The
 * analysis tests write tones or silence to disk, read them back through the program's own formats
 * and check blocks away from the edges. The display tests start a job by path, then pump the
 * message loop until no job runs and its posted result has been delivered; only then is the
 * display's state meaningful. The colour test changes global settings and must put them back.
 */
#include "engine/AudioFormats.h"
#include "engine/PlayerRig.h"
#include "platform/FfmpegTestFiles.h"
#include "support/MessageLoop.h"
#include "support/Signals.h"
#include "ui/look/Palette.h"
#include "ui/look/WaveformColourAnalysis.h"
#include "ui/look/WaveformDisplay.h"

#include <gtest/gtest.h>

namespace
{
// Failures here are recorded without stopping the calling test, which then receives a default
// result. A caller that indexes into the blocks has to allow for that.
ColourAnalysisResult analyseFile (const juce::File& file)
{
    auto reader = test::openWithProgramFormats (file);
    EXPECT_NE (reader, nullptr) << file.getFileName();
    if (reader == nullptr)
        return {};
    std::atomic<bool> cancelled { false };
    auto result = analyseColours (*reader, 1, cancelled);
    EXPECT_TRUE (result.has_value());
    return result.value_or (ColourAnalysisResult {});
}

// The mean shares over the blocks that are not at the file's edges.
ColourBlock meanShares (const ColourAnalysisResult& result)
{
    ColourBlock mean { 0.0f, 0.0f, 0.0f, 0.0f };
    const auto n = result.blocks.size();
    // Too few blocks give all-zero shares, so a "greater than" check on the mean fails, while a
    // "less than" check alone would pass.
    if (n < 8)
        return mean;
    for (size_t i = 2; i < n - 2; ++i)
    {
        mean.low += result.blocks[i].low;
        mean.mid += result.blocks[i].mid;
        mean.high += result.blocks[i].high;
    }
    // Two blocks are dropped at each end: 44 blocks leave indices 2 to 41, which is 40 blocks.
    const auto count = static_cast<float> (n - 4);
    // The peak is not averaged and stays 0; only the three shares of this result mean anything.
    return { 0.0f, mean.low / count, mean.mid / count, mean.high / count };
}

// A failed ASSERT leaves only this helper, so the calling test still runs its next checks.
void waitForJobs()
{
    ASSERT_TRUE (test::runMessageLoopUntil ([] { return ColourAnalysisJob::runningJobs() == 0; }, 20000));
    // A job posts its result before its count falls: run what was posted, however late.
    ASSERT_TRUE (test::runPostedMessages());
}
}   // namespace

TEST (WaveformColourAnalysis, BassAndTrebleInEveryFormat)
{
    for (const auto* kind : { "wav", "flac", "ogg", "mp3" })
    {
        SCOPED_TRACE (kind);
        const auto bass = analyseFile (test::writeAudioFile (kind, test::toneFile (100.0, 2.0), test::fileRate));
        EXPECT_EQ (bass.blocksPerSecond, 43);   // 44100 / 1024, truncated
        EXPECT_GT (meanShares (bass).low, 0.8f);
        const auto treble = analyseFile (test::writeAudioFile (kind, test::toneFile (8000.0, 2.0), test::fileRate));
        // A one-pole split leaks some of 8 kHz into the middle band; treble still dominates.
        EXPECT_GT (meanShares (treble).high, 0.65f);
        EXPECT_LT (meanShares (treble).low, 0.05f);
        // Stops the test before the middle block is indexed in an empty list.
        ASSERT_FALSE (treble.blocks.empty());
        EXPECT_NEAR (treble.blocks[treble.blocks.size() / 2].peak, test::minusSixDb, 0.05f);
    }
}

TEST (WaveformColourAnalysis, SilenceGetsEqualSharesAndMonoUsesItsOneChannel)
{
    juce::AudioBuffer<float> silence (2, 44100);
    silence.clear();
    const auto silent = analyseFile (test::writeWavFile ("silence.wav", silence));
    // 44100 samples are 43 blocks of 1024 (44032) plus 68 left over.
    ASSERT_EQ (silent.blocks.size(), 44u);   // 43 whole blocks and a shorter last one
    for (const auto& block : silent.blocks)
    {
        EXPECT_FLOAT_EQ (block.low, 0.33f);
        EXPECT_FLOAT_EQ (block.high, 0.33f);
        EXPECT_EQ (block.peak, 0.0f);
    }

    auto mono = test::toneFile (100.0, 1.0);
    // The last argument keeps the existing samples, so the first channel's tone survives the cut
    // to one channel.
    mono.setSize (1, mono.getNumSamples(), true);
    const auto result = analyseFile (test::writeWavFile ("mono.wav", mono));
    EXPECT_GT (meanShares (result).low, 0.8f);
    // At 44100 Hz a 100 Hz cycle lasts 441 samples, so a 1024-sample block spans over two cycles
    // and its peak reaches the tone's crest.
    EXPECT_NEAR (result.blocks[20].peak, test::minusSixDb, 0.01f);

    // Stereo is the mean of both channels: opposite channels cancel to silence.
    auto opposite = test::toneFile (100.0, 1.0);
    opposite.applyGain (1, 0, opposite.getNumSamples(), -1.0f);
    const auto cancelled = analyseFile (test::writeWavFile ("opposite.wav", opposite));
    EXPECT_LT (cancelled.blocks[20].peak, 0.001f);
}

TEST (WaveformColourAnalysis, CancelStopsWithinOneBlock)
{
    auto reader = test::openWithProgramFormats (test::writeWavFile ("long.wav", test::toneFile (440.0, 5.0)));
    ASSERT_NE (reader, nullptr);
    // The flag is already set when the analysis starts, so it must return no result at all, not a
    // partial one.
    std::atomic<bool> cancelled { true };
    EXPECT_FALSE (analyseColours (*reader, 1, cancelled).has_value());
}

TEST (WaveformColourAnalysis, UnusableFilesGiveNoResult)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const auto good = test::writeWavFile ("good.wav", test::toneFile (440.0, 1.0));
    juce::MemoryBlock bytes;
    good.loadFileAsData (bytes);
    const auto headerOnly = test::homeFile ("header.wav");
    // Keeps the opening bytes of a real WAV file but none of its audio.
    headerOnly.replaceWithData (bytes.getData(), 44);
    const auto empty = test::homeFile ("empty.wav");
    empty.create();
    const auto garbage = test::homeFile ("garbage.mp3");
    garbage.replaceWithText (juce::String::repeatedString ("not audio ", 500));

    for (const auto& path : { headerOnly.getFullPathName(), empty.getFullPathName(), garbage.getFullPathName(),
                              test::homeFile ("missing.flac").getFullPathName(), juce::String ("relative.wav"),
                              juce::String() })
    {
        SCOPED_TRACE (path);
        // A new display for each path, so a result can't be carried over from an earlier one.
        WaveformDisplay display (nullptr, nullptr);
        display.startColourAnalysis (path, formats);
        waitForJobs();
        EXPECT_FALSE (display.hasAnalysis());
    }
}

TEST (WaveformColourAnalysis, ASecondRequestSupersedesTheFirst)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    // The files differ in length and pitch, so the result shows which request won: 30 s would give
    // 1292 bass-heavy blocks, 1 s gives 44 treble ones.
    const auto longFile = test::writeWavFile ("long.wav", test::toneFile (100.0, 30.0));
    const auto shortFile = test::writeWavFile ("short.wav", test::toneFile (8000.0, 1.0));

    WaveformDisplay display (nullptr, nullptr);
    display.startColourAnalysis (longFile.getFullPathName(), formats);
    display.startColourAnalysis (shortFile.getFullPathName(), formats);
    waitForJobs();
    ASSERT_TRUE (display.hasAnalysis());
    EXPECT_EQ (display.getColourBlocks().size(), 44u);
    EXPECT_GT (display.getColourBlocks()[20].high, 0.65f);
}

TEST (WaveformColourAnalysis, DeletingTheDisplayMidJobDeliversNothing)
{
    juce::AudioFormatManager formats;
    registerAudioFormats (formats);
    const auto longFile = test::writeWavFile ("long.wav", test::toneFile (100.0, 60.0));
    for (int round = 0; round < 3; ++round)
    {
        auto display = std::make_unique<WaveformDisplay> (nullptr, nullptr);
        display->startColourAnalysis (longFile.getFullPathName(), formats);
        // The display cancels its job and waits for it: the job sees the flag at
        // its next block, so nothing of it is left once the display has gone.
        display.reset();
        // Checked before any message is run, so the reset alone must have ended the job.
        EXPECT_EQ (ColourAnalysisJob::runningJobs(), 0);
        // Gives anything still posted for the deleted display a chance to run and show itself.
        test::runMessageLoopFor (50);
    }

    // The job also never touches the caller's format manager: it can go at once.
    auto display = std::make_unique<WaveformDisplay> (nullptr, nullptr);
    {
        juce::AudioFormatManager shortLived;
        registerAudioFormats (shortLived);
        display->startColourAnalysis (longFile.getFullPathName(), shortLived);
    }
    waitForJobs();
    EXPECT_TRUE (display->hasAnalysis());
}

TEST (WaveformColours, BandColoursAndTheSingleColourSetting)
{
    // The fields are peak, low, mid and high: a full-level block of pure bass.
    const auto bass = colourForBlock ({ 1.0f, 1.0f, 0.0f, 0.0f });
    EXPECT_EQ (bass.getRed(), 255);
    EXPECT_LT (bass.getGreen(), 20);
    const auto treble = colourForBlock ({ 1.0f, 0.0f, 0.0f, 1.0f });
    EXPECT_EQ (treble.getBlue(), 255);
    const auto even = colourForBlock ({});
    EXPECT_EQ (even.getAlpha(), 255);

    // These settings are global and outlive the test. The checks before they are restored are
    // EXPECTs, because a failing ASSERT would return with the changed values still in place.
    const auto savedMono = waveformMono;
    const auto savedColour = waveformMonoColour;
    waveformMono = true;
    waveformMonoColour = 0xffe08040u;
    // The hue must come from the setting but the transparency from the colour passed in, hence the
    // half-transparent input.
    const auto single = applyWaveformMono (bass.withAlpha (0.5f));
    EXPECT_NEAR (single.getHue(), juce::Colour (0xffe08040u).getHue(), 0.01f);
    EXPECT_NEAR (single.getFloatAlpha(), 0.5f, 0.01f);
    waveformMono = savedMono;
    waveformMonoColour = savedColour;
    // Relies on the single-colour setting having been off when the test began; the colour then
    // passes through unchanged.
    EXPECT_EQ (applyWaveformMono (bass), bass);
}
