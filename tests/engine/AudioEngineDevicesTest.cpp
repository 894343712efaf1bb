// The render's two ends of the device exchange: the engine with its cue and
// capture managers opened on fake devices, whose callbacks the tests run at the
// devices' own pace against the main device's blocks.

#include "engine/DeviceTestSupport.h"
#include "engine/TestEngine.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double mainRate = 48000.0;

std::unique_ptr<test::TestEngine> deviceEngine (int block = 512)
{
    auto engine = std::make_unique<test::TestEngine>();
    engine->crossover.firMode = false;   // no crossover latency in what the cue device hears
    engine->prepareToPlay (block, mainRate);
    return engine;
}

test::FakeAudioDevice* currentFake (juce::AudioDeviceManager& devices)
{
    return dynamic_cast<test::FakeAudioDevice*> (devices.getCurrentAudioDevice());
}
}   // namespace

TEST (AudioEngineDevices, CueDeviceHearsTheCueBusAndSilenceWithoutACueSource)
{
    // Deck 1 plays 1 kHz at 0.4; the cue volume is 0.5 and the cue device's own gain 0.8.
    struct Case
    {
        const char* name;
        int mode;
        bool cueDeck1;
        float expectedPeak;
        bool engineFeedsDevice;
    };
    for (const auto& c : { Case { "deck 1 cued", 2, true, 0.4f * 0.5f * 0.8f, true },
                           Case { "no cue source", 2, false, 0.0f, true },   // silence, still at the engine's pace
                           Case { "split mode", 1, true, 0.0f, false } })    // the cue goes to the main device
    {
        SCOPED_TRACE (c.name);
        auto engine = deviceEngine();
        // A headphone output that only runs at 44.1 kHz: the cue is converted on its thread.
        test::useFakeDevices (engine->cueOutput, { { "headphones", 44100.0, 480, 0, 2 } });
        ASSERT_TRUE (engine->cueOutput.openDevice ("headphones"));
        engine->deck1 = { 1000.0, 0.4f, 0.4f };
        engine->cueVolume = 0.5f;
        engine->cueMode = c.mode;
        engine->cueDeck1 = c.cueDeck1;

        juce::AudioBuffer<float> mainOutput (2, 512), cueOutput (2, 480);
        std::vector<float> heardLeft, heardRight;
        heardLeft.reserve (50000);
        heardRight.reserve (50000);
        test::AllocationGuard guard;
        test::runPaced (
            1.0, mainRate, 512, 44100.0, 480,
            [&] { engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&mainOutput, 0, 512)); },
            [&] {
                engine->cueOutput.audioDeviceIOCallbackWithContext (nullptr, 0, cueOutput.getArrayOfWritePointers(), 2,
                                                                    480, {});
                heardLeft.insert (heardLeft.end(), cueOutput.getReadPointer (0), cueOutput.getReadPointer (0) + 480);
                heardRight.insert (heardRight.end(), cueOutput.getReadPointer (1), cueOutput.getReadPointer (1) + 480);
            });
        EXPECT_EQ (guard.allocations(), 0u);

        const auto& fifo = engine->cueOutput.getFifo();
        EXPECT_EQ (fifo.getPushedFrames(), c.engineFeedsDevice ? 94u * 512u : 0u);   // one push per main block
        EXPECT_EQ (fifo.getUnderruns(), 0u);
        EXPECT_EQ (fifo.getOverruns(), 0u);

        // From 0.1 s on, past the prefill and the converter's start.
        const auto tailLeft = std::vector<float> (heardLeft.begin() + 4410, heardLeft.end());
        const auto tailRight = std::vector<float> (heardRight.begin() + 4410, heardRight.end());
        for (const auto* side : { &tailLeft, &tailRight })
            EXPECT_NEAR (*std::max_element (side->begin(), side->end()), c.expectedPeak, 0.003f);
        if (c.expectedPeak > 0.0f)
        {
            EXPECT_NEAR (test::zeroCrossingFrequency (tailLeft, 44100.0), 1000.0, 1.0);
            // A repeated, skipped or torn block would step further than the sine ever does.
            const auto steepest = c.expectedPeak * juce::MathConstants<double>::twoPi * 1000.0 / 44100.0;
            EXPECT_LT (test::largestStep (tailLeft), steepest * 1.1);
        }
    }
}

