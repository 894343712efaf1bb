#include "engine/RadioRig.h"
#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/Signals.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
// An engine whose deck 1 plays a scripted station through the real streamer.
struct RadioEngine
{
    explicit RadioEngine (test::RadioScript script) : station (std::move (script))
    {
        engine->crossover.firMode = false;
        engine->streamRadio = true;
        engine->radio.setDecoderFactory (station.factory());
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->radio.decoderReady = true;   // scripted streams need no networking
        engine->radioMode = true;
        engine->radio.start (test::loopbackStation ("scripted://deck1"));
    }

    ~RadioEngine() { engine->radio.stop(); }

    juce::AudioBuffer<float> render (int blocks, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, blocks * test::defaultBlock), device (channels, test::defaultBlock);
        for (int b = 0; b < blocks; ++b)
        {
            engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, test::defaultBlock));
            for (int ch = 0; ch < channels; ++ch)
                out.copyFrom (ch, b * test::defaultBlock, device, ch, 0, test::defaultBlock);
        }
        return out;
    }

    test::ScriptedStation station;
    std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
};
}   // namespace

TEST (AudioEngineRadio, Deck1StaysExactlySilentUntilThreeSecondsAreBuffered)
{
    for (const auto frames : { 143999, 144000 })
    {
        SCOPED_TRACE (frames);
        test::RadioScript script;
        script.framesPerConnection = frames;
        RadioEngine r (script);
        // Every frame is in the streamer's ring once the station was asked past its end.
        ASSERT_TRUE (r.station.givenInFull());
        const auto out = r.render (40);
        if (frames < 144000)
            EXPECT_EQ (out.getMagnitude (0, out.getNumSamples()), 0.0f);
        else
            EXPECT_GT (test::peakDb (out, 0, r.engine->limiter.getLookAheadSamples()), -10.0f);
    }
}

TEST (AudioEngineRadio, OneChannelDevicePlaysTheLeftSide)
{
    test::RadioScript script;
    script.sample = test::sine (1000.0, 48000.0, 0.25f);
    RadioEngine r (script);
    ASSERT_TRUE (test::waitFor ([&] { return r.engine->radio.buffered.load(); }, 2000));
    const auto out = r.render (100, 1);
    // The stream's level, raised a little by the radio bus's slow automatic gain.
    const auto streamDb = test::gainToDb (0.25f * RadioStreamer::outputGain);
    const auto heardDb = test::toneDb (out, 1000.0, 48000.0, 0, 20000);
    EXPECT_GT (heardDb, streamDb - 0.5f);
    EXPECT_LT (heardDb, streamDb + test::gainToDb (r.engine->radioAgcGain) + 0.5f);
}

TEST (AudioEngineRadio, MeterIsTheStreamLevelTimesTheAppliedGain)
{
    test::RadioScript script;
    RadioEngine r (script);
    r.engine->radioVolume = 0.5f;
    ASSERT_TRUE (test::waitFor ([&] { return r.engine->radio.buffered.load(); }, 2000));
    r.render (200);
    const auto expected = r.engine->radio.level.load() * 0.5f * r.engine->radioAgcGain;
    EXPECT_GT (expected, 0.1f);
    EXPECT_FLOAT_EQ (r.engine->radioLevel.load(), expected);

    r.engine->radioMode = false;
    r.render (1);
    EXPECT_EQ (r.engine->radioLevel.load(), 0.0f);
}

// Buffering, playing, underruns (a stream that stops giving frames) and flushes
// (a stream that keeps ending and reconnecting): the render never allocates.
TEST (AudioEngineRadio, RenderNeverAllocatesInAnyRadioState)
{
    for (const auto ending : { StreamDecoder::noData, StreamDecoder::end })
    {
        SCOPED_TRACE (ending);
        test::RadioScript script;
        script.framesPerConnection = 160000;
        script.afterFrames = ending;
        script.microsecondsPerRead = 300;
        RadioEngine r (script);
        juce::AudioBuffer<float> device (2, 4096);
        bool sawSilence = false, sawSound = false;

        // Every state comes from the streamer's thread, which a loaded machine can
        // keep from a core for seconds: past its 1500 blocks the render goes on
        // until each state was seen, or the safety net ends a streamer that never
        // gets there.
        const auto opensNeeded = ending == StreamDecoder::end ? 2 : 1;
        const auto until = juce::Time::getMillisecondCounterHiRes() + test::safetyNetMs (15000);
        const auto allSeen = [&] { return sawSilence && sawSound && r.station.opens() >= opensNeeded; };

        test::AllocationGuard guard;
        for (int block = 0; block < 1500 || (! allSeen() && juce::Time::getMillisecondCounterHiRes() < until); ++block)
        {
            const auto n = block % 13 == 0 ? 4096 : 512;
            r.engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, n));
            const auto peak = device.getMagnitude (0, 0, n);
            sawSilence = sawSilence || peak == 0.0f;
            sawSound = sawSound || peak > 0.0f;
            if (block % 4 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        EXPECT_EQ (guard.allocations(), 0u);
        EXPECT_TRUE (sawSilence);
        EXPECT_TRUE (sawSound);
        EXPECT_GE (r.station.opens(), opensNeeded);
    }
}
