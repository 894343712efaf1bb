/*
 * Drives the engine the way a device would, one block at a time with nothing playing out, and
 * checks the samples, meters and flags it leaves behind. Tests normally take a prepared engine,
 * set tones and parameters directly on its members, render, then read exact frames or tone levels
 * from the result. A tone of 0 Hz gives a constant level, so one output sample shows the gain
 * applied to it. What the mix does at frame n leaves the limiter a look-ahead later, so tests that
 * look at single frames allow for that delay. Parameters set after preparation ramp from their old
 * value, while preparing again jumps straight to the current one.
 */
#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/OfflineRender.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<test::TestEngine> preparedEngine (double rate = test::defaultRate, int block = test::defaultBlock)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->crossover.firMode = false;   // these tests read the buses sample by sample: no crossover latency
    engine->prepareToPlay (block, rate);
    return engine;
}

// Renders `frames` frames in device blocks of `block` into a buffer of `channels`.
juce::AudioBuffer<float> renderEngine (AudioEngine& engine, int frames, int block = test::defaultBlock, int channels = 2)
{
    // The division drops a remainder, so frames should be a multiple of block: 4096 frames in
    // blocks of 512 give 8 calls, but 4100 would give the same 8 and a shorter buffer than asked
    // for.
    return test::renderSource (engine, frames / block, block, channels);
}
}   // namespace

TEST (AudioEngineRender, MasterGainRampsToSilenceIn20Milliseconds)
{
    struct Case
    {
        double rate;
        // First frame of the ramp at which the gain is exactly zero, 20 ms of the rate: 0.02 ×
        // 44100 = 882.
        int zeroFrom;
    };
    for (const auto c : { Case { 48000.0, 960 }, Case { 44100.0, 882 }, Case { 96000.0, 1920 } })
    {
        SCOPED_TRACE (c.rate);
        auto engine = preparedEngine (48000.0);
        engine->prepareToPlay (test::defaultBlock, c.rate);   // a rate change re-prepares everything
        engine->deck1 = { 0.0, 0.5f, 0.5f };
        // Lets the constant level get through the look-ahead at unity gain, so the ramp below
        // starts from a known 0.5.
        const auto before = renderEngine (*engine, 512);
        EXPECT_NEAR (before.getSample (0, 511), 0.5f, 1e-6f);

        engine->masterGain = 0.0f;
        const auto out = renderEngine (*engine, 4096);
        const auto lookAhead = engine->limiter.getLookAheadSamples();   // the mix leaves this much later
        // The ramp is linear, so halfway the gain is 0.5 and the 0.5 tone reads 0.25. At 48 kHz
        // that is frame 480 plus the look-ahead.
        const auto half = c.zeroFrom / 2 + lookAhead;
        EXPECT_NEAR (out.getSample (0, half), 0.25f, 1e-3f);
        // Brackets the end of the ramp: two frames before it the output is still above zero, and
        // from its last step on it must be exact silence, not a small rounding residue.
        EXPECT_GT (out.getSample (0, c.zeroFrom - 2 + lookAhead), 0.0f);
        EXPECT_EQ (test::peakDb (out, -1, c.zeroFrom + lookAhead), test::silenceDb);
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;
    }
}

TEST (AudioEngineRender, DeviceStartJumpsToTheMasterGainWithoutARamp)
{
    auto engine = preparedEngine();
    engine->deck1 = { 0.0, 0.5f, 0.5f };
    engine->masterGain = 1.0f;
    renderEngine (*engine, 512);
    engine->masterGain = 0.5f;
    renderEngine (*engine, 512);   // halfway down the ramp when the device restarts

    engine->prepareToPlay (test::defaultBlock, test::defaultRate);
    const auto out = renderEngine (*engine, 512);
    // The first mixed frame to come out of the limiter is already 0.5 × 0.5 = 0.25. An engine that
    // carried on with the interrupted ramp would read higher here and only reach 0.25 later.
    EXPECT_NEAR (out.getSample (0, engine->limiter.getLookAheadSamples()), 0.25f, 1e-6f);
    EXPECT_NEAR (out.getSample (1, 511), 0.25f, 1e-6f);
}

