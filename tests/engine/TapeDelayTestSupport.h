#pragma once

#include "engine/TapeDelay.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <juce_dsp/juce_dsp.h>

// Shared by the tape delay tests: a delay set up without wow or flutter, and
// offline runs that feed a send (or the input echo's input) in and keep the wet echo alone.
namespace test
{
inline void prepareSteadyDelay (TapeDelay& delay, float delayMs, float feedback, double rate = defaultRate)
{
    delay.wowDepth = 0.0f;
    delay.flutterDepth = 0.0f;
    delay.setDelayMs (delayMs);
    delay.setFeedback (feedback);
    delay.prepare (rate);
}

// beforeBlock (firstFrame) runs before each block, so a test can move controls mid-run.
template <typename BeforeBlock>
juce::AudioBuffer<float> renderWet (TapeDelay& delay, const juce::AudioBuffer<float>& send, bool filtered,
                                    BeforeBlock&& beforeBlock, int blockSize = defaultBlock)
{
    const auto frames = send.getNumSamples();
    juce::AudioBuffer<float> wet (2, frames);
    wet.clear();
    const juce::dsp::AudioBlock<const float> sendBlock (send);
    juce::dsp::AudioBlock<float> wetBlock (wet);
    for (int start = 0; start < frames; start += blockSize)
    {
        const auto length = static_cast<size_t> (juce::jmin (blockSize, frames - start));
        beforeBlock (start);
        delay.sendIn (sendBlock.getSubBlock (static_cast<size_t> (start), length), 1.0f, filtered);
        delay.process (wetBlock.getSubBlock (static_cast<size_t> (start), length));
    }
    return wet;
}

inline juce::AudioBuffer<float> renderWet (TapeDelay& delay, const juce::AudioBuffer<float>& send, bool filtered = false)
{
    return renderWet (delay, send, filtered, [] (int) {});
}

// The microphone echo: `input` feeds the loop directly, block by block; returns the echo alone.
inline juce::AudioBuffer<float> renderInputEcho (TapeDelay& delay, const juce::AudioBuffer<float>& input,
                                                 float inputGain, int blockSize = defaultBlock)
{
    const auto frames = input.getNumSamples();
    juce::AudioBuffer<float> out (2, frames);
    out.clear();
    for (int start = 0; start < frames; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, frames - start);
        const auto from = static_cast<size_t> (start), length = static_cast<size_t> (n);
        delay.processWithInput (juce::dsp::AudioBlock<const float> (input).getSubBlock (from, length),
                                juce::dsp::AudioBlock<float> (out).getSubBlock (from, length), n, inputGain);
    }
    return out;
}

// Zeros with a sine burst of the given length from `at`.
inline juce::AudioBuffer<float> burst (double freqHz, float peak, int at, int length, int totalFrames)
{
    juce::AudioBuffer<float> out (2, totalFrames);
    out.clear();
    const auto tone = sine (freqHz, peak, length);
    for (int ch = 0; ch < 2; ++ch)
        out.copyFrom (ch, at, tone, ch, 0, juce::jmin (length, totalFrames - at));
    return out;
}

// The first frame at or after `from` whose |sample| on channel 0 exceeds threshold; -1 if none.
inline int firstAbove (const juce::AudioBuffer<float>& buffer, float threshold, int from = 0, int channel = 0)
{
    for (int i = from; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;
    return -1;
}
}   // namespace test
