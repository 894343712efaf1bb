// The microphone and line inputs: the per-sample gate and drive on plain
// buffers, then the whole input path inside the engine, fed by a stand-in
// capture device block by block.

#include "engine/DeviceTestSupport.h"
#include "engine/InputRig.h"
#include "engine/MicChain.h"
#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"
#include "support/Measure.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using test::notANumber;
using test::infinity;

// Runs gate and drive over a copy of the mono input with the envelope starting
// at `envelope`; returns the left output.
std::vector<float> gateAndDrive (std::vector<float> samples, float envelope, bool gateOn, float threshold)
{
    std::vector<float> right (samples.size());
    micChain::gateAndDrive (samples.data(), right.data(), static_cast<int> (samples.size()), envelope, gateOn, threshold);
    EXPECT_EQ (samples, right);   // the microphone is the same on both sides
    return samples;
}
}   // namespace

TEST (MicChain, GateScalesByTheSquareOfHowFarItIsOpenBeforeTheDrive)
{
    // A faint input leaves the envelope where it was put and the drive linear,
    // so the gated output over the open output is the gate's own scale.
    constexpr float threshold = 0.02f;
    struct Case
    {
        const char* name;
        float envelope;
        bool gateOn;
        float scale;
    };
    const Case cases[] = {
        { "envelope at half the threshold", 0.01f, true, 0.25f },
        { "envelope at a quarter", 0.005f, true, 0.0625f },
        { "envelope above the threshold", 0.05f, true, 1.0f },
        { "gate off", 0.01f, false, 1.0f },
    };
    const std::vector<float> faint (1, 1.0e-4f);
    const auto open = gateAndDrive (faint, 1.0f, false, threshold)[0];
    EXPECT_NEAR (open, 1.2f * 0.85f * 1.0e-4f, 1e-8f);   // the drive's small-signal gain
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (gateAndDrive (faint, c.envelope, c.gateOn, threshold)[0] / open, c.scale, 0.002f);
    }
}