TEST (AudioEngineRender, CueSplitPutsMasterLeftAndCueRightInMono)
{
    // Deck 1: 440 Hz, 0.4 left / 0.2 right. Deck 2: 1 kHz, 0.2. Preview: 2.5 kHz, 0.3.
    struct Case
    {
        const char* name;
        int mode, outputChannels;
        bool cue1, cue2, cuePreview;
        float left440, left1k, left2k5, right440, right1k, right2k5;   // expected peaks (0 = absent)
    };
    // In the split, the left side is the master summed to mono, (0.4 + 0.2) / 2 = 0.3 for deck 1,
    // and the right side is the cued source in mono times the cue volume, 0.3 × 0.5 = 0.15. With
    // no source cued, or only one output channel, the ordinary stereo master plays instead. The
    // preview is heard through the cue alone, so it is absent from every left column.
    const Case cases[] = {
        { "split, deck 2 cued", 1, 2, false, true, false, 0.3f, 0.2f, 0, 0, 0.1f, 0 },
        { "split, deck 1 cued", 1, 2, true, false, false, 0.3f, 0.2f, 0, 0.15f, 0, 0 },
        { "split, preview only", 1, 2, false, false, true, 0.3f, 0.2f, 0, 0, 0, 0.15f },
        { "split without a cue source", 1, 2, false, false, false, 0.4f, 0.2f, 0, 0.2f, 0.2f, 0 },
        { "split on one channel", 1, 1, false, true, false, 0.4f, 0.2f, 0, 0, 0, 0 },
        { "cue off", 0, 2, true, true, true, 0.4f, 0.2f, 0, 0.2f, 0.2f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = preparedEngine();
        engine->deck1 = { 440.0, 0.4f, 0.2f };
        engine->deck2 = { 1000.0, 0.2f, 0.2f };
        engine->preview = { 2500.0, 0.3f, 0.3f };
        engine->previewLoaded = true;
        engine->cueVolume = 0.5f;
        engine->cueMode = c.mode;
        engine->cueDeck1 = c.cue1;
        engine->cueDeck2 = c.cue2;
        engine->cueDeckPL = c.cuePreview;

        const auto out = renderEngine (*engine, 16384, 512, c.outputChannels);
        // A peak of 0 has no finite decibel value to compare with, so an absent tone is checked
        // against a ceiling of -90 dB instead. That also catches leakage between the two sides.
        const auto expectTone = [&] (int channel, double hz, float peak) {
            SCOPED_TRACE (hz);
            const auto db = test::toneDb (out, hz, test::defaultRate, channel, 4096, 8192);
            if (peak > 0.0f)
                EXPECT_NEAR (db, test::gainToDb (peak), 0.1f);
            else
                EXPECT_LT (db, -90.0f);
        };
        expectTone (0, 440.0, c.left440);
        expectTone (0, 1000.0, c.left1k);
        expectTone (0, 2500.0, c.left2k5);
        if (c.outputChannels > 1)
        {
            expectTone (1, 440.0, c.right440);
            expectTone (1, 1000.0, c.right1k);
            expectTone (1, 2500.0, c.right2k5);
        }

        // The meters show what leaves the device in the last block.
        const auto last = out.getNumSamples() - 512;
        EXPECT_NEAR (engine->outputLevelL.load(), out.getMagnitude (0, last, 512), 1e-6f);
        // With one output channel there is no right side to measure, so the right meter must
        // repeat the left.
        EXPECT_NEAR (engine->outputLevelR.load(), out.getMagnitude (c.outputChannels > 1 ? 1 : 0, last, 512), 1e-6f);
    }
}

TEST (AudioEngineRender, AnyDeviceBlockLengthMatchesRegularBlocks)
{
    const auto setUp = [] (test::TestEngine& engine) {
        engine.deck1 = { 440.0, 0.4f, 0.3f };
        engine.deck2 = { 660.0, 0.2f, 0.25f };
        engine.cueMode = 1;
        engine.cueDeck2 = true;
        // Runs out inside the first irregular block of 4096 frames, and inside the eighth regular
        // block of 512.
        engine.deck2StopCountdown = 4000;
        engine.masterGain = 0.3f;   // ramps across the irregular blocks
    };
    auto regular = preparedEngine();
    setUp (*regular);
    const auto reference = renderEngine (*regular, 8192);

    // Irregular device blocks, written at an offset inside a larger buffer.
    auto irregular = preparedEngine();
    setUp (*irregular);
    const int offset = 37;
    // The 37 frames before the offset are cleared and checked afterwards, so a render that ignored
    // the start sample would show up there.
    juce::AudioBuffer<float> device (2, offset + 8192 + 11);
    device.clear();
    int pendingStopRaisedAt = -1;
    int frame = 0;
    // The lengths add up to 8192. They go from eight times the prepared size down to single
    // frames, and 511 and 513 fall on either side of it.
    for (const auto n : { 4096, 100, 1, 1, 2000, 511, 513, 970 })
    {
        irregular->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, offset + frame, n));
        frame += n;
        // Notes the end of the first block after which the flag is up, as frame has already moved
        // on. A countdown taking 512 off per call would need eight calls for 4000 and give 8192
        // here, not 4096.
        if (pendingStopRaisedAt < 0 && irregular->pendingDeck2Stop.load())
            pendingStopRaisedAt = frame;
    }
    ASSERT_EQ (frame, 8192);

    juce::AudioBuffer<float> rendered (2, 8192);
    for (int ch = 0; ch < 2; ++ch)
        rendered.copyFrom (ch, 0, device, ch, offset, 8192);
    // The gain ramp must continue across block borders for this to hold. The small tolerance
    // leaves room for rounding when the same frames are processed in different slices.
    EXPECT_LT (test::maxDifference (reference, rendered), 1e-5f);
    EXPECT_EQ (test::peakDb (device, -1, 0, offset), test::silenceDb);
    EXPECT_EQ (pendingStopRaisedAt, 4096);   // the countdown counts frames, not calls
    EXPECT_TRUE (regular->pendingDeck2Stop.load());
}

