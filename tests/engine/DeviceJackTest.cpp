#include "engine/AudioEngine.h"
#include "engine/JackDeviceList.h"
#include "support/FrameCounter.h"
#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr double jackRate = 48000.0;
// The dummy server's clock and the message loop's wake-ups agree to about this.
constexpr double frameTolerance = 1024.0;

bool openMainDevice (AudioEngine& engine)
{
    const auto error = test::openJackSystemOutput (engine.deviceManager, jackRate, 512);
    if (! error.empty())
    {
        ADD_FAILURE() << "main device: " << error;
        return false;
    }
    engine.sourcePlayer.setSource (&engine);
    engine.deviceManager.addAudioCallback (&engine.sourcePlayer);
    return true;
}

using test::listJackDevices;

double currentRate (juce::AudioDeviceManager& devices)
{
    auto* device = devices.getCurrentAudioDevice();
    return device != nullptr ? device->getCurrentSampleRate() : 0.0;
}

using test::FrameCounter;

// Both counts at one moment: read again when the device ran a callback between
// the reads, so a test thread that loses its core there does not count blocks in
// one and not in the other.
template <typename Counter, typename Other>
std::pair<double, double> readTogether (Counter& counter, Other& other)
{
    for (;;)
    {
        const auto first = static_cast<double> (counter());
        const auto second = static_cast<double> (other());
        if (static_cast<double> (counter()) == first)
            return { first, second };
    }
}

// Runs the message loop until a device has run `frames` more frames (its own
// clock, however busy the machine); the frames it did run, and what `other`
// counted meanwhile. The wall limit is only a net.
template <typename Counter, typename Other>
std::pair<double, double> runFrames (double frames, Counter&& counter, Other&& other)
{
    const auto before = readTogether (counter, other);
    test::runMessageLoopUntil ([&] { return static_cast<double> (counter()) - before.first >= frames; },
                               8000);
    const auto after = readTogether (counter, other);
    return { after.first - before.first, after.second - before.second };
}
}   // namespace

namespace
{
int xruns (juce::AudioDeviceManager& devices)
{
    auto* device = devices.getCurrentAudioDevice();
    return device != nullptr ? device->getXRunCount() : 0;
}

std::uint64_t faults (const SpscAudioFifo& fifo)
{
    return fifo.getUnderruns() + fifo.getOverruns();
}

// What the capture and cue exchanges did while the main device rendered a
// stretch of blocks, told in the devices' own frames and events.
struct PaceWindow
{
    double rendered = 0, wallFrames = 0, pulled = 0, pushed = 0;
    std::uint64_t captureFaults = 0, cueFaults = 0;
    int serverXruns = 0;

