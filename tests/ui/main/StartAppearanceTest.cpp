/*
 * Writes settings text to the real settings location, reads it back and applies it as a program
 * start would, then checks the theme, the palette and the display settings. These are process-wide
 * state, so the fixture restores the palette around each test, and the table tests restore it
 * again before each row.
 */
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/StartAppearance.h"

#include <gtest/gtest.h>

namespace
{
class StartAppearanceTest : public testing::Test
{
protected:
    // Restored on both sides, so a test neither inherits a palette nor leaves one behind.
    void SetUp() override { Palette::restoreInitialState(); }
    void TearDown() override { Palette::restoreInitialState(); }

    static void startWith (const std::string& settingsText)
    {
        SettingsFile::location().getParentDirectory().createDirectory();
        // JUCE deletes the file when given zero bytes, so an empty text stands for a missing
        // settings file.
        SettingsFile::location().replaceWithData (settingsText.data(), settingsText.size());
        // The object returned by read() lives until this statement ends, so the raw pointer is
        // valid throughout the call.
        applyStartAppearance (SettingsFile::read().get());
    }
};
}   // namespace

TEST_F (StartAppearanceTest, ThemeComesFromTheExactName)
{
    struct Case
    {
        const char* attributes;
        int theme;
        juce::uint32 bg;
    };
    // Names match by exact case, and anything unknown, empty or absent falls back to theme 0.
    const Case cases[] = {
        { "uiTheme=\"StudioBlue\"", 1, 0xff0a0f1a },
        { "uiTheme=\"Carbon\"", 2, 0xff0c0d0f },
        { "uiTheme=\"SunsetDub\"", 3, 0xff120a14 },
        { "uiTheme=\"studioblue\"", 0, 0xff0d0d0d },
        { "uiTheme=\"Walnut\"", 0, 0xff0d0d0d },   // themes 4 and 5 are never stored
        { "uiTheme=\"\"", 0, 0xff0d0d0d },
        { "", 0, 0xff0d0d0d },
        // Without a stored palette Custom is the palette the process started with.
        { "uiTheme=\"Custom\"", 6, 0xff111111 },
        { "uiTheme=\"Custom\" customPalette=\"bg:ff202020;panel:ff303030;NOPE:1;\"", 6, 0xff202020 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        Palette::restoreInitialState();
        startWith (std::string ("<TarnWickHubSettings ") + c.attributes + "/>");
        EXPECT_EQ (Palette::currentTheme(), c.theme);
        EXPECT_EQ (Palette::getColour (Palette::bg), c.bg);
    }
    // These two checks rest on the last row, whose palette is still in force after the loop: it
    // names panel but not text.
    EXPECT_EQ (Palette::getColour (Palette::panel), 0xff303030u);
    EXPECT_EQ (Palette::getColour (Palette::text), 0xffe8dcc8u);   // missing names keep the present colour
}

TEST_F (StartAppearanceTest, DisplaySettingsComeFromTheirIntegers)
{
    struct Case
    {
        const char* attributes;
        bool amber, mono;
        juce::uint32 colour;
    };
    // The colour is stored as a signed 32-bit integer: -16776961 is 0xff0000ff, opaque blue. Any
    // nonzero integer switches a flag on, as -5 does, while unreadable text gives the same result
    // as a missing attribute.
    const Case cases[] = {
        { "", false, false, 0xffe08040 },
        { "knobRingAmber=\"1\" waveformMono=\"1\" waveformMonoColour=\"-16776961\"", true, true, 0xff0000ff },
        { "knobRingAmber=\"-5\" waveformMono=\"0\" waveformMonoColour=\"abc\"", true, false, 0xffe08040 },
        { "knobRingAmber=\"abc\" waveformMono=\"1e999\" waveformMonoColour=\"nan\"", false, false, 0xffe08040 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        Palette::restoreInitialState();
        startWith (std::string ("<TarnWickHubSettings uiTheme=\"Carbon\" ") + c.attributes + "/>");
        EXPECT_EQ (knobRingAmber, c.amber);
        EXPECT_EQ (waveformMono, c.mono);
        EXPECT_EQ (waveformMonoColour, c.colour);
    }
}

TEST_F (StartAppearanceTest, UnusableFileGivesTheBlackThemeAndLeavesDisplaySettings)
{
    // The last text is well-formed XML with the wrong root. Its Carbon would give theme 2, so the
    // expected 0 shows that its attributes are not used.
    for (const char* text : { "", "not xml", "<Other uiTheme=\"Carbon\" knobRingAmber=\"1\"/>" })
    {
        SCOPED_TRACE (text);
        // Starts from values that differ from the defaults, so a theme that is reset and display
        // settings that are left alone can both be told apart from nothing having happened.
        applyTheme (3);
        knobRingAmber = true;
        waveformMonoColour = 0xff00ff00;
        startWith (text);
        EXPECT_EQ (Palette::currentTheme(), 0);
        EXPECT_EQ (Palette::getColour (Palette::bg), 0xff0d0d0du);
        EXPECT_TRUE (knobRingAmber);
        EXPECT_EQ (waveformMonoColour, 0xff00ff00u);
    }
}
