#pragma once

#include "engine/SplicedInputStream.h"
#include "platform/FoundAudioEnd.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// A WAV or AIFF file's reader: the framework's, reading the format chunk and
// the sound spliced together, and telling where the sound ends once a read has
// found the file shorter than at its open (truncated on disk while it plays).
// One thread at a time, like every reader.
class PcmFileReader final : public juce::AudioFormatReader, public FoundAudioEnd
{
public:
    // `sound` is the stream the framework's reader reads (it owns it).
    PcmFileReader (std::unique_ptr<juce::AudioFormatReader> frameworkReader, const SplicedInputStream& sound,
                   int bytesPerFrame);

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

    juce::int64 audioEndFound() const noexcept override;

private:
    std::unique_ptr<juce::AudioFormatReader> inner;
    const SplicedInputStream& sound;
    const int bytesPerFrame;

    JUCE_DECLARE_NON_COPYABLE (PcmFileReader)
};
