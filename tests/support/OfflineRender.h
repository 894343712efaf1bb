#pragma once

#include "support/Signals.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

// Offline rendering: drive a block or an AudioSource block by block without a
// device, the way the audio thread would, and collect what comes out.
namespace test
{
juce::dsp::ProcessSpec spec (double rate = defaultRate, int blockSize = defaultBlock, int numChannels = 2);

// Runs `process (juce::dsp::AudioBlock<float>&)` over `input` in consecutive
// blocks of at most blockSize frames (the last may be shorter) and returns the
// processed copy. The lambda is called exactly as an audio callback would call
// an in-place DSP block.
template <typename Process>
juce::AudioBuffer<float> renderInPlace (juce::AudioBuffer<float> input, int blockSize, Process&& process)
{
    juce::dsp::AudioBlock<float> whole (input);
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto n = juce::jmin (blockSize, input.getNumSamples() - start);
        auto block = whole.getSubBlock (static_cast<size_t> (start), static_cast<size_t> (n));
        process (block);
    }
    return input;
}

// Pulls numBlocks blocks of blockSize frames from an AudioSource that has
// already been prepared, writing each into consecutive regions of one buffer,
// and returns it (numChannels x numBlocks*blockSize).
juce::AudioBuffer<float> renderSource (juce::AudioSource& source, int numBlocks,
                                       int blockSize = defaultBlock, int numChannels = 2);

// renderSource for `numFrames` frames in whole blocks of the default size (rounded down).
inline juce::AudioBuffer<float> renderFrames (juce::AudioSource& source, int numFrames)
{
    return renderSource (source, numFrames / defaultBlock);
}

// Writes a buffer as a 24-bit WAV file (for player and pad tests). Returns false on failure.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& buffer,
               double rate = defaultRate, int bitsPerSample = 24);
}   // namespace test