TEST (AudioEngineRender, UnpreparedOrRefusedDeviceRendersSilence)
{
    struct Case
    {
        int block;
        double rate;
    };
    // Rates of zero, below zero, not a number and far too high, then block sizes of zero and
    // below.
    for (const auto c : { Case { 512, 0.0 }, Case { 512, -48000.0 }, Case { 512, std::nan ("") },
                          Case { 512, 500000.0 }, Case { 0, 48000.0 }, Case { -64, 48000.0 } })
    {
        SCOPED_TRACE (testing::Message() << c.block << " frames at " << c.rate);
        // Prepared with valid values first, so the refused call has to withdraw an existing
        // preparation, not just leave a new engine unprepared.
        auto engine = preparedEngine();
        engine->deck1 = { 0.0, 0.5f, 0.5f };
        engine->prepareToPlay (c.block, c.rate);
        EXPECT_EQ (engine->getPreparedBlockSize(), 0);

        juce::AudioBuffer<float> device (2, 512);
        // Filled with a level that is not silence, so the test passes only if the engine writes
        // zeros rather than returning early and leaving the buffer as it was.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (device.getWritePointer (ch), 0.7f, 512);
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, 512));
        EXPECT_EQ (test::peakDb (device), test::silenceDb);
    }

    auto never = std::make_unique<test::TestEngine>();
    auto out = test::constant (0.7f, 256);
    never->getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 256));
    EXPECT_EQ (test::peakDb (out), test::silenceDb);
}

