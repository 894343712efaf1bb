#pragma once

#include "engine/SpringReverb.h"

#include "support/Measure.h"
#include "support/OfflineRender.h"
#include "support/Signals.h"

#include <memory>

// Helpers shared by the spring reverb's tests.
namespace test
{
constexpr int oneSecond = 48000;

// A reverb prepared for 512-frame blocks, with deck 1's send on at full level from
// the start (set before prepare, so the send does not ramp in).
inline std::unique_ptr<SpringReverb> makeReverb (double sampleRate = defaultRate, int blockSize = defaultBlock)
{
    auto reverb = std::make_unique<SpringReverb>();
    reverb->send1 = true;
    reverb->deck1SendLevel = 1.0f;
    reverb->prepare (spec (sampleRate, blockSize));
    return reverb;
}

inline juce::AudioBuffer<float> render (SpringReverb& reverb, juce::AudioBuffer<float> input,
                                        int blockSize = defaultBlock)
{
    return renderInPlace (std::move (input), blockSize, [&] (auto& b) { reverb.process (b); });
}

// What the reverb added to the input.
inline juce::AudioBuffer<float> wetOf (SpringReverb& reverb, const juce::AudioBuffer<float>& input,
                                       int blockSize = defaultBlock)
{
    auto out = render (reverb, input, blockSize);
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        out.addFrom (ch, 0, input, ch, 0, input.getNumSamples(), -1.0f);
    return out;
}

inline juce::AudioBuffer<float> silence (int frames, int channels = 2) { return constant (0.0f, frames, channels); }

inline float maxAbs (const juce::AudioBuffer<float>& b, int start = 0, int n = -1)
{
    const auto db = peakDb (b, -1, start, n);
    return db <= silenceDb ? 0.0f : juce::Decibels::decibelsToGain (db, silenceDb);
}
}   // namespace test
