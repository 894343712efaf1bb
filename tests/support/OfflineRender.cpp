/*
 * Renders an audio source into memory and saves buffers as WAV files, without an audio device.
 */
#include "support/OfflineRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace test
{
juce::dsp::ProcessSpec spec (double rate, int blockSize, int numChannels)
{
    return { rate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) };
}

juce::AudioBuffer<float> renderSource (juce::AudioSource& source, int numBlocks, int blockSize, int numChannels)
{
    juce::AudioBuffer<float> out (numChannels, numBlocks * blockSize);
    // A new AudioBuffer holds undefined samples; clearing it makes whatever the source leaves
    // unwritten silent.
    out.clear();
    for (int b = 0; b < numBlocks; ++b)
    {
        juce::AudioSourceChannelInfo info (&out, b * blockSize, blockSize);
        source.getNextAudioBlock (info);
    }
    return out;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate, int bitsPerSample)
{
    // JUCE's file output stream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned int> (buffer.getNumChannels()),
                             bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    // Released only once a writer exists; on the failure path above, the unique_ptr still deletes
    // the stream.
    stream.release();   // the writer owns it now
    return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
}
}   // namespace test
