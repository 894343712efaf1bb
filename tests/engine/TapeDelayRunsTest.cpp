// The tape loop works through a block in runs, several samples side by side, for
// speed; what comes out must be, bit for bit, the loop taken one sample at a time.

#include "engine/TapeDelayTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
// Block lengths that split the loop's 64-sample chunks and its groups of four anywhere;
// the change of setting comes at the start of the block marked.
constexpr std::array<int, 10> blockLengths { 1, 2, 3, 64, 511, 512, 7, 1000, 4096, 33 };
constexpr size_t changeBeforeBlock = 5;

struct Case
{
    const char* name;
    void (*set) (TapeDelay&);
    void (*change) (TapeDelay&);
    float sendPeak;
    bool inputEcho;   // run as the microphone echo, the input feeding the loop
};

// Renders the whole send through `delay` in the given block lengths, applying the
// case's change at the same frame whatever the lengths.
template <typename Lengths>
juce::AudioBuffer<float> render (TapeDelay& delay, const Case& c, const juce::AudioBuffer<float>& send, Lengths lengthOf)
{
    juce::AudioBuffer<float> out (2, send.getNumSamples());
    out.clear();
    const juce::dsp::AudioBlock<const float> sendBlock (send);
    juce::dsp::AudioBlock<float> outBlock (out);
    int changeFrame = 0;
    for (size_t b = 0; b < changeBeforeBlock; ++b)
        changeFrame += blockLengths[b];

    for (int start = 0, block = 0; start < send.getNumSamples(); ++block)
    {
        const auto n = lengthOf (block);
        if (start == changeFrame)
            c.change (delay);
        const auto from = static_cast<size_t> (start), length = static_cast<size_t> (n);
        if (c.inputEcho)
        {
            delay.processWithInput (sendBlock.getSubBlock (from, length), outBlock.getSubBlock (from, length), n, 0.8f);
        }
        else
        {
            delay.sendIn (sendBlock.getSubBlock (from, length), 1.0f, false);
            delay.process (outBlock.getSubBlock (from, length));
        }
        start += n;
    }
    return out;
}

int countDifferentBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    int differences = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto x = a.getSample (ch, i), y = b.getSample (ch, i);
            differences += std::memcmp (&x, &y, sizeof x) != 0 ? 1 : 0;
        }
    return differences;
}
}   // namespace

TEST (TapeDelay, RunsSoundExactlyAsOneSampleAtATime)
{
    const Case cases[] = {
        { "drive, wow and flutter, feedback ramping down",
          [] (TapeDelay& d) { d.setDelayMs (60.0f); d.setFeedback (0.7f); d.saturation = 3.0f; d.wowDepth = 1.0f; d.flutterDepth = 0.2f; },
          [] (TapeDelay& d) { d.setFeedback (0.2f); }, 0.5f, false },
        { "tone without drive, a singing loop, the mix moving",
          [] (TapeDelay& d) { d.setDelayMs (40.0f); d.setFeedback (1.15f); d.saturation = 0.0f; d.setDamp (0.6f); },
          [] (TapeDelay& d) { d.setMix (0.3f); }, 0.8f, false },
        { "INF pressed mid-run",
          [] (TapeDelay& d) { d.setDelayMs (25.0f); d.setFeedback (0.5f); },
          [] (TapeDelay& d) { d.setHold (true); }, 0.9f, false },
        { "shorter than a chunk, the wet over its knee, then a time glide",
          [] (TapeDelay& d) { d.setDelayMs (1.0f); d.setFeedback (1.0f); d.saturation = 0.0f; },
          [] (TapeDelay& d) { d.setDelayMs (30.0f); }, 1.0f, false },
        { "microphone echo, driven and singing, then falling back",
          [] (TapeDelay& d) { d.setDelayMs (20.0f); d.setFeedback (1.1f); d.saturation = 2.0f; d.setMix (1.0f); },
          [] (TapeDelay& d) { d.setFeedback (0.4f); }, 1.0f, true },
        { "microphone echo without drive, loud enough to soften its wet",
          [] (TapeDelay& d) { d.setDelayMs (1.5f); d.setFeedback (0.9f); d.saturation = 0.0f; d.setMix (1.0f); },
          [] (TapeDelay& d) { d.setDelayMs (3.0f); }, 1.0f, true },
    };

    int frames = 0;
    for (const auto length : blockLengths)
        frames += length;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto send = test::whiteNoise (c.sendPeak, frames, 2, 11);
        TapeDelay byRuns, bySamples;
        for (auto* delay : { &byRuns, &bySamples })
        {
            c.set (*delay);
            delay->prepare (test::defaultRate);
        }
        const auto runs = render (byRuns, c, send, [] (int block) { return blockLengths[(size_t) block]; });
        const auto samples = render (bySamples, c, send, [] (int) { return 1; });
        EXPECT_GT (test::peakDb (runs), -30.0f);   // the loop did sound
        EXPECT_EQ (countDifferentBits (runs, samples), 0);
    }
}
