// The pad bus inside the engine: heard past the crossover, fed to the main echo
// at sampleDelaySend, played at the device's rate, and rendered without allocating.

#include "engine/PadRig.h"
#include "engine/PlayerRig.h"
#include "engine/TestEngine.h"

#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int padEchoFrames = 18000;             // the main echo's 375 ms at 48 kHz
constexpr float padLevel = 0.5f * 0.8f * 0.8f;   // file peak, pad volume, masterVolume

std::unique_ptr<test::TestEngine> engineWithPad (const juce::File& file, double deviceRate = test::defaultRate)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->prepareToPlay (test::defaultBlock, deviceRate);
    EXPECT_TRUE (engine->samplePads.loadPad (2, file));
    return engine;
}
}   // namespace

// With every crossover band killed the decks fall silent but a pad still sounds,
// and its echo follows sampleDelaySend.
TEST (AudioEngineSamplePads, PadsPassTheCrossoverAndFeedTheEchoAtTheirSend)
{
    const auto burst = test::writePadFile ("burst.wav", test::toneFile (1000.0, 0.05, 0.5f, test::defaultRate), test::defaultRate);
    auto echoDb = [&] (float send) {
        auto engine = engineWithPad (burst);
        engine->deck1 = { 1000.0, 0.25f, 0.25f };
        for (auto& kill : engine->crossover.bandKill)
            kill = true;
        engine->sampleDelaySend = send;
        engine->samplePads.trigger (2);
        const auto out = test::renderSource (*engine, 45);

        EXPECT_NEAR (test::toneDb (out, 1000.0, test::defaultRate, 0, 200, 2000), test::gainToDb (padLevel), 0.3f);
        EXPECT_NEAR (test::toneDb (out, 1000.0, test::defaultRate, 1, 200, 2000), test::gainToDb (padLevel), 0.3f);
        EXPECT_LT (test::peakDb (out, -1, 3000, padEchoFrames - 3000), -100.0f) << "only the pad, once";
        return test::toneDb (out, 1000.0, test::defaultRate, 0, padEchoFrames + 200, 2000);
    };
    const auto full = echoDb (1.0f), quarter = echoDb (0.25f);
    EXPECT_GT (full, test::gainToDb (padLevel) - 3.0f);
    EXPECT_NEAR (full - quarter, 12.0f, 1.0f);
    EXPECT_LT (echoDb (0.0f), -100.0f);
}

// The engine hands its device rate to the pads: a 48 kHz pad keeps its pitch on
// a 44.1 kHz device.
TEST (AudioEngineSamplePads, PadsPlayAtTheirOwnPitchOnTheDeviceRate)
{
    auto engine = engineWithPad (test::writePadFile ("tone.wav", test::toneFile (1000.0, 1.0, 0.5f, test::defaultRate), test::defaultRate), 44100.0);
    engine->sampleDelaySend = 0.0f;
    engine->samplePads.trigger (2);
    const auto out = test::renderSource (*engine, 100);
    // The mix reaches the output through the limiter's look-ahead.
    const auto lastFrame = test::soundingFrames (out) - engine->limiter.getLookAheadSamples();
    EXPECT_NEAR (lastFrame / 44100.0, 1.0, 0.001);
    EXPECT_NEAR (test::measureFrequencyHz (out, 0, 44100, 44100.0), 1000.0, 1.0);
}

TEST (AudioEngineSamplePads, RendersWithoutAllocatingWhilePadsPlay)
{
    auto engine = engineWithPad (test::writePadFile ("short.wav", test::toneFile (300.0, 0.2, 0.5f, 44100.0), 44100.0));
    engine->samplePads.setPadLoop (2, true);
    juce::AudioBuffer<float> device (2, test::defaultBlock);
    test::AllocationGuard guard;
    for (int i = 0; i < 3000; ++i)
    {
        if (i % 40 == 0)
            engine->samplePads.trigger (2);
        if (i % 100 == 50)
            engine->samplePads.pads[2].playing = false;
        engine->sampleDelaySend = static_cast<float> (i % 11) * 0.1f;
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, test::defaultBlock));
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (test::allFinite (device));
}
