// Ten seconds of the full scene, from its first block, against a render stored
// from the engine before its blocks were made cheaper: however the work is done,
// what the audience hears stays the same. TWH_UPDATE_REFERENCES=1 writes the
// reference from the present engine (only after a deliberate change of sound).

#include "support/FullScene.h"
#include "support/Measure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
constexpr int renderedFrames = 10 * 48000;
constexpr int readAheadTimeoutMs = 20000;   // a busy machine may keep the decks' reader waiting
// The difference may be rounding, never a sound anyone could hear under the mix.
constexpr float maxDifferenceRmsDb = -70.0f;
constexpr float maxDifferencePeakDb = -50.0f;

juce::File referenceFile()
{
    return juce::File (TWH_TEST_SOURCE_DIR).getChildFile ("engine/references/full-scene-10s.wav");
}

bool updatingReferences()
{
    const auto* value = std::getenv ("TWH_UPDATE_REFERENCES");
    return value != nullptr && juce::String (value) == "1";
}

// The scene's main output, block after block, as the device would take it.
::testing::AssertionResult renderScene (juce::AudioBuffer<float>& rendered)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scene");
    if (! folder.createDirectory())
        return ::testing::AssertionFailure() << "no scene folder";
    test::FullScene scene (folder);
    rendered.setSize (2, renderedFrames);
    for (int start = 0; start < renderedFrames; start += test::FullScene::block)
    {
        // An underrun would play silence instead of the decks and read as a change of sound.
        if (! scene.waitForPlayers (readAheadTimeoutMs))
            return ::testing::AssertionFailure() << "the decks' read-ahead stalled at frame " << start;
        scene.renderBlock();
        const auto n = juce::jmin (test::FullScene::block, renderedFrames - start);
        for (int ch = 0; ch < 2; ++ch)
            rendered.copyFrom (ch, start, scene.output, ch, 0, n);
    }
    return ::testing::AssertionSuccess();
}

bool writeFloatWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), test::FullScene::rate, 2, 32, {}, 0));   // 32 bits: float samples
    if (writer == nullptr)
        return false;
    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels != 2 || reader->lengthInSamples != renderedFrames)
        return false;
    audio.setSize (2, renderedFrames);
    return reader->read (&audio, 0, renderedFrames, 0, true, true);
}
}   // namespace

TEST (FullSceneGolden, TenSecondsSoundAsStoredWithinRounding)
{
    juce::AudioBuffer<float> rendered;
    ASSERT_TRUE (renderScene (rendered));
    ASSERT_TRUE (test::allFinite (rendered));
    ASSERT_GT (test::rmsDb (rendered), -30.0f) << "the scene should be playing";

    if (updatingReferences())
    {
        ASSERT_TRUE (writeFloatWav (referenceFile(), rendered));
        std::cout << "reference written: " << referenceFile().getFullPathName() << "\n";
        return;
    }

    juce::AudioBuffer<float> reference;
    ASSERT_TRUE (readWav (referenceFile(), reference))
        << "no 10 s stereo reference at " << referenceFile().getFullPathName()
        << " (TWH_UPDATE_REFERENCES=1 writes it)";

    auto difference = rendered;
    for (int ch = 0; ch < 2; ++ch)
        difference.addFrom (ch, 0, reference, ch, 0, renderedFrames, -1.0f);
    const auto rmsDb = test::rmsDb (difference);
    const auto peakDb = test::peakDb (difference);
    std::cout << "difference from the stored render: RMS " << rmsDb << " dBFS, peak " << peakDb << " dBFS\n";
    EXPECT_LT (rmsDb, maxDifferenceRmsDb);
    EXPECT_LT (peakDb, maxDifferencePeakDb);
}
