#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Reads the compressed formats JUCE has no reader for on Linux (AAC and ALAC in
// .m4a/.mp4, Windows Media in .wma/.asf/.wm/.wmv) through FFmpeg, as 32-bit float
// with sample-accurate seeking. Reader only: the program never writes these.
// Any thread: a format object holds no state. Each reader it makes is used by one
// thread at a time, like every JUCE reader.
class FfmpegAudioFormat final : public juce::AudioFormat
{
public:
    FfmpegAudioFormat();
    // Named for another kind of file that FFmpeg decodes (the safe MP3 open
    // reads through FfmpegAudioReader itself; this names its format).
    FfmpegAudioFormat (const juce::String& name, const juce::StringArray& extensions);

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    // Takes the stream on success; on failure deletes it only when asked to.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream,
                                              bool deleteStreamIfOpeningFails) override;

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    using juce::AudioFormat::createWriterFor;
};
