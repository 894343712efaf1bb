#include "app/AudioDeviceSettings.h"
#include "platform/Notices.h"
#include "app/SettingsFile.h"
#include "engine/TestEngine.h"

#include "support/MessageLoop.h"
#include "support/Services.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace
{
// The block size of ./test.sh's dummy server. A JACK client cannot change it: the
// server decides, whatever the settings ask for.
constexpr int serverBlockSize = 512;

void writeSettings (const juce::String& attributes)
{
    SettingsFile::location().getParentDirectory().createDirectory();
    SettingsFile::location().replaceWithText ("<TarnWickHubSettings " + attributes + "/>");
}

juce::AudioIODevice* startedDevice (AudioEngine& engine)
{
    AudioDeviceSettings::startEngine (engine);
    return engine.deviceManager.getCurrentAudioDevice();
}
}   // namespace

// Runs on the JACK dummy server of ./test.sh (48 kHz, 512 frames).
class AudioStartup : public testing::Test
{
protected:
    void SetUp() override { TWH_REQUIRE_JACK(); }

    std::unique_ptr<test::TestEngine> engine = std::make_unique<test::TestEngine>();
};

TEST_F (AudioStartup, StoredJackDeviceOpensAtItsRateAndBlockAndRenders)
{
    // 256 is asked for; the server's own block size is what a JACK client gets.
    writeSettings ("audioOutputDevice=\"system\" audioSampleRate=\"48000.0\" audioBufferSize=\"256\" audioDeviceType=\"JACK\"");
    engine->deck1.leftPeak = engine->deck1.rightPeak = 0.25f;   // a constant the meters can see

    auto* device = startedDevice (*engine);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    EXPECT_EQ (device->getName(), "system");
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), serverBlockSize);
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 0);
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 2);
    EXPECT_EQ (engine->getPreparedBlockSize(), serverBlockSize);
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return engine->outputLevelL.load() > 0.1f; }, 5000));
    // On the JACK graph every client of the program carries its name (numbered
    // from the second on), which a patchbay shows.
    auto ports = test::jackPorts();
    ports.strings.removeIf ([] (const juce::String& port) { return port.startsWith ("system:"); });
    EXPECT_FALSE (ports.isEmpty());
    for (const auto& port : ports)
        EXPECT_TRUE (test::isProgramOutputPort (port)) << port;
}

TEST_F (AudioStartup, UnusableRateOrBlockSizeLeavesTheDeviceDefaults)
{
    for (const char* attributes : { "audioSampleRate=\"0\" audioBufferSize=\"-1\"",
                                    "audioSampleRate=\"nan\" audioBufferSize=\"abc\"",
                                    "audioSampleRate=\"-44100\" audioBufferSize=\"1e999\"",
                                    "audioSampleRate=\"inf\" audioBufferSize=\"0\"" })
    {
        SCOPED_TRACE (attributes);
        engine.reset();
        engine = std::make_unique<test::TestEngine>();
        writeSettings (attributes);
        auto* device = startedDevice (*engine);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getName(), "system");
        EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
        EXPECT_EQ (device->getCurrentBufferSizeSamples(), serverBlockSize);
    }
}

// Nothing opened means nothing will sound: the performer is told so in the
// window, not only the device settings' empty boxes.
TEST_F (AudioStartup, UnknownDeviceOpensNothingStaysClosedAndSavesNothing)
{
    writeSettings ("audioOutputDevice=\"Card That Left\" audioSampleRate=\"44100.0\" audioDeviceType=\"JACK\"");
    const auto before = SettingsFile::location().loadFileAsString();
    Notices notices;
    const ProgramNotices program (notices);

    EXPECT_EQ (startedDevice (*engine), nullptr);
    const auto told = notices.current();
    ASSERT_EQ (told.size(), 1u);
    EXPECT_EQ (told[0].title, "No audio device");
    EXPECT_TRUE (told[0].detail.startsWith ("No audio output could be opened, so nothing will sound.")) << told[0].detail;
    EXPECT_TRUE (told[0].detail.contains ("Audio Device Settings...")) << told[0].detail;
    // The failed start must not wake the device watch, which would open the default instead.
    test::runMessageLoopFor (500);
    EXPECT_EQ (engine->deviceManager.getCurrentAudioDevice(), nullptr);

    EXPECT_TRUE (AudioDeviceSettings::save (*engine));
    EXPECT_EQ (SettingsFile::location().loadFileAsString(), before);
}

TEST_F (AudioStartup, UnknownStoredTypeFallsBackToTheRunningJackServer)
{
    for (const char* attributes : { "", "audioDeviceType=\"CoreAudio\"", "audioDeviceType=\"\"" })
    {
        SCOPED_TRACE (attributes);
        engine.reset();
        engine = std::make_unique<test::TestEngine>();
        writeSettings (attributes);
        auto* device = startedDevice (*engine);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getTypeName(), "JACK");
        EXPECT_EQ (device->getName(), "system");
    }
}

TEST_F (AudioStartup, SavedKeysFollowTheOthersAndReadBackAsTheSameDevice)
{
    writeSettings ("uiTheme=\"Carbon\" compactBg=\"-15329770\"");
    ASSERT_NE (startedDevice (*engine), nullptr);
    AudioDeviceSettings::save (*engine);

    const auto text = SettingsFile::location().loadFileAsString();
    const auto at = [&] (const char* key) { return text.indexOf (juce::String (key) + "="); };
    EXPECT_LT (at ("uiTheme"), at ("compactBg"));
    EXPECT_LT (at ("compactBg"), at ("audioOutputDevice"));
    EXPECT_LT (at ("audioOutputDevice"), at ("audioSampleRate"));
    EXPECT_LT (at ("audioSampleRate"), at ("audioBufferSize"));
    EXPECT_LT (at ("audioBufferSize"), at ("audioDeviceType"));
    EXPECT_TRUE (text.contains ("audioOutputDevice=\"system\""));
    EXPECT_TRUE (text.contains ("audioSampleRate=\"48000.0\""));
    EXPECT_TRUE (text.contains ("audioBufferSize=\"512\""));
    EXPECT_TRUE (text.contains ("audioDeviceType=\"JACK\""));

    // What was saved opens the same device at the next start.
    engine.reset();
    engine = std::make_unique<test::TestEngine>();
    auto* device = startedDevice (*engine);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), "system");
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), serverBlockSize);
}

// The device keys are written when the window closes; when the settings file
// cannot take them, the save says so (the window is going: standard error and
// the core's notices hear it) instead of passing for done.
TEST_F (AudioStartup, AKeysSaveThatCannotBeWrittenIsNotPassedOffAsDone)
{
    writeSettings ("uiTheme=\"Carbon\"");
    ASSERT_NE (startedDevice (*engine), nullptr);
    ASSERT_EQ (::chmod (SettingsFile::location().getFullPathName().toRawUTF8(), 0444), 0);
    Notices notices;
    const ProgramNotices program (notices);
    EXPECT_FALSE (AudioDeviceSettings::save (*engine));
    EXPECT_EQ (SettingsFile::location().loadFileAsString(), "<TarnWickHubSettings uiTheme=\"Carbon\"/>");
    ASSERT_EQ (notices.current().size(), 1u);
    EXPECT_EQ (notices.current()[0].title, "Settings not saved");
}
