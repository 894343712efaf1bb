// JACK: these tests open JACK clients (on a dummy server of their own, at 256
// frames), so they belong with the suite's other JACK tests when those take turns.

#include "ui/windows/AudioSettingsWindow.h"

#include "engine/AudioEngine.h"
#include "support/MessageLoop.h"
#include "support/PrivateJackServer.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "support/TimeAllowance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::string missingJackd()
{
    if (! juce::File ("/usr/bin/jackd").existsAsFile())
        return "jackd is not installed";
    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    return jack == nullptr ? "this build has no JACK back end" : "";
}

// Opens the server's "system" output at 256 frames once the server answers
// (it may take a while to start on a busy machine). Empty when open.
std::string openWhenReady (juce::AudioDeviceManager& devices)
{
    std::string error;
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (test::safetyNetMs (10000));
    do
        error = test::openJackSystemOutput (devices, 48000.0, 256);
    while (! error.empty() && juce::Time::getMillisecondCounter() < deadline);
    return error;
}

bool listsItem (const juce::ComboBox& box, const juce::String& text)
{
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == text)
            return true;
    return false;
}
}   // namespace

TEST (AudioSettingsJack, ShowsTheServersDeviceAndEmptiesWhenTheServerStops)
{
    TWH_REQUIRE_DISPLAY();
    TWH_REQUIRE_SERVICE (missingJackd());
    test::PrivateJackServer server (256);
    TWH_START_PRIVATE_JACK (server);
    {
        AudioEngine engine;
        ASSERT_EQ (openWhenReady (engine.deviceManager), "");

        const test::DisplayTurn turn;   // the window takes the keyboard focus when it shows
        AudioSettingsWindow window (engine.deviceManager);
        auto& page = window.getPage();
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return page.isShowing(); }, 3000));
        EXPECT_TRUE (listsItem (page.outputDeviceBox, "system"));
        EXPECT_EQ (page.outputDeviceBox.getText(), "system");
        EXPECT_EQ (page.sampleRateBox.getText(), "48000 Hz");
        EXPECT_TRUE (listsItem (page.bufferSizeBox, "256 samples  (5.3 ms)"));
        EXPECT_EQ (page.bufferSizeBox.getText(), "256 samples  (5.3 ms)");
        EXPECT_GT (page.outputChannelsBox.getNumItems(), 0);

        // The server goes while the window is open: the device stops by itself
        // and nobody announces it; the page empties its device's lists.
        server.stop();
        EXPECT_TRUE (test::runMessageLoopUntil ([&] { return page.sampleRateBox.getNumItems() == 0; }, 20000));
        EXPECT_EQ (page.bufferSizeBox.getNumItems(), 0);
        EXPECT_EQ (page.outputChannelsBox.getNumItems(), 0);
        page.refresh();
        window.closeButtonPressed();
        window.show();
        EXPECT_EQ (page.sampleRateBox.getNumItems(), 0);
    }
}
