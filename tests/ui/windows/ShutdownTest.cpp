/*
 * Starts and closes the main window against a real settings file, then compares the file with what
 * was there before. The first two tests write or delete the file, build a HubCore and a window on
 * it, destroy the window while the core still lives, and read the file back. The last does the
 * same with a compact player instead of a window. The settings file, the default look and feel,
 * the palette and the compact background colour outlive a single test, so each test sets up the
 * file itself and resets the static state it changed.
 */
#include "app/HubCore.h"
#include "app/StationsFile.h"
#include "ui/windows/MainWindow.h"
#include "app/SettingsFile.h"
#include "ui/windows/WelcomeScreen.h"
#include "ui/look/Palette.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/MainComponent.h"

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

namespace
{
void writeSettingsText (const juce::String& text)
{
    // The first test deletes this directory, and writing a file does not create missing parents.
    SettingsFile::location().getParentDirectory().createDirectory();
    SettingsFile::location().replaceWithText (text);
}

// Checks the type, not the instance: any RudovEzezareLookAndFeel installed as default counts.
bool ourLookIsTheDefault()
{
    return dynamic_cast<RudovEzezareLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
}   // namespace

TEST (Shutdown, ClosingOnTheWelcomeScreenOpensNoDeviceAndWritesNothing)
{
    TWH_REQUIRE_DISPLAY();
    TWH_REQUIRE_JACK();
    for (const bool withFile : { false, true })
    {
        SCOPED_TRACE (withFile ? "with a settings file" : "without one");
        // Removes whatever an earlier test or pass left, so the pass without a file can later
        // demand that not even the directory exists.
        SettingsFile::location().getParentDirectory().deleteRecursively();
        const juce::String text = "<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\"/>\n";
        if (withFile)
            writeSettingsText (text);
        const auto before = SettingsFile::location().loadFileAsString();

        HubCore core (loadStations());
        auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
        EXPECT_TRUE (ourLookIsTheDefault());
        // Gives an asynchronous device start 300 ms to show itself before the check for no device.
        test::runMessageLoopFor (300);
        EXPECT_EQ (window->getMainComponent()->engine.deviceManager.getCurrentAudioDevice(), nullptr);
        window.reset();

        EXPECT_FALSE (ourLookIsTheDefault());
        if (withFile)
            EXPECT_EQ (SettingsFile::location().loadFileAsString(), before);
        else
            EXPECT_FALSE (SettingsFile::location().getParentDirectory().exists());
        Palette::restoreInitialState();
    }
}

TEST (Shutdown, ClosingAfterTheStartStoresTheAudioKeysAfterTheOthers)
{
    TWH_REQUIRE_DISPLAY();
    TWH_REQUIRE_JACK();
    writeSettingsText ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-15329770\"/>");

    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    EXPECT_EQ (Palette::currentTheme(), 2);   // the start theme came from the file
    // False picks full control, true the compact player.
    window->getWelcomeScreen()->onChoice (false);
    auto& devices = window->getMainComponent()->engine.deviceManager;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return devices.getCurrentAudioDevice() != nullptr; }, 5000));
    // Copied now because `devices` refers into the window, which is destroyed next.
    const auto rate = devices.getCurrentAudioDevice()->getCurrentSampleRate();
    window.reset();

    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    // The two attributes from the file plus four audio ones; the loop below also requires the old
    // ones to keep their place in front.
    ASSERT_EQ (root->getNumAttributes(), 6);
    const char* expectedOrder[] = { "uiTheme", "compactBg", "audioOutputDevice", "audioSampleRate",
                                    "audioBufferSize", "audioDeviceType" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (root->getAttributeName (i), expectedOrder[i]);
    EXPECT_EQ (root->getStringAttribute ("uiTheme"), "Carbon");
    EXPECT_EQ (root->getStringAttribute ("compactBg"), "-15329770");
    EXPECT_EQ (root->getStringAttribute ("audioOutputDevice"), "system");
    EXPECT_EQ (SettingsFile::readDecimal (root.get(), "audioSampleRate", 0.0), rate);
    EXPECT_FALSE (ourLookIsTheDefault());
    Palette::restoreInitialState();
}

TEST (Shutdown, CompactPlayerTakesItsBackgroundFromTheFileAndKeepsOtherKeysWhenChanged)
{
    writeSettingsText ("<TarnWickHubSettings uiTheme=\"Carbon\" compactBg=\"-16119286\"/>");   // 0xff0a0a0a
    // Starts from the default so that the colour checked below can only have come from the file.
    CompactPlayerComponent::compactBackgroundColour = CompactPlayerComponent::defaultBackground;
    HubCore core;
    const CompactPlayerComponent::Controls controls { core.equaliser, core.master, core.pads, core.crossover,
                                                      core.siren, core.gestures, core.deck1Controls, core.deck1Transport };
    auto& engine = core.engine;
    {
        CompactPlayerComponent player (engine, controls);
        EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, 0xff0a0a0au);
        CompactPlayerComponent::compactBackgroundColour = 0xfff4ecda;
        player.background.save();
    }
    const auto root = SettingsFile::read();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getAttributeName (0), "uiTheme");
    // Colours are stored as signed decimal ARGB: 0xfff4ecda becomes -725798.
    EXPECT_EQ (root->getStringAttribute ("compactBg"), juce::String (static_cast<int> (0xfff4ecdau)));

    writeSettingsText ("<Foreign compactBg=\"1\"/>");   // a foreign file changes nothing
    // The root tag does not match, so the static keeps the colour set through the first player
    // rather than taking 1.
    CompactPlayerComponent other (engine, controls, nullptr);
    EXPECT_EQ (CompactPlayerComponent::compactBackgroundColour, 0xfff4ecdau);
    CompactPlayerComponent::compactBackgroundColour = CompactPlayerComponent::defaultBackground;
}