    // Every device is a client of one server, on one clock: an exchange may run
    // dry or overflow only when the server could not run a client in its cycle,
    // which it tells every client as an xrun. One fault more covers the window's
    // edge (the cycle a fault started in may lie just before it).
    bool faultsExplainedByXruns() const
    {
        const auto allowed = static_cast<std::uint64_t> (serverXruns) + 1;
        return captureFaults <= allowed && cueFaults <= allowed;
    }
};

constexpr double paceWindowFrames = 2.0 * jackRate;

PaceWindow measurePace (AudioEngine& engine, FrameCounter& mainFrames)
{
    const auto& captured = engine.inputCapture.getFifo();
    const auto& cued = engine.cueOutput.getFifo();
    auto& cueDevices = engine.cueOutput.getDeviceManager();
    auto& captureDevices = engine.inputCapture.getDeviceManager();
    const auto serverXruns = [&] {
        return juce::jmax (xruns (engine.deviceManager), xruns (cueDevices), xruns (captureDevices));
    };

    PaceWindow w;
    const auto renderedBefore = mainFrames.frames.load();
    const auto capturedBefore = captured.getPoppedFrames();
    const auto cuedBefore = cued.getPushedFrames();
    const auto captureFaultsBefore = faults (captured), cueFaultsBefore = faults (cued);
    const auto xrunsBefore = serverXruns();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // The window is a count of the main device's frames; the wall limit is only a net.
    test::runMessageLoopUntil ([&] { return static_cast<double> (mainFrames.frames.load() - renderedBefore) >= paceWindowFrames; },
                               8000);
    w.rendered = static_cast<double> (mainFrames.frames.load() - renderedBefore);
    w.wallFrames = jackRate * (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    w.pulled = static_cast<double> (captured.getPoppedFrames() - capturedBefore);
    w.pushed = static_cast<double> (cued.getPushedFrames() - cuedBefore);
    w.captureFaults = faults (captured) - captureFaultsBefore;
    w.cueFaults = faults (cued) - cueFaultsBefore;
    w.serverXruns = serverXruns() - xrunsBefore;
    return w;
}
}   // namespace

TEST (DeviceJack, CueAndCaptureRunAtTheMainRateAndKeepPaceWithTheEngine)
{
    TWH_REQUIRE_JACK();
    AudioEngine engine;
    ASSERT_TRUE (openMainDevice (engine));
    ASSERT_TRUE (listJackDevices (engine.cueOutput));
    ASSERT_TRUE (listJackDevices (engine.inputCapture));

    ASSERT_TRUE (engine.cueOutput.openDevice ("system"));
    engine.cueMode = 2;   // no cue source: the cue device gets silence, still at the engine's pace
    engine.inputDeviceName = "system";
    engine.setMicEnabled (true);
    ASSERT_TRUE (engine.inputCaptureActive.load());
    EXPECT_TRUE (engine.micEnabled.load());
    EXPECT_EQ (currentRate (engine.cueOutput.getDeviceManager()), jackRate);
    EXPECT_EQ (currentRate (engine.inputCapture.getDeviceManager()), jackRate);

    // The main device's own frames are the clock: the dummy server may run a little
    // slow on a loaded machine, and the exchange must keep pace with it, not the wall.
    FrameCounter mainFrames;
    engine.deviceManager.addAudioCallback (&mainFrames);
    test::runMessageLoopFor (300);
    auto pace = measurePace (engine, mainFrames);
    // A machine busy enough to stall the server's clients may cost a window; a
    // second one must be clean. An engine at fault fails both.
    if (! pace.faultsExplainedByXruns())
        pace = measurePace (engine, mainFrames);
    engine.deviceManager.removeAudioCallback (&mainFrames);

    SCOPED_TRACE (testing::Message() << "rendered " << pace.rendered << ", pulled " << pace.pulled << ", pushed "
                                     << pace.pushed << ", capture faults " << pace.captureFaults << ", cue faults "
                                     << pace.cueFaults << ", server xruns " << pace.serverXruns);
    EXPECT_GE (pace.rendered, paceWindowFrames);
    // A loaded machine slows the dummy server's clock, never speeds it up.
    EXPECT_LT (pace.rendered, 1.02 * pace.wallFrames + 1024.0);
    // Each render block asked the capture for exactly its frames and gave the cue as many.
    EXPECT_NEAR (pace.pulled, pace.rendered, frameTolerance);
    EXPECT_NEAR (pace.pushed, pace.rendered, frameTolerance);
    EXPECT_TRUE (pace.faultsExplainedByXruns());

    engine.setMicEnabled (false);   // the last input disarmed closes the capture
    EXPECT_FALSE (engine.inputCapture.isRunning());
    EXPECT_EQ (engine.inputCapture.getNumActiveInputChannels(), 0);
}

TEST (DeviceJack, ListingFirstOpensNoChannelsAndOpeningStillAsksForEight)
{
    TWH_REQUIRE_JACK();
    InputCaptureManager capture;
    ASSERT_TRUE (listJackDevices (capture));
    if (auto* listed = capture.getDeviceManager().getCurrentAudioDevice())
    {
        EXPECT_EQ (listed->getActiveInputChannels().countNumberOfSetBits(), 0);
    }
    EXPECT_EQ (capture.getNumActiveInputChannels(), 0);

    capture.prepare (jackRate, 512);
    ASSERT_TRUE (capture.open ("system"));
    auto* device = capture.getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    const auto expected = juce::jmin (8, device->getInputChannelNames().size());
    EXPECT_GT (expected, 0);
    // The server applies the connections at its next cycle and tells the client
    // after that; the device's set of active channels follows on this thread.
    test::runMessageLoopUntil ([&] {
        return device->getActiveInputChannels().countNumberOfSetBits() == expected
               && capture.getNumActiveInputChannels() == expected;
    },
                               3000);
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), expected);
    EXPECT_EQ (capture.getNumActiveInputChannels(), expected);
    EXPECT_EQ (device->getCurrentSampleRate(), jackRate);
}

TEST (DeviceJack, ReopeningARunningCaptureDeviceKeepsExactlyOneCallback)
{
    TWH_REQUIRE_JACK();
    InputCaptureManager capture;
    ASSERT_TRUE (listJackDevices (capture));
    capture.prepare (jackRate, 512);
    ASSERT_TRUE (capture.open ("system"));
    test::runMessageLoopFor (200);
    ASSERT_TRUE (capture.open ("system"));
    EXPECT_TRUE (capture.isRunning());

    // Installed twice, the device would deliver every block twice.
    FrameCounter deviceFrames;
    capture.getDeviceManager().addAudioCallback (&deviceFrames);
    test::runMessageLoopFor (100);
    const auto [ran, delivered] = runFrames (
        jackRate, [&] { return deviceFrames.frames.load(); },
        [&] { return capture.getFifo().getPushedFrames(); });
    capture.getDeviceManager().removeAudioCallback (&deviceFrames);
    EXPECT_GE (ran, jackRate);
    EXPECT_NEAR (delivered, ran, 1024.0);
}