TEST (AudioEngineRender, OddDeviceBuffersAreHandledSafely)
{
    auto engine = preparedEngine();
    engine->deck1 = { 0.0, 0.5f, 0.25f };

    // Nothing to write: no buffer, no frames, negative counts, a start past the end.
    auto untouched = test::constant (0.7f, 64);
    engine->getNextAudioBlock (juce::AudioSourceChannelInfo (nullptr, 0, 64));
    // In order: no frames, a negative count, a start exactly at the buffer's end, and a start
    // before its beginning.
    for (const auto& [start, n] : { std::pair { 0, 0 }, { 0, -5 }, { 64, 8 }, { -1, 8 } })
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&untouched, start, n));
    // Minimum and maximum both at 0.7 prove that not one sample was touched.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (untouched.findMinMax (ch, 0, 64), juce::Range<float> (0.7f, 0.7f));

    // Channels past two stay silent; one channel carries the left side.
    auto wide = test::constant (0.7f, 512, 4);
    engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&wide, 0, 512));
    EXPECT_NEAR (wide.getSample (0, 300), 0.5f, 1e-6f);   // after the limiter's look-ahead
    EXPECT_NEAR (wide.getSample (1, 300), 0.25f, 1e-6f);
    EXPECT_EQ (test::peakDb (wide, 2), test::silenceDb);
    EXPECT_EQ (test::peakDb (wide, 3), test::silenceDb);

    // The left level is 0.5 and the right 0.25, so a downmix would give 0.375. Expecting 0.5 pins
    // the rule that a single channel gets the left side only.
    auto mono = test::constant (0.7f, 4096, 1);
    engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&mono, 0, 4096));
    EXPECT_NEAR (test::peakDb (mono), test::gainToDb (0.5f), 1e-4f);
    EXPECT_EQ (engine->outputLevelL.load(), engine->outputLevelR.load());
}

TEST (AudioEngineRender, HostileParametersNeverReachTheOutput)
{
    using Member = std::atomic<float> AudioEngine::*;
    // The position in this list matters: the index also chooses whether the engine renders in
    // radio mode below.
    const Member members[] = { &AudioEngine::masterGain, &AudioEngine::cueVolume, &AudioEngine::micGain,
                               &AudioEngine::lineGain, &AudioEngine::line2Gain, &AudioEngine::micDelaySend,
                               &AudioEngine::micReverbSend, &AudioEngine::sirenDelaySend,
                               &AudioEngine::sampleDelaySend, &AudioEngine::sirenReverbSend,
                               &AudioEngine::radioVolume, &AudioEngine::gateThreshold };
    const float values[] = { std::nanf (""), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), -1.0f, 1e9f };
    for (size_t m = 0; m < std::size (members); ++m)
        for (const auto value : values)
        {
            const auto member = members[m];
            SCOPED_TRACE (testing::Message() << "member " << m << " = " << value);
            // A new engine for each pair, so a bad value that got into a filter or delay cannot
            // spill over into the next case.
            auto engine = preparedEngine();
            engine->deck1 = { 440.0, 0.25f, 0.25f };
            engine->deck2 = { 0.0, 0.25f, 0.25f };
            engine->cueMode = 1;
            engine->cueDeck1 = engine->cueDeck2 = true;
            engine->micDelaySendOn = engine->micReverbSendOn = true;
            engine->micEnabled = engine->inputCaptureActive = true;
            // Even indices render the radio and odd ones the decks. This puts radioVolume, at
            // index 10, in radio mode and cueVolume, at index 1, in the split where the cue is
            // heard.
            engine->radioMode = m % 2 == 0;
            engine->radioTone = { 0.0, 0.25f, 0.25f };
            ((*engine).*member) = value;
            const auto out = renderEngine (*engine, 4096);
            EXPECT_TRUE (test::allFinite (out));
            EXPECT_LE (test::peakDb (out), 0.0f);
        }
}

TEST (AudioEngineRender, NonFiniteSamplesFromABlockAreSilenced)
{
    // Once with the cue off and once with the split, where the same deck feeds both the mono
    // master and the cue side.
    for (const auto mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        auto engine = preparedEngine();
        engine->deck1 = { 440.0, 0.25f, 0.25f, 7 };
        engine->cueMode = mode;
        engine->cueDeck1 = true;
        const auto out = renderEngine (*engine, 4096);
        EXPECT_TRUE (test::allFinite (out));
        EXPECT_LE (test::peakDb (out), 0.0f);
        // Without this lower bound, an engine that muted everything on meeting a bad sample would
        // pass too.
        EXPECT_GT (test::peakDb (out), -20.0f);   // the rest of the signal still plays
    }
}

