// The order of the chain, by ear: each input alone, at neutral settings, reaches
// the output at its own level and as late as the blocks it passes through.

#include "engine/DeviceTestSupport.h"
#include "engine/PadRig.h"
#include "engine/TestEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
constexpr int captureChannels = 4;

// The engine with a stand-in capture device that delivers a constant level on
// each of its channels from its first frame on.
struct ChainRig
{
    std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
    std::array<float, captureChannels> captureLevels {};
    test::FakeAudioDevice device { test::defaultRate, test::defaultBlock, captureChannels, 0 };
    juce::AudioBuffer<float> captureBlock { captureChannels, test::defaultBlock };

    ChainRig()
    {
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->captureRunning = true;
        engine->inputCaptureActive = true;
        engine->inputCapture.audioDeviceAboutToStart (&device);
    }

    juce::AudioBuffer<float> render (int numBlocks)
    {
        // Two blocks wait before the capture plays; the first one popped is the signal's start.
        deliver();
        deliver();
        juce::AudioBuffer<float> out (2, numBlocks * test::defaultBlock);
        for (int b = 0; b < numBlocks; ++b)
        {
            deliver();
            engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, b * test::defaultBlock, test::defaultBlock));
        }
        return out;
    }

    void deliver()
    {
        for (int ch = 0; ch < captureChannels; ++ch)
            juce::FloatVectorOperations::fill (captureBlock.getWritePointer (ch), captureLevels[(size_t) ch], test::defaultBlock);
        engine->inputCapture.audioDeviceIOCallbackWithContext (captureBlock.getArrayOfReadPointers(), captureChannels,
                                                               nullptr, 0, test::defaultBlock, {});
    }
};

int firstFrameReaching (const juce::AudioBuffer<float>& out, int channel, float level)
{
    for (int i = 0; i < out.getNumSamples(); ++i)
        if (std::abs (out.getSample (channel, i)) >= level)
            return i;
    return -1;
}
}   // namespace

TEST (AudioEngineChain, EachInputReachesTheOutputAtItsLevelAndLatency)
{
    enum Path
    {
        afterCrossover,
        beforeCrossover,
        cueOnly
    };
    struct Case
    {
        const char* name;
        void (*start) (ChainRig&);
        int channel;
        float level;   // 0: an onset only (the siren's level is its own voice's)
        Path path;
    };
    constexpr float deckLevel = 0.25f, padLevel = 0.5f * SamplePadBank::defaultVolume * SamplePadBank::defaultVolume;
    const float micLevel = std::tanh (1.2f * 0.1f) * 0.85f;   // the microphone's drive at a small level
    const Case cases[] = {
        { "deck 1", [] (ChainRig& r) { r.engine->deck1 = { 0.0, deckLevel, deckLevel }; }, 0, deckLevel, beforeCrossover },
        { "deck 2", [] (ChainRig& r) { r.engine->deck2 = { 0.0, deckLevel, deckLevel }; }, 1, deckLevel, beforeCrossover },
        // A stream already at the leveller's target peak keeps its level.
        { "radio on deck 1", [] (ChainRig& r) {
              r.engine->radioMode = true;
              r.engine->radioTone = { 0.0, 0.7f, 0.7f }; }, 0, 0.7f, beforeCrossover },
        { "line 1", [] (ChainRig& r) { r.captureLevels = { 0.2f, 0.3f }; r.engine->lineEnabled = true; }, 1, 0.3f, beforeCrossover },
        { "line 2", [] (ChainRig& r) { r.captureLevels = { 0.0f, 0.0f, 0.2f, 0.1f }; r.engine->line2Enabled = true; }, 0, 0.2f, beforeCrossover },
        { "pads", [] (ChainRig& r) {
              ASSERT_TRUE (r.engine->samplePads.loadPad (0, test::writePadFile ("level.wav", test::levels ({ 0.5f, 0.5f }, 48000))));
              r.engine->samplePads.trigger (0); }, 0, padLevel, afterCrossover },
        { "microphone", [] (ChainRig& r) { r.captureLevels = { 0.1f }; r.engine->micEnabled = true; }, 1, micLevel, afterCrossover },
        { "siren", [] (ChainRig& r) { r.engine->siren.setTrigger (true); }, 0, 0.0f, afterCrossover },
        { "cue (split mode, right side)", [] (ChainRig& r) {
              r.engine->deck1 = { 0.0, deckLevel, deckLevel };
              r.engine->cueMode = 1;
              r.engine->cueDeck1 = true; }, 1, deckLevel * 0.8f, cueOnly },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChainRig rig;
        c.start (rig);
        const auto out = rig.render (12);

        const auto limiter = rig.engine->limiter.getLookAheadSamples();
        const auto latency = c.path == cueOnly          ? 0
                             : c.path == afterCrossover ? limiter
                                                        : limiter + rig.engine->crossover.getLatencySamples();
        if (c.level == 0.0f)
        {
            EXPECT_NEAR (firstFrameReaching (out, c.channel, 1e-4f), latency, 16);
            continue;
        }
        EXPECT_NEAR (firstFrameReaching (out, c.channel, c.level / 2.0f), latency, 2);
        EXPECT_NEAR (out.getSample (c.channel, out.getNumSamples() - 1), c.level, c.level * 0.01f);
    }
}
