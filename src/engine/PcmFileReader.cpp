/*
 * Passes reads straight to the framework's reader and works out the sound's end from the bytes the
 * spliced stream reports.
 */
#include "engine/PcmFileReader.h"

// The base gets a null stream because inner owns the real one; bases initialise first, so the
// format name is read before the move.
PcmFileReader::PcmFileReader (std::unique_ptr<juce::AudioFormatReader> frameworkReader, const SplicedInputStream& soundStream,
                              int frameBytes)
    : juce::AudioFormatReader (nullptr, frameworkReader->getFormatName()),
      inner (std::move (frameworkReader)),
      sound (soundStream),
      bytesPerFrame (juce::jmax (1, frameBytes))
{
    sampleRate = inner->sampleRate;
    bitsPerSample = inner->bitsPerSample;
    lengthInSamples = inner->lengthInSamples;
    numChannels = inner->numChannels;
    usesFloatingPointData = inner->usesFloatingPointData;
}

bool PcmFileReader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                 juce::int64 startSampleInFile, int numSamples)
{
    return inner->readSamples (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile, numSamples);
}

juce::int64 PcmFileReader::audioEndFound() const noexcept
{
    // Division drops a partial frame: 1002 bytes at 4 per frame give 250, reported against a
    // length of 300 but -1 against 250.
    const auto held = sound.stretchHeld() / bytesPerFrame;
    return held < lengthInSamples ? held : -1;
}
