// The appearance choices kept for the next start, without a window: each is in
// effect at once, is there again after a restart, and leaves every other key of
// the settings file as it was.
#include "ui/main/AppearanceChoices.h"

#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/StartAppearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace
{
// What a performer sees of the choices: the theme, the rings, the waveform colours.
struct Look
{
    int theme;
    bool amber, mono;
    juce::uint32 monoColour, background;

    bool operator== (const Look& other) const
    {
        return theme == other.theme && amber == other.amber && mono == other.mono && monoColour == other.monoColour
               && background == other.background;
    }
};

void PrintTo (const Look& look, std::ostream* out)
{
    *out << "theme " << look.theme << (look.amber ? " amber" : " green") << (look.mono ? " mono " : " spectrum ")
         << std::hex << look.monoColour << " bg " << look.background;
}

Look lookNow()
{
    return { Palette::currentTheme(), knobRingAmber, waveformMono, waveformMonoColour, Palette::getColour (Palette::bg) };
}

class AppearanceChoicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Palette::restoreInitialState();
        SettingsFile::location().getParentDirectory().createDirectory();
        ASSERT_TRUE (SettingsFile::location().replaceWithText ("<TarnWickHubSettings other=\"kept\"/>"));
    }
    void TearDown() override { Palette::restoreInitialState(); }

    // The process ends and starts again from the file.
    static void restart()
    {
        Palette::restoreInitialState();
        applyStartAppearance (SettingsFile::read().get());
    }
};
}   // namespace

TEST_F (AppearanceChoicesTest, EachChoiceComesBackAtTheNextStartAndKeepsOtherKeys)
{
    struct Case
    {
        const char* choice;
        std::function<void()> choose;
        Look look;
    };
    const Case cases[] = {
        { "Carbon", [] { AppearanceChoices::chooseNamedTheme (2); }, { 2, false, false, 0xffe08040, 0xff0c0d0f } },
        { "amber rings", [] { AppearanceChoices::chooseKnobRings (true); }, { 2, true, false, 0xffe08040, 0xff0c0d0f } },
        { "single Magenta", [] { AppearanceChoices::chooseWaveformColour (5); }, { 2, true, true, 0xffd050c0, 0xff0c0d0f } },
        // Spectrum keeps the single colour for the next time.
        { "Spectrum", [] { AppearanceChoices::chooseWaveformColour (0); }, { 2, true, false, 0xffd050c0, 0xff0c0d0f } },
        { "green rings", [] { AppearanceChoices::chooseKnobRings (false); }, { 2, false, false, 0xffd050c0, 0xff0c0d0f } },
        { "Custom, edited",
          [] {
              Palette::parseCustom ("bg:ff202020;");
              applyTheme (customTheme);
              AppearanceChoices::storeCustomTheme();
          },
          { customTheme, false, false, 0xffd050c0, 0xff202020 } },
        { "Studio Blue", [] { AppearanceChoices::chooseNamedTheme (1); }, { 1, false, false, 0xffd050c0, 0xff0a0f1a } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        c.choose();
        EXPECT_EQ (lookNow(), c.look);
        restart();
        EXPECT_EQ (lookNow(), c.look);
        EXPECT_EQ (SettingsFile::read()->getStringAttribute ("other"), "kept");
    }
}

// Numbers no menu offers, and the Custom theme stored while another is in use,
// change nothing and write nothing.
TEST_F (AppearanceChoicesTest, ChoicesNoMenuOffersWriteNothing)
{
    const auto before = SettingsFile::location().loadFileAsString();
    applyTheme (3);
    const auto look = lookNow();
    for (const int theme : { -1, 4, 5, customTheme })
        AppearanceChoices::chooseNamedTheme (theme);
    for (const int item : { -1, 7, 100 })
        AppearanceChoices::chooseWaveformColour (item);
    AppearanceChoices::storeCustomTheme();
    EXPECT_EQ (lookNow(), look);
    EXPECT_EQ (SettingsFile::location().loadFileAsString(), before);
}