TEST (DeviceJack, UnknownOrEmptyDeviceNamesAreRefusedWithoutACallback)
{
    TWH_REQUIRE_JACK();
    for (const auto* name : { "", "no such device" })
    {
        SCOPED_TRACE (name);
        CueOutputManager cue;
        InputCaptureManager capture;
        ASSERT_TRUE (listJackDevices (cue));
        ASSERT_TRUE (listJackDevices (capture));
        EXPECT_FALSE (cue.openDevice (name));
        EXPECT_FALSE (capture.open (name));
        EXPECT_FALSE (cue.isRunning());
        EXPECT_FALSE (capture.isRunning());
        test::runMessageLoopFor (100);
        EXPECT_EQ (capture.getFifo().getPushedFrames(), 0u);
        EXPECT_EQ (cue.getFifo().getPoppedFrames(), 0u);
    }
}

TEST (DeviceJack, MainRateChangeWhileRunningConvertsAtTheNewRatio)
{
    TWH_REQUIRE_JACK();
    InputCaptureManager capture;
    ASSERT_TRUE (listJackDevices (capture));
    capture.prepare (jackRate, 512);
    ASSERT_TRUE (capture.open ("system"));
    test::runMessageLoopFor (100);

    // The device stays at 48 kHz; the frames it hands over are now at 44.1 kHz.
    capture.prepare (44100.0, 512);
    FrameCounter deviceFrames;
    capture.getDeviceManager().addAudioCallback (&deviceFrames);
    test::runMessageLoopFor (100);
    const auto [ran, delivered] = runFrames (
        jackRate, [&] { return deviceFrames.frames.load(); },
        [&] { return capture.getFifo().getPushedFrames(); });
    capture.getDeviceManager().removeAudioCallback (&deviceFrames);
    EXPECT_GE (ran, jackRate);
    EXPECT_NEAR (delivered, ran * 44100.0 / jackRate, 1024.0);
}

// The engine re-prepares and the devices reopen while both device threads and a
// stand-in for the main device thread keep exchanging audio.
TEST (DeviceJack, PreparingAndReopeningWhileBothSidesRunIsSafe)
{
    TWH_REQUIRE_JACK();
    AudioEngine engine;
    ASSERT_TRUE (listJackDevices (engine.cueOutput));
    ASSERT_TRUE (listJackDevices (engine.inputCapture));
    engine.prepareToPlay (512, jackRate);
    ASSERT_TRUE (engine.cueOutput.openDevice ("system"));
    ASSERT_TRUE (engine.inputCapture.open ("system"));

    std::atomic<bool> running { true };
    std::thread mainSide ([&] {
        juce::AudioBuffer<float> cue (2, 4096);
        std::vector<float> left (4096), right (4096);
        std::minstd_rand random (3);
        while (running.load())
        {
            const auto n = static_cast<int> (random() % 4096) + 1;
            engine.cueOutput.pushCue (cue, n);
            engine.inputCapture.popBlock (n);
            engine.inputCapture.readStereo (left.data(), right.data(), n);
            std::this_thread::sleep_for (std::chrono::microseconds (random() % 5000));
        }
    });

    std::minstd_rand random (4);
    for (int i = 0; i < 40; ++i)
    {
        const auto block = 64 << (random() % 7);   // 64 .. 4096
        engine.prepareToPlay (block, i % 3 == 0 ? 44100.0 : jackRate);
        if (i % 8 == 0)
        {
            EXPECT_TRUE (engine.cueOutput.openDevice ("system"));
            EXPECT_TRUE (engine.inputCapture.open ("system"));
        }
        test::runMessageLoopFor (20);
    }
    running = false;
    mainSide.join();

    EXPECT_TRUE (engine.cueOutput.isRunning());
    EXPECT_TRUE (engine.inputCapture.isRunning());
    EXPECT_GT (engine.inputCapture.getFifo().getPushedFrames(), 0u);
    EXPECT_GT (engine.cueOutput.getFifo().getPoppedFrames(), 0u);
    EXPECT_EQ (engine.inputCapture.getFifo().getCapacity(), InputCaptureManager::fifoCapacityFrames);
    EXPECT_EQ (engine.cueOutput.getFifo().getCapacity(), CueOutputManager::fifoCapacityFrames);
}
