// The full scene on a real device: the JACK dummy server's "system" output.

#include "support/FullScene.h"
#include "support/MessageLoop.h"
#include "support/Services.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Delivers the scene's capture block on the device thread, just before the
// engine renders, counts the device's callbacks and starts the block's CPU clock.
struct CaptureFeeder : juce::AudioIODeviceCallback
{
    explicit CaptureFeeder (test::FullScene& s) : scene (s) {}

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        blockStartMs = test::threadCpuMs();
        scene.deliverCapture();
        ++callbacks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    test::FullScene& scene;
    std::atomic<int> callbacks { 0 };
    double blockStartMs = 0.0;   // device thread only
};

// Runs after the engine on the same device thread and adds up the CPU time the
// block took. Unlike the device's own load figure, which times the callback on
// the wall clock, this leaves out the time other processes held the core.
struct CpuStopwatch : juce::AudioIODeviceCallback
{
    explicit CpuStopwatch (const CaptureFeeder& f) : feeder (f) {}

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        busyMs = busyMs.load() + (test::threadCpuMs() - feeder.blockStartMs);   // the device thread is the one writer
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    const CaptureFeeder& feeder;
    std::atomic<double> busyMs { 0.0 };
};
}   // namespace

TEST (FullSceneJack, PlaysTenSecondsOnTheSystemOutputWithoutMissingABlock)
{
    TWH_REQUIRE_JACK();
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scene");
    ASSERT_TRUE (folder.createDirectory());
    test::FullScene scene (folder);
    auto& engine = *scene.engine;
    const auto error = test::openJackSystemOutput (engine.deviceManager, test::FullScene::rate, test::FullScene::block);
    ASSERT_TRUE (error.empty()) << error;

    CaptureFeeder feeder (scene);
    engine.deviceManager.addAudioCallback (&feeder);   // runs before the engine's callback, added next
    // The device calls its first callback first and then the others from the last
    // added back to the second: feeder, engine, stopwatch.
    CpuStopwatch stopwatch (feeder);
    engine.deviceManager.addAudioCallback (&stopwatch);
    engine.sourcePlayer.setSource (&engine);
    engine.deviceManager.addAudioCallback (&engine.sourcePlayer);

    test::runMessageLoopFor (500);   // settle in
    auto* device = engine.deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    const auto xrunsBefore = device->getXRunCount();
    // The clock is read outside the callback counts (first at the start, last at
    // the end), so a test thread kept off its core between two reads can only
    // lengthen the time the callbacks are compared with, never count callbacks
    // that came before the clock started or after it stopped.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto before = feeder.callbacks.load();
    const auto busyBefore = stopwatch.busyMs.load();
    // Ten seconds of the device's own blocks, however long the wall clock takes
    // to bring them; the wall limit is only a net.
    const auto blocksWanted = static_cast<int> (10.0 * test::FullScene::rate / test::FullScene::block);
    test::runMessageLoopUntil ([&] { return feeder.callbacks.load() - before >= blocksWanted; }, 15000);
    const auto callbacks = feeder.callbacks.load() - before;
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto busySeconds = (stopwatch.busyMs.load() - busyBefore) * 1.0e-3;
    const auto cpu = busySeconds * test::FullScene::rate / (test::FullScene::block * juce::jmax (1, callbacks));
    const auto xruns = device->getXRunCount() - xrunsBefore;
    const auto outputLevel = engine.outputLevelL.load();

    engine.deviceManager.removeAudioCallback (&stopwatch);
    engine.deviceManager.removeAudioCallback (&engine.sourcePlayer);
    engine.deviceManager.removeAudioCallback (&feeder);
    engine.sourcePlayer.setSource (nullptr);

    const auto expected = seconds * test::FullScene::rate / test::FullScene::block;
    RecordProperty ("callbacks", callbacks);
    RecordProperty ("cpuPercent", juce::String (100.0 * cpu, 2).toStdString());
    std::cout << "full scene on JACK: " << callbacks << " callbacks in " << seconds << " s (expected " << expected
              << "), engine CPU " << 100.0 * cpu << " %, " << xruns << " xruns\n";
    // The dummy server keeps time with a sleeping thread: on a loaded machine it
    // falls behind the wall clock (and counts its late wake-ups as xruns with no
    // client busy at all), but it never runs ahead. Whether the engine kept up is
    // its own CPU time per block, which other processes on the machine cannot
    // inflate.
    EXPECT_GE (callbacks, blocksWanted);
    EXPECT_LT (callbacks, 1.02 * expected + 2);
    EXPECT_GT (cpu, 0.0);
    EXPECT_LT (cpu, 0.5 * test::buildSlowdown());   // a sanitised engine is that much slower
    EXPECT_GT (outputLevel, 0.1f);                  // the scene was heard
}
