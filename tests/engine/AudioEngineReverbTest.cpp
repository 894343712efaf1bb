// The spring reverb inside the engine: which sources reach it and what it publishes.

#include "engine/TestEngine.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
constexpr int quarterSecond = 24 * test::defaultBlock;

std::unique_ptr<test::TestEngine> reverbEngine()
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->crossover.firMode = false;   // silence right after the deck stops: no linear-phase latency tail
    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    return engine;
}
}   // namespace

TEST (AudioEngineReverb, DeckSendRingsOnAfterTheDeckStopsAndTheMeterFollows)
{
    for (const bool sendOn : { true, false })
    {
        SCOPED_TRACE (sendOn);
        auto engine = reverbEngine();
        engine->reverb.send1 = sendOn;
        engine->deck1 = { 300.0, 0.5f, 0.5f };
        test::renderFrames (*engine, quarterSecond);
        const auto levelWhilePlaying = engine->reverbLevel.load();

        engine->deck1 = {};
        const auto after = test::renderFrames (*engine, quarterSecond);
        if (sendOn)
        {
            EXPECT_GT (test::rmsDb (after), -50.0f);
            EXPECT_GT (levelWhilePlaying, 0.01f);
            EXPECT_LE (levelWhilePlaying, 1.0f);
        }
        else
        {
            // Once the deck's last samples have left the limiter's look-ahead.
            EXPECT_EQ (test::peakDb (after, -1, engine->limiter.getLookAheadSamples()), test::silenceDb);
            EXPECT_EQ (levelWhilePlaying, 0.0f);
        }
    }
}

TEST (AudioEngineReverb, SirenSendCountsOnlyAboveItsThreshold)
{
    struct Case
    {
        float sirenSend;
        bool rings;
    };
    const Case cases[] = { { 0.5f, true }, { 0.011f, true }, { 0.01f, false } /* only above 0.01 */, { 0.009f, false }, { std::numeric_limits<float>::quiet_NaN(), false } };
    for (const auto c : cases)
    {
        SCOPED_TRACE (c.sirenSend);
        auto dry = reverbEngine();
        auto sent = reverbEngine();
        sent->sirenReverbSend = c.sirenSend;
        for (auto* engine : { dry.get(), sent.get() })
            engine->siren.setTrigger (true);

        const auto difference = test::maxDifference (test::renderFrames (*dry, quarterSecond), test::renderFrames (*sent, quarterSecond));
        if (c.rings)
            EXPECT_GT (difference, 0.1f * c.sirenSend);   // the wet follows the send
        else
            EXPECT_EQ (difference, 0.0f);
    }
}

TEST (AudioEngineReverb, PublishedLevelStaysWithinZeroToOne)
{
    // Whatever the reverb's own meter holds, the engine publishes a level in
    // the meter's range: a silent block lets the held level fall from there.
    struct Case
    {
        float held, lowest, highest;
    };
    const Case cases[] = { { 0.4f, 0.01f, 0.4f }, { 7.0f, 1.0f, 1.0f }, { -0.5f, 0.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f }, { std::numeric_limits<float>::infinity(), 1.0f, 1.0f } };
    for (const auto c : cases)
    {
        SCOPED_TRACE (c.held);
        auto engine = reverbEngine();
        engine->reverb.outputLevel = c.held;
        test::renderFrames (*engine, test::defaultBlock);
        EXPECT_GE (engine->reverbLevel.load(), c.lowest);
        EXPECT_LE (engine->reverbLevel.load(), c.highest);
    }
}

TEST (AudioEngineReverb, ASwitchedOffReverbPublishesSilence)
{
    // Switched off, the reverb adds nothing, so its meter (and the folded
    // strip's segments) must not keep showing the level it rang at.
    auto engine = reverbEngine();
    engine->reverb.send1 = true;
    engine->deck1 = { 300.0, 0.5f, 0.5f };
    test::renderFrames (*engine, quarterSecond);
    ASSERT_GT (engine->reverbLevel.load(), 0.01f);
    engine->reverb.enabled = false;
    test::renderFrames (*engine, test::defaultBlock);
    EXPECT_EQ (engine->reverbLevel.load(), 0.0f);
}

TEST (AudioEngineReverb, EchoReturnsRingInTheReverb)
{
    // One short note with and without an echo of it, each with the reverb on and off:
    // what the reverb adds differs by the echo only when the reverb runs after the echoes.
    auto wetOfReverb = [] (bool echoOn) {
        juce::AudioBuffer<float> outputs[2];
        for (const bool reverbOn : { true, false })
        {
            auto engine = reverbEngine();
            engine->delay.send1 = echoOn;
            engine->delay.delayMs = 300.0f;
            engine->delay.feedback = 0.0f;
            engine->reverb.send1 = true;
            engine->reverb.enabled = reverbOn;
            engine->deck1 = { 1000.0, 0.5f, 0.5f };
            test::renderFrames (*engine, test::defaultBlock);
            engine->deck1 = {};
            auto rest = test::renderFrames (*engine, 2 * quarterSecond);
            outputs[reverbOn ? 0 : 1] = std::move (rest);
        }
        auto wet = outputs[0];
        for (int ch = 0; ch < 2; ++ch)
            wet.addFrom (ch, 0, outputs[1], ch, 0, wet.getNumSamples(), -1.0f);
        return wet;
    };
    const auto withEcho = wetOfReverb (true);
    const auto withoutEcho = wetOfReverb (false);

    auto echoInReverb = withEcho;
    for (int ch = 0; ch < 2; ++ch)
        echoInReverb.addFrom (ch, 0, withoutEcho, ch, 0, withoutEcho.getNumSamples(), -1.0f);
    const auto echoArrives = static_cast<int> (0.3 * test::defaultRate);
    EXPECT_LT (test::peakDb (echoInReverb, -1, 0, echoArrives - test::defaultBlock), -100.0f);
    EXPECT_GT (test::rmsDb (echoInReverb, -1, echoArrives, quarterSecond), -50.0f);
}