TEST (AudioEngineDevices, RenderTakesExactlyOneCaptureBlockPerRenderBlock)
{
    struct Case
    {
        int mainBlock;
        double deviceRate;
        int deviceBlock, deviceChannels;
    };
    for (const auto c : { Case { 256, 48000.0, 1024, 2 },   // long capture blocks, short main blocks
                          Case { 512, 44100.0, 441, 1 },    // a mono device that runs only at 44.1 kHz
                          Case { 1024, 96000.0, 256, 8 } })
    {
        SCOPED_TRACE (juce::String (c.mainBlock) + " from " + juce::String (c.deviceBlock) + " at "
                      + juce::String (c.deviceRate));
        auto engine = deviceEngine (c.mainBlock);
        test::useFakeDevices (engine->inputCapture,
                              { { "interface", c.deviceRate, c.deviceBlock, c.deviceChannels, 0 } });
        engine->inputDeviceName = "interface";
        engine->setMicEnabled (true);
        ASSERT_TRUE (engine->inputCaptureActive.load());
        EXPECT_EQ (engine->inputCapture.getNumActiveInputChannels(), c.deviceChannels);

        // The device sends a 1 kHz sine on every channel.
        juce::AudioBuffer<float> deviceInput (c.deviceChannels, c.deviceBlock), mainOutput (2, c.mainBlock);
        const auto phaseStep = juce::MathConstants<double>::twoPi * 1000.0 / c.deviceRate;
        double phase = 0.0;
        long long renderedFrames = 0;
        test::AllocationGuard guard;
        test::runPaced (
            2.0, c.deviceRate, c.deviceBlock, mainRate, c.mainBlock,
            [&] {
                for (int i = 0; i < c.deviceBlock; ++i, phase += phaseStep)
                    for (int ch = 0; ch < c.deviceChannels; ++ch)
                        deviceInput.setSample (ch, i, 0.5f * static_cast<float> (std::sin (phase)));
                engine->inputCapture.audioDeviceIOCallbackWithContext (deviceInput.getArrayOfReadPointers(),
                                                                       c.deviceChannels, nullptr, 0, c.deviceBlock, {});
            },
            [&] {
                engine->getNextAudioBlock (juce::AudioSourceChannelInfo (&mainOutput, 0, c.mainBlock));
                renderedFrames += c.mainBlock;
            });
        EXPECT_EQ (guard.allocations(), 0u);

        // Taking the capture twice a block, or skipping a block, would run it dry or over.
        const auto& fifo = engine->inputCapture.getFifo();
        EXPECT_EQ (fifo.getPoppedFrames(), static_cast<std::uint64_t> (renderedFrames));
        EXPECT_EQ (fifo.getUnderruns(), 0u);
        EXPECT_EQ (fifo.getOverruns(), 0u);

        // The block the render took last carries the sine on both sides.
        std::vector<float> left ((size_t) c.mainBlock), right ((size_t) c.mainBlock);
        ASSERT_TRUE (engine->inputCapture.readStereo (left.data(), right.data(), c.mainBlock));
        EXPECT_NEAR (*std::max_element (left.begin(), left.end()), 0.5f, 0.01f);
        EXPECT_EQ (left, right);
    }
}

TEST (AudioEngineDevices, DevicesThatWillNotOpenAreRefusedAndLeaveNoCallback)
{
    struct Case
    {
        const char* name;
        bool opens;
    };
    for (const auto c : { Case { "interface", true }, Case { "busy", false }, Case { "", false }, Case { "missing", false } })
    {
        SCOPED_TRACE (c.name);
        auto engine = deviceEngine();
        auto& cue = engine->cueOutput;
        auto& capture = engine->inputCapture;
        test::useFakeDevices (cue, { { "interface", mainRate, 512, 0, 2 }, { "busy", mainRate, 512, 0, 2, false } });
        test::useFakeDevices (capture, { { "interface", mainRate, 512, 2, 0 }, { "busy", mainRate, 512, 2, 0, false } });
        // Both run first, so a refused reopen must also take the old callback away.
        ASSERT_TRUE (cue.openDevice ("interface"));
        engine->inputDeviceName = "interface";
        engine->setLineEnabled (true);
        ASSERT_TRUE (capture.isRunning());

        EXPECT_EQ (cue.openDevice (c.name), c.opens);
        EXPECT_EQ (capture.open (c.name), c.opens);
        EXPECT_EQ (cue.isRunning(), c.opens);
        EXPECT_EQ (capture.isRunning(), c.opens);
        EXPECT_EQ (capture.getNumActiveInputChannels(), c.opens ? 2 : 0);

        // Whatever device stays open, its blocks reach a manager only when it opened.
        const auto pushedBefore = capture.getFifo().getPushedFrames();
        const auto poppedBefore = cue.getFifo().getPoppedFrames();
        for (auto* devices : { &cue.getDeviceManager(), &capture.getDeviceManager() })
            if (auto* device = currentFake (*devices))
                device->runBlock();
        EXPECT_EQ (capture.getFifo().getPushedFrames() - pushedBefore, c.opens ? 512u : 0u);
        EXPECT_EQ (cue.getFifo().getPoppedFrames() - poppedBefore, c.opens ? 512u : 0u);
    }
}

TEST (AudioEngineDevices, BothDevicesOpenAtTheMainRate)
{
    // Devices that run at 88.2 kHz unless asked for a common rate.
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto engine = std::make_unique<test::TestEngine>();
        engine->prepareToPlay (512, rate);
        test::useFakeDevices (engine->cueOutput, { { "headphones", 88200.0, 512, 0, 2, true, true } });
        test::useFakeDevices (engine->inputCapture, { { "interface", 88200.0, 512, 2, 0, true, true } });
        ASSERT_TRUE (engine->cueOutput.openDevice ("headphones"));
        engine->inputDeviceName = "interface";
        engine->setMicEnabled (true);
        ASSERT_TRUE (engine->inputCapture.isRunning());

        for (auto* devices : { &engine->cueOutput.getDeviceManager(), &engine->inputCapture.getDeviceManager() })
            EXPECT_EQ (devices->getCurrentAudioDevice()->getCurrentSampleRate(), rate);
    }
}