TEST (MicChain, DriveKeepsEvenHugeInputAtOrBelow085)
{
    for (const auto peak : { 0.5f, 1.0f, 4.0f, 1000.0f })
    {
        SCOPED_TRACE (peak);
        const auto tone = test::sine (300.0, peak, 4800, test::defaultRate, 1);
        const auto out = gateAndDrive ({ tone.getReadPointer (0), tone.getReadPointer (0) + 4800 }, 0.0f, false, 0.02f);
        const auto largest = std::abs (*std::max_element (out.begin(), out.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        EXPECT_LE (largest, 0.85f);
        EXPECT_NEAR (largest, std::tanh (1.2f * peak) * 0.85f, 1e-3f);
    }
}

TEST (MicChain, GateClosesOnQuietAndOpensOnTheVoice)
{
    // A voice at 0.1, then a faint hum at 0.004 under a 0.02 threshold.
    auto input = test::sine (250.0, 0.1f, 9600, test::defaultRate, 1);
    input.setSize (1, 9600 + 48000, true);
    for (int i = 9600; i < input.getNumSamples(); ++i)
        input.setSample (0, i, 0.004f * static_cast<float> (std::sin (0.03 * i)));
    const std::vector<float> samples (input.getReadPointer (0), input.getReadPointer (0) + input.getNumSamples());

    const auto gated = gateAndDrive (samples, 0.0f, true, 0.02f);
    const auto open = gateAndDrive (samples, 0.0f, false, 0.02f);
    const auto peak = [] (const std::vector<float>& s, int from, int to) {
        float largest = 0.0f;
        for (int i = from; i < to; ++i)
            largest = juce::jmax (largest, std::abs (s[(size_t) i]));
        return largest;
    };
    EXPECT_NEAR (peak (gated, 4800, 9600), peak (open, 4800, 9600), 1e-6f);     // the voice opens it
    EXPECT_LT (peak (gated, 33600, 57600), 0.1f * peak (open, 33600, 57600));   // the hum stays shut out
}

namespace
{
using test::CaptureChannel;
using test::InputRig;

float toneDb (const juce::AudioBuffer<float>& buffer, double hz, int channel = 0, int fromBlock = 20)
{
    return test::toneDb (buffer, hz, test::defaultRate, channel, fromBlock * test::defaultBlock);
}

// What the drive makes of a tone at `peak` (for the tones used here, within 0.05 dB).
float drivenDb (float peak)
{
    return test::gainToDb (std::tanh (1.2f * peak) * 0.85f);
}
}   // namespace

TEST (MicChain, MicrophoneFromItsChannelReachesBothSidesOfTheMix)
{
    InputRig rig;
    for (size_t ch = 0; ch < rig.channels.size(); ++ch)
        rig.channels[ch] = { 500.0 + 250.0 * static_cast<double> (ch), 0.1f };
    rig.engine->micCh = 3;   // 1250 Hz
    rig.engine->micEnabled = true;

    const auto heard = rig.render (60);
    for (const int ch : { 0, 1 })
    {
        SCOPED_TRACE (ch);
        EXPECT_NEAR (toneDb (heard.output, 1250.0, ch), drivenDb (0.1f), 0.1f);
        EXPECT_LT (toneDb (heard.output, 500.0, ch), -100.0f);                            // the line channels are not the microphone
        EXPECT_NEAR (toneDb (heard.micStem, 1250.0, ch), test::gainToDb (0.1f), 0.05f);   // before the drive
    }
    EXPECT_NEAR (rig.engine->micLevel.load(), 0.1f, 0.002f);
}

TEST (MicChain, MicrophoneGainRampsOver20MillisecondsAndStaysInRange)
{
    struct Case
    {
        float gain, settled;
    };
    for (const auto c : { Case { 2.0f, 0.5f }, Case { 0.0f, 0.0f }, Case { 10.0f, 1.0f }, Case { notANumber, 0.25f },
                          Case { -infinity, 0.0f } })
    {
        SCOPED_TRACE (c.gain);
        InputRig rig;
        rig.channels[0] = { 0.0, 0.0f, 0.25f };   // a steady level on the microphone channel
        rig.engine->micEnabled = true;
        rig.render (4);

        rig.engine->micGain = c.gain;
        const auto stem = rig.render (4).micStem;
        EXPECT_NEAR (stem.getSample (0, 480), (0.25f + c.settled) / 2.0f, 0.001f);   // halfway after 10 ms
        EXPECT_NEAR (stem.getSample (1, 959), c.settled, 0.001f);
        EXPECT_EQ (stem.getSample (0, 961), c.settled);
    }
}

TEST (MicChain, HighPassIsSecondOrderFromTheFirstDeviceStart)
{
    // Right after the first prepare: -3 dB at the 120 Hz corner and about -19 dB
    // an octave and a half below it (a first-order filter gives only -10 dB there).
    struct Case
    {
        double hz;
        float minDb, maxDb;
    };
    for (const auto c : { Case { 120.0, -3.5f, -2.5f }, Case { 40.0, -40.0f, -18.0f }, Case { 1000.0, -0.1f, 0.05f } })
    {
        SCOPED_TRACE (c.hz);
        InputRig rig;
        rig.channels[0] = { c.hz, 0.1f };
        rig.engine->micEnabled = true;
        rig.engine->hpfEnabled = true;
        const auto heard = rig.render (100);
        const auto db = toneDb (heard.micStem, c.hz, 0, 30) - test::gainToDb (0.1f);
        EXPECT_GE (db, c.minDb);
        EXPECT_LE (db, c.maxDb);
    }
}

TEST (MicChain, HighPassRunOverTheBlockSoundsExactlyAsSampleBySample)
{
    // The high-pass runs as the framework's block run; the samples are, bit for
    // bit, those of one processSample() call each with the state snapped to zero
    // after every block, as the engine once ran it.
    struct Case
    {
        double rate;
        float cornerHz;
    };
    for (const auto c : { Case { 48000.0, 120.0f }, Case { 44100.0, 40.0f }, Case { 96000.0, 400.0f } })
    {
        SCOPED_TRACE (c.cornerHz);
        juce::dsp::IIR::Filter<float> byBlocks (juce::dsp::IIR::Coefficients<float>::makeHighPass (c.rate, c.cornerHz));
        juce::dsp::IIR::Filter<float> bySamples (juce::dsp::IIR::Coefficients<float>::makeHighPass (c.rate, c.cornerHz));
        auto input = test::whiteNoise (0.5f, 8192, 1, 3);
        for (int i = 4096; i < 8192; ++i)
            input.setSample (0, i, 1.0e-9f * input.getSample (0, i));   // a quiet end, where the snap to zero acts
        auto blocks = input;
        int differences = 0;
        for (int start = 0, b = 0; start < input.getNumSamples(); ++b)
        {
            const auto n = juce::jmin (b % 3 == 0 ? 1 : 333 + b, input.getNumSamples() - start);
            auto* block = blocks.getWritePointer (0, start);
            juce::dsp::AudioBlock<float> view (&block, 1, static_cast<size_t> (n));
            byBlocks.process (juce::dsp::ProcessContextReplacing<float> (view));
            for (int i = start; i < start + n; ++i)
            {
                const auto expected = bySamples.processSample (input.getSample (0, i));
                differences += std::memcmp (&expected, block + (i - start), sizeof expected) != 0 ? 1 : 0;
            }
            bySamples.snapToZero();
            start += n;
        }
        EXPECT_EQ (differences, 0);
    }
}

TEST (MicChain, NewHighPassCornerArrivesInTheNextBlockUnlessTheLockIsHeld)
{
    InputRig rig;
    rig.channels[0] = { 150.0, 0.1f };
    rig.engine->micEnabled = true;
    rig.engine->hpfEnabled = true;
    rig.render (30);   // settled on the 120 Hz start-up corner: 150 Hz passes at about -1.5 dB

    // The level over the second half of the next block, past the switch's own transient.
    const auto blockPeak = [&] { return rig.render (1).micStem.getMagnitude (0, test::defaultBlock / 2, test::defaultBlock / 2) / 0.1f; };
    rig.engine->setMicHighPassFrequency (400.0f);
    {
        HandOverLock::ScopedWrite writer (rig.engine->hpfLock);   // the panel is still writing
        EXPECT_GT (blockPeak(), 0.8f);
    }
    EXPECT_LT (blockPeak(), 0.5f);   // 400 Hz corner: 150 Hz falls to about -17 dB
    rig.render (10);
    EXPECT_LT (blockPeak(), 0.16f);
    EXPECT_EQ (rig.engine->getMicHighPassFrequency(), 400.0f);
}

TEST (MicChain, HighPassCornerOutsideItsRangeIsLimitedAndNotANumberIgnored)
{
    AudioEngine engine;
    engine.prepareToPlay (test::defaultBlock, test::defaultRate);
    struct Case
    {
        float hz, stored;
    };
    for (const auto c : { Case { 250.0f, 250.0f }, Case { notANumber, 250.0f }, Case { infinity, 400.0f }, Case { -infinity, 40.0f },
                          Case { 1.0e6f, 400.0f }, Case { 0.0f, 40.0f } })
    {
        engine.setMicHighPassFrequency (c.hz);
        EXPECT_EQ (engine.getMicHighPassFrequency(), c.stored) << c.hz;
    }
}

TEST (MicChain, FeedbackKillerNotchesAHowlBeforeTheStem)
{
    InputRig rig;
    rig.channels[0] = { 21 * 46.875, 0.3f };   // a howl on a bin centre
    rig.engine->micEnabled = true;
    rig.engine->feedbackKiller.enabled = true;
    const auto heard = rig.render (60);
    EXPECT_EQ (rig.engine->feedbackKiller.lastNotchFrequency.load(), 984.375f);
    EXPECT_LT (toneDb (heard.micStem, 984.375), test::gainToDb (0.3f) - 30.0f);
    EXPECT_LT (rig.engine->micLevel.load(), 0.03f);   // the meter reads the microphone after the killer
}

TEST (MicChain, MutedMicrophoneKeepsItsMeterButReachesNeitherMixNorSends)
{
    InputRig rig;
    rig.channels[0] = { 1000.0, 0.2f };
    rig.engine->micEnabled = true;
    rig.engine->micMuted = true;
    rig.engine->micDelaySend = rig.engine->micReverbSend = 1.0f;
    rig.engine->micDelaySendOn = rig.engine->micReverbSendOn = true;
    rig.engine->micEcho.enabled = true;

    const auto heard = rig.render (100);
    EXPECT_EQ (test::peakDb (heard.output), test::silenceDb);
    EXPECT_NEAR (rig.engine->micLevel.load(), 0.2f, 0.002f);
    EXPECT_NEAR (toneDb (heard.micStem, 1000.0), test::gainToDb (0.2f), 0.05f);
}

TEST (MicChain, LineInputsJoinTheMixWithTheirOwnMeters)
{
    InputRig rig (4);
    rig.channels = { { 300.0, 0.2f }, { 300.0, 0.4f }, { 700.0, 0.1f }, { 700.0, 0.05f } };
    rig.engine->lineEnabled = rig.engine->line2Enabled = true;

    const auto heard = rig.render (60);
    EXPECT_NEAR (toneDb (heard.output, 300.0, 0), test::gainToDb (0.2f), 0.05f);
    EXPECT_NEAR (toneDb (heard.output, 300.0, 1), test::gainToDb (0.4f), 0.05f);
    EXPECT_NEAR (toneDb (heard.output, 700.0, 0), test::gainToDb (0.1f), 0.05f);
    EXPECT_NEAR (toneDb (heard.output, 700.0, 1), test::gainToDb (0.05f), 0.05f);

    struct Meter
    {
        const std::atomic<float>& value;
        float expected;
    };
    for (const auto& m : { Meter { rig.engine->lineLevelL, 0.2f }, Meter { rig.engine->lineLevelR, 0.4f },
                           Meter { rig.engine->lineLevel, 0.4f }, Meter { rig.engine->line2LevelL, 0.1f },
                           Meter { rig.engine->line2LevelR, 0.05f }, Meter { rig.engine->line2Level, 0.1f } })
        EXPECT_NEAR (m.value.load(), m.expected, 0.002f);
}

TEST (MicChain, LineGainsRampOver20Milliseconds)
{
    InputRig rig (4);
    rig.channels = { { 0.0, 0.0f, 0.2f }, { 0.0, 0.0f, 0.4f }, { 0.0, 0.0f, 0.1f }, { 0.0, 0.0f, 0.3f } };
    rig.engine->lineEnabled = rig.engine->line2Enabled = true;
    rig.render (4);

    rig.engine->lineGain = 0.0f;
    rig.engine->line2Gain = 3.0f;
    const auto heard = rig.render (4);
    EXPECT_NEAR (heard.line.getSample (1, 480), 0.2f, 0.001f);   // 0.4 on its way to 0
    EXPECT_EQ (heard.line.getSample (0, 960), 0.0f);
    EXPECT_NEAR (heard.line2.getSample (0, 480), 0.2f, 0.001f);   // 0.1 on its way to 0.3
    EXPECT_NEAR (heard.line2.getSample (1, 1000), 0.9f, 1e-5f);
}

TEST (MicChain, LineChannelsTheDeviceLacksContributeNothing)
{
    InputRig rig (2);   // a two-channel capture device: line 2's channels 2 and 3 do not exist
    rig.channels = { { 300.0, 0.2f }, { 300.0, 0.2f } };
    rig.engine->line2Enabled = true;
    auto heard = rig.render (40);
    EXPECT_EQ (test::peakDb (heard.output), test::silenceDb);
    EXPECT_EQ (test::peakDb (heard.line2), test::silenceDb);
    EXPECT_EQ (rig.engine->line2Level.load(), 0.0f);

    rig.engine->lineChL = -1;   // and a nonsense channel from a session
    rig.engine->lineEnabled = true;
    heard = rig.render (40);
    EXPECT_EQ (test::peakDb (heard.output), test::silenceDb);
    EXPECT_EQ (rig.engine->lineLevel.load(), 0.0f);
}

TEST (MicChain, NonFiniteCaptureNeverReachesTheMix)
{
    InputRig rig (4);
    rig.channels = { { 0.0, 0.0f, notANumber }, { 0.0, 0.0f, infinity }, { 0.0, 0.0f, -infinity }, { 0.0, 0.0f, notANumber } };
    rig.engine->micEnabled = rig.engine->lineEnabled = rig.engine->line2Enabled = true;
    rig.engine->feedbackKiller.enabled = rig.engine->hpfEnabled = true;
    const auto heard = rig.render (40);
    EXPECT_TRUE (test::allFinite (heard.output));
    EXPECT_TRUE (std::isfinite (rig.engine->micLevel.load()));
    EXPECT_TRUE (std::isfinite (rig.engine->lineLevel.load()));
}

TEST (MicChain, RendersTheInputsWithoutAllocatingWhileEverythingMoves)
{
    InputRig rig;
    for (size_t ch = 0; ch < rig.channels.size(); ++ch)
        rig.channels[ch] = { 46.875 * static_cast<double> (12 + 17 * ch), 0.15f };   // howls for the killer
    auto& engine = *rig.engine;
    engine.micEnabled = engine.lineEnabled = engine.line2Enabled = true;
    engine.feedbackKiller.enabled = engine.hpfEnabled = engine.gateEnabled = true;
    engine.micDelaySendOn = engine.micReverbSendOn = true;
    engine.micEcho.enabled = true;
    engine.setMicHighPassFrequency (200.0f);

    test::AllocationGuard guard;
    for (int i = 0; i < 10000; ++i)
    {
        engine.micGain = static_cast<float> (i % 5);
        engine.lineGain = static_cast<float> (i % 3) * 0.5f;
        engine.gateThreshold = static_cast<float> (i % 7) * 0.01f;
        engine.micMuted = i % 11 == 0;
        engine.micCh = i % 9;
        engine.feedbackKiller.sensitivity = i % 3;
        engine.limiter.ceiling = 0.5f + static_cast<float> (i % 6) * 0.1f;
        engine.masterGain = 0.5f + static_cast<float> (i % 2) * 0.5f;
        rig.renderBlock();
    }
    EXPECT_EQ (guard.allocations(), 0u);
}
