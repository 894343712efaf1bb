#pragma once

#include "BlockShare.h"

#include <juce_audio_formats/juce_audio_formats.h>

// A file decoded from start to end in fixed reads, over and over, as a deck's
// read-ahead reads it; the cost is reported per minute of audio and as a share
// of the block period (reportDecodeCost).
namespace bench
{
inline void decodeInReads (benchmark::State& state, juce::AudioFormatReader* reader, int readFrames, double rateHz)
{
    if (reader == nullptr)
    {
        state.SkipWithError ("could not make or open the file");
        return;
    }
    juce::AudioBuffer<float> buffer (2, readFrames);
    juce::int64 position = 0;
    for (auto _ : state)
    {
        if (position + readFrames > reader->lengthInSamples)
            position = 0;
        reader->read (&buffer, 0, readFrames, position, true, true);
        position += readFrames;
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
    reportDecodeCost (state, readFrames, rateHz);
}
}   // namespace bench
