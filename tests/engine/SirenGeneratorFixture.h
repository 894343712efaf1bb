#pragma once

#include "engine/SirenGenerator.h"

#include "support/OfflineRender.h"
#include "support/Signals.h"

// Helpers shared by the siren's tests.
namespace test
{
// A siren ready to play at 48 kHz without glide, so pitches land at once.
struct Siren
{
    explicit Siren (double sampleRate = defaultRate)
    {
        siren.porta = 0.0f;
        siren.prepare (sampleRate);
    }
    SirenGenerator siren;
};

// Renders `seconds` of the siren over silence in blocks of blockSize, calling
// afterBlock (seconds rendered so far) after each block.
template <typename AfterBlock>
juce::AudioBuffer<float> play (SirenGenerator& siren, double seconds, int blockSize, AfterBlock&& afterBlock,
                               double sampleRate = defaultRate)
{
    juce::AudioBuffer<float> out (2, static_cast<int> (seconds * sampleRate));
    out.clear();
    int done = 0;
    return renderInPlace (std::move (out), blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
        siren.render (block);
        done += static_cast<int> (block.getNumSamples());
        afterBlock (done / sampleRate);
    });
}

inline juce::AudioBuffer<float> play (SirenGenerator& siren, double seconds, double sampleRate = defaultRate)
{
    juce::AudioBuffer<float> out (2, static_cast<int> (seconds * sampleRate));
    out.clear();
    return renderInPlace (std::move (out), defaultBlock,
                          [&] (juce::dsp::AudioBlock<float>& block) { siren.render (block); });
}
}   // namespace test
