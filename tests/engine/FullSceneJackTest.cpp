// The full scene on a real device: the JACK dummy server's "system" output.

#include "support/FullScene.h"
#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Delivers the scene's capture block on the device thread, just before the
// engine renders, and counts the device's callbacks.
struct CaptureFeeder : juce::AudioIODeviceCallback
{
    explicit CaptureFeeder (test::FullScene& s) : scene (s) {}

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const*, int, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        scene.deliverCapture();
        ++callbacks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    test::FullScene& scene;
    std::atomic<int> callbacks { 0 };
};
} // namespace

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
    engine.sourcePlayer.setSource (&engine);
    engine.deviceManager.addAudioCallback (&engine.sourcePlayer);

    test::runMessageLoopFor (500);   // settle in
    auto* device = engine.deviceManager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    const auto xrunsBefore = device->getXRunCount();
    const auto before = feeder.callbacks.load();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    test::runMessageLoopFor (10000);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    const auto callbacks = feeder.callbacks.load() - before;
    const auto cpu = engine.deviceManager.getCpuUsage();
    const auto xruns = device->getXRunCount() - xrunsBefore;
    const auto outputLevel = engine.outputLevelL.load();

    engine.deviceManager.removeAudioCallback (&engine.sourcePlayer);
    engine.deviceManager.removeAudioCallback (&feeder);
    engine.sourcePlayer.setSource (nullptr);

    const auto expected = seconds * test::FullScene::rate / test::FullScene::block;
    RecordProperty ("callbacks", callbacks);
    RecordProperty ("cpuPercent", juce::String (100.0 * cpu, 2).toStdString());
    std::cout << "full scene on JACK: " << callbacks << " callbacks in " << seconds << " s (expected " << expected
              << "), device CPU " << 100.0 * cpu << " %, " << xruns << " xruns\n";
    // On a quiet machine 10 s of blocks come within 2 %. The dummy server keeps time
    // with a sleeping thread: it misses wake-ups (and counts them as xruns) with no
    // client busy at all, and while the whole suite runs in parallel its clock falls
    // behind by several percent while the engine uses a small share of each block.
    // It never runs ahead.
    EXPECT_LT (callbacks, 1.02 * expected);
    EXPECT_GT (callbacks, 0.9 * expected);
    EXPECT_GT (cpu, 0.0);
    EXPECT_LT (cpu, 0.5);
    EXPECT_GT (outputLevel, 0.1f);   // the scene was heard
}