TEST (AudioEngineRender, RendersWithoutAllocatingWhileParametersMove)
{
    auto engine = preparedEngine();
    engine->deck1 = { 440.0, 0.3f, 0.3f };
    engine->deck2 = { 550.0, 0.3f, 0.3f };
    engine->preview = { 660.0, 0.3f, 0.3f };
    engine->previewLoaded = true;
    engine->micEnabled = engine->lineEnabled = engine->line2Enabled = engine->inputCaptureActive = true;
    engine->micDelaySendOn = engine->micReverbSendOn = true;
    engine->hpfEnabled = true;
    // As long as the largest block requested in the loop.
    auto device = test::constant (0.0f, 4096);
    std::array<float, 256> mic {};

    // Starts counting only here, after the engine and buffers have been built, since those do
    // allocate.
    test::AllocationGuard guard;
    for (int block = 0; block < 10000; ++block)
    {
        // The cycle lengths 7, 3, 2, 5, 11 and 13 share no factor, so their combination repeats
        // only after 30030 blocks and none comes up twice in this run.
        engine->masterGain = static_cast<float> (block % 7) / 6.0f;
        engine->cueMode = block % 3;
        engine->cueDeck1 = block % 2 == 0;
        engine->cueDeckPL = block % 5 == 0;
        engine->micDelaySend = static_cast<float> (block % 11) / 10.0f;
        // Armed again every 50 blocks. 2000 frames run out within four blocks of 512, so the end
        // of a countdown is also exercised under the guard; in between, the engine's own value is
        // written back.
        engine->deck1StopCountdown = block % 50 == 0 ? 2000 : engine->deck1StopCountdown.load();
        const auto n = block % 13 == 0 ? 4096 : 512;
        engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&device, 0, n));
        engine->processMicHighPass (mic.data(), static_cast<int> (mic.size()));
    }
    EXPECT_EQ (guard.allocations(), 0u);
}

TEST (AudioEngineRender, CouplingStopRaisesItsPendingStopInTheBlockItEnds)
{
    auto engine = preparedEngine();
    // Index 1 is deck 2. It has to be playing for the start of deck 1 to send it into a vinyl
    // stop.
    engine->playing[1] = true;
    engine->vinylStopMode = true;
    EXPECT_TRUE (engine->playDeck1());

    const auto countdown = engine->deck2StopCountdown.load();
    EXPECT_EQ (countdown, 76800);   // 1.6 s at 48 kHz
    EXPECT_TRUE (engine->deck2VinylStopActive.load());
    // Rounds up to the block in which the countdown ends: 76800 / 512 is exactly 150, so the loop
    // renders 149 blocks and the flag must still be down after them.
    const auto lastBlock = (countdown + 511) / 512;
    for (int block = 1; block < lastBlock; ++block)
        renderEngine (*engine, 512);
    EXPECT_FALSE (engine->pendingDeck2Stop.load());
    renderEngine (*engine, 512);
    EXPECT_TRUE (engine->pendingDeck2Stop.load());
    EXPECT_FALSE (engine->deck2VinylStopActive.load());
    EXPECT_EQ (engine->deck2StopCountdown.load(), 0);

    // Rendering only raises the flag; the stop itself is carried out here, which is why "stop 2"
    // is logged after "play 1" and the flag is cleared.
    engine->processPendingDeckActions();
    EXPECT_EQ (engine->actions, (std::vector<std::string> { "play 1", "stop 2" }));
    EXPECT_FALSE (engine->pendingDeck2Stop.load());
}

