/*
 * Opens streams through FfmpegAudioReader and settles who owns the stream afterwards.
 */
#include "platform/FfmpegAudioFormat.h"

#include "platform/FfmpegAudioReader.h"

FfmpegAudioFormat::FfmpegAudioFormat()
    : juce::AudioFormat ("FFmpeg file", ".m4a .mp4 .wma .asf .wm .wmv")
{
}

FfmpegAudioFormat::FfmpegAudioFormat (const juce::String& name, const juce::StringArray& extensions)
    : juce::AudioFormat (name, extensions)
{
}

juce::AudioFormatReader* FfmpegAudioFormat::createReaderFor (juce::InputStream* sourceStream,
                                                             bool deleteStreamIfOpeningFails)
{
    if (auto reader = FfmpegAudioReader::open (sourceStream))
        return reader.release();
    // A failed open() has cleared the reader's `input`, so the reader's destructor did not delete
    // the stream and it can be deleted here.
    if (deleteStreamIfOpeningFails)
        delete sourceStream;
    return nullptr;
}
