/*
 * Builds the pad files and buffers that tests feed to a sample pad bank, renders the bank block by
 * block and measures how long it sounds. A failed write is reported through EXPECT, so the helper
 * still returns the path and the calling test runs on.
 */
#include "engine/PadRig.h"

#include "engine/PlayerRig.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace test
{
juce::File writePadFile (const juce::String& name, const juce::AudioBuffer<float>& audio, double rate)
{
    const auto file = homeFile (name);
    file.getParentDirectory().createDirectory();
    EXPECT_TRUE (writeWav (file, audio, rate, 32)) << name;
    return file;
}

juce::AudioBuffer<float> levels (std::initializer_list<float> perChannel, int numFrames)
{
    juce::AudioBuffer<float> audio (static_cast<int> (perChannel.size()), numFrames);
    int ch = 0;
    for (const auto level : perChannel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (ch++), level, numFrames);
    return audio;
}

juce::AudioBuffer<float> ramp (int numFrames, int numChannels)
{
    juce::AudioBuffer<float> audio (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            audio.setSample (ch, i, static_cast<float> (i + 1) / static_cast<float> (numFrames));
    return audio;
}

juce::File writeLongSilentWav (const juce::String& name, double seconds, int numChannels)
{
    constexpr juce::uint32 bytesPerSample = 2;
    const auto file = homeFile (name);
    // One real frame makes writeWav produce a header with the wanted channels and format; the
    // frame itself is cut off again below.
    juce::AudioBuffer<float> oneFrame (numChannels, 1);
    oneFrame.clear();
    EXPECT_TRUE (writeWav (file, oneFrame, defaultRate, 16));

    juce::MemoryBlock header;
    EXPECT_TRUE (file.loadFileAsData (header));
    const auto dataSizeAt = chunkSizeOffset (header, "data");
    const auto dataBytes = static_cast<juce::uint32> (seconds * defaultRate) * static_cast<juce::uint32> (numChannels)
                           * bytesPerSample;
    // RIFF counts everything after its own 8 bytes of id and size. With the data size field at
    // byte 40 and one second of mono, that is 36 + 96000 = 96036.
    const auto riffBytes = static_cast<juce::uint32> (dataSizeAt + 4 - 8) + dataBytes;
    header.copyFrom (&dataBytes, static_cast<int> (dataSizeAt), 4);
    header.copyFrom (&riffBytes, 4, 4);
    // Cutting right after the size field drops the written frame; the resize then extends the file
    // with zeros, which are silence in 16-bit PCM.
    EXPECT_TRUE (file.replaceWithData (header.getData(), dataSizeAt + 4));
    std::filesystem::resize_file (file.getFullPathName().toStdString(), dataSizeAt + 4 + dataBytes);
    return file;
}

juce::AudioBuffer<float> renderPads (SamplePadBank& bank, int numFrames, int numChannels, int blockSize)
{
    juce::AudioBuffer<float> out (numChannels, numFrames);
    out.clear();
    return renderInPlace (std::move (out), blockSize, [&] (auto& block) { bank.render (block); });
}

int soundingFrames (const juce::AudioBuffer<float>& audio)
{
    int end = 0;
    // The end found so far carries over: if channel 0 sounds up to frame 100, channel 1 is
    // searched backwards only down to there.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = audio.getNumSamples(); i > end; --i)
            if (std::abs (audio.getSample (ch, i - 1)) > 1.0e-6f)
            {
                end = i;
                break;
            }
    return end;
}
}   // namespace test