TEST (AudioEngineRender, RadioRaisesQuietStreamsAndNeverLowersLoudOnes)
{
    struct Case
    {
        float streamPeak, volume, settledPeak;
        int channels;
    };
    // The gain aims for a peak of 0.7 but stays between 1 and 3: 0.5 is raised by 1.4 to 0.7,
    // while 0.07 would need 10 and gets 3, ending at 0.21.
    const Case cases[] = {
        { 0.1f, 1.0f, 0.3f, 2 },   // raised the most it may be: three times
        { 0.07f, 1.0f, 0.21f, 2 },
        { 0.7f, 1.0f, 0.7f, 2 },     // already at the target: gain 1
        { 0.5f, 1.0f, 0.7f, 2 },     // raised to the target level
        { 0.9f, 1.0f, 0.9f, 2 },     // loud: untouched
        { 0.01f, 1.0f, 0.01f, 2 },   // near silence is not pumped up
        { 0.9f, 0.5f, 0.45f, 2 },    // the radio volume applies on top
        { 0.1f, 1.0f, 0.3f, 1 },     // one-channel device
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.streamPeak << " at volume " << c.volume << ", " << c.channels << " channels");
        auto engine = preparedEngine();
        engine->deck1 = { 0.0, 0.8f, 0.8f };   // not heard in radio mode
        engine->radioTone = { 0.0, c.streamPeak, c.streamPeak };
        engine->radioMode = true;
        engine->radioVolume = c.volume;
        // About 43 seconds at 48 kHz, long enough for the gain to settle. The count must not make
        // blocks × 32 a multiple of the scope size, or the write position would be 0 and written -
        // 1 below would index outside the scope.
        const int blocks = 4001;
        const auto out = test::renderSource (*engine, blocks, 512, c.channels);
        EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), c.settledPeak, 0.01f * c.settledPeak);

        // The scope holds every 16th sample of the left side, 32 a block.
        const auto written = engine->radioScopeWrite.load();
        EXPECT_EQ (written, blocks * 32 % AudioEngine::radioScopeSize);
        // Of every 16 samples the scope keeps the first, so the last one taken from a block of 512
        // is frame 496, 16 before the end.
        EXPECT_EQ (engine->radioScope[static_cast<size_t> (written - 1)].load(), out.getSample (0, out.getNumSamples() - 16));
    }
}

// A new station must not start at the boost the last quiet one had earned.
TEST (AudioEngineRender, RadioLoudnessResetStartsTheNextBlockAtUnityGain)
{
    auto engine = preparedEngine();
    engine->radioTone = { 0.0, 0.1f, 0.1f };
    engine->radioMode = true;
    auto out = test::renderSource (*engine, 4001, 512);
    // Confirms that the threefold boost was really earned; without it the reset below would have
    // nothing to undo.
    ASSERT_NEAR (out.getSample (0, out.getNumSamples() - 1), 0.3f, 0.003f);

    engine->requestRadioLoudnessReset();
    out = test::renderSource (*engine, 1, 512);
    // Were the look-ahead a whole block or longer, frame 511 would still be audio mixed before the
    // reset, at 0.3.
    ASSERT_LT (engine->limiter.getLookAheadSamples(), 512);
    EXPECT_NEAR (out.getSample (0, 511), 0.1f, 0.001f);   // past the limiter's look-ahead
    // The request is a flag that the next rendered block takes up and clears, so one request
    // resets the gain once.
    EXPECT_FALSE (engine->radioLoudnessResetRequested.load());
}

TEST (AudioEngineRender, OneChannelDeviceGetsTheLeftSideOfEveryStep)
{
    // The real blocks, busy: the siren through the equaliser and into the reverb.
    const auto busyEngine = [] {
        auto engine = std::make_unique<AudioEngine>();
        engine->prepareToPlay (test::defaultBlock, test::defaultRate);
        engine->siren.trigger = true;
        engine->sirenReverbSend = 0.6f;
        engine->cueMode = 1;
        engine->masterGain = 0.8f;
        return engine;
    };
    // Two engines with identical settings, so the device's channel count is the only difference
    // between the renders.
    auto stereo = busyEngine();
    auto mono = busyEngine();
    const auto stereoOut = renderEngine (*stereo, 48 * 1024, 1024, 2);   // device blocks twice the prepared size
    const auto monoOut = renderEngine (*mono, 48 * 1024, 1024, 1);

    ASSERT_TRUE (test::allFinite (monoOut));
    // Two silent renders would match as well, so this makes sure the siren was sounding.
    EXPECT_GT (test::peakDb (monoOut), -30.0f);
    juce::AudioBuffer<float> stereoLeft (1, stereoOut.getNumSamples());
    stereoLeft.copyFrom (0, 0, stereoOut, 0, 0, stereoOut.getNumSamples());
    EXPECT_LT (test::maxDifference (stereoLeft, monoOut), 1e-6f);
    EXPECT_EQ (mono->outputLevelL.load(), mono->outputLevelR.load());
}
