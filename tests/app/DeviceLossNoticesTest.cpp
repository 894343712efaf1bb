// What the performer is told when the main device goes away by itself and comes
// back, on the core without a window: a fake device that stops as a JACK device
// does when its server goes, and a choice of it again as the audio settings make.
#include "app/HubCore.h"

#include "engine/DeviceTestSupport.h"
#include "engine/PlayerRig.h"
#include "engine/RadioRig.h"
#include "support/MessageLoop.h"
#include "support/SteeredStation.h"

#include <gtest/gtest.h>

namespace
{
struct LossCore
{
    LossCore()
    {
        core.engine.radio.setDecoderFactory (station.factory());
        core.engine.radio.decoderReady = true;
        EXPECT_TRUE (test::runFakeMainDevice (core.engine.deviceManager, test::defaultRate));
        test::runPostedMessages();
    }
    ~LossCore() { core.radio.stop(); }

    // The notices shown with this title, as the window shows them.
    std::vector<Notices::Notice> shown (const char* title) const
    {
        std::vector<Notices::Notice> found;
        for (const auto& notice : core.notices.current())
            if (notice.title == title)
                found.push_back (notice);
        return found;
    }

    test::SteeredStation station;   // outlives the streamer that reads it
    HubCore core { test::testStations() };
};
}   // namespace

TEST (DeviceLossNotices, TheLossNamesWhatWasPlayingAndTheReturnReplacesIt)
{
    LossCore rig;
    auto& core = rig.core;
    const auto track = test::writeWavFile ("notice-track.wav", test::toneFile (220.0, 90.0));
    ASSERT_TRUE (core.engine.deck2Player.loadFile (track));
    core.engine.deck2Player.seek (72.34);
    core.engine.deck2Player.play();
    core.radio.startStation (0);   // deck 1 plays the radio
    ASSERT_TRUE (core.radio.on);

    dynamic_cast<test::FakeAudioDevice*> (core.engine.deviceManager.getCurrentAudioDevice())->goAway();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.shown (DeviceLossNotices::lostTitle).size() == 1; }));
    const auto lost = rig.shown (DeviceLossNotices::lostTitle).front().detail;
    EXPECT_TRUE (lost.startsWith ("fake \"fake\" went away: nothing sounds.")) << lost;
    EXPECT_TRUE (lost.contains ("Deck 2 (at 1:12.3) was playing and waits there, paused.")) << lost;
    EXPECT_TRUE (lost.contains ("The radio on deck 1 stopped.")) << lost;
    EXPECT_TRUE (lost.contains ("\"Audio Device Settings...\"")) << lost;
    EXPECT_FALSE (core.radio.on);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return ! core.engine.deck2Player.isPlaying(); }));

    // Chosen again in the audio settings.
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = "fake";
    ASSERT_EQ (core.engine.deviceManager.setAudioDeviceSetup (setup, true), "");
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.shown (DeviceLossNotices::backTitle).size() == 1; }));
    EXPECT_TRUE (rig.shown (DeviceLossNotices::lostTitle).empty());
    EXPECT_EQ (rig.shown (DeviceLossNotices::backTitle).front().detail,
               "fake \"fake\" is open again. Deck 2 (at 1:12.3) waits, paused: press PLAY to go on. "
               "Start the radio again from RADIO.");
    EXPECT_FALSE (core.engine.deck2Player.isPlaying());
    EXPECT_FALSE (core.radio.on);

    // Lost again: the return told before no longer holds.
    dynamic_cast<test::FakeAudioDevice*> (core.engine.deviceManager.getCurrentAudioDevice())->goAway();
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.shown (DeviceLossNotices::lostTitle).size() == 1; }));
    EXPECT_TRUE (rig.shown (DeviceLossNotices::backTitle).empty());
}
