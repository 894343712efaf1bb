/*
 * Turns the saved settings into the look the program opens with: StartLook installs the look,
 * reads the settings and hands their root to applyStartAppearance. With no root only theme 0 is
 * applied, and the shared display variables keep the values they had.
 */
#include "ui/main/StartAppearance.h"

#include "app/SettingsFile.h"
#include "ui/look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr juce::uint32 defaultWaveformColour = 0xffe08040;

int themeFromName (const juce::String& name)
{
    if (name == "StudioBlue")
        return 1;
    if (name == "Carbon")
        return 2;
    if (name == "SunsetDub")
        return 3;
    if (name == "Custom")
        return customTheme;
    return 0;   // "Black", and every name we never write
}
}   // namespace

void applyStartAppearance (const juce::XmlElement* settings)
{
    if (settings == nullptr)
    {
        applyTheme (0);
        return;
    }

    const auto theme = themeFromName (SettingsFile::readText (settings, "uiTheme"));
    // The custom colours are parsed before applyTheme runs, so they are in place when the theme is
    // applied.
    if (theme == customTheme)
        Palette::parseCustom (SettingsFile::readText (settings, "customPalette"));
    applyTheme (theme);

    knobRingAmber = SettingsFile::readInt (settings, "knobRingAmber", 0) != 0;
    waveformMono = SettingsFile::readInt (settings, "waveformMono", 0) != 0;
    // The colour travels as a signed int with the same 32 bits: the default 0xffe08040 is passed
    // as -2064320 and the outer cast turns it back.
    waveformMonoColour = static_cast<juce::uint32> (
        SettingsFile::readInt (settings, "waveformMonoColour", static_cast<int> (defaultWaveformColour)));
}

StartLook::StartLook (juce::LookAndFeel& look)
{
    // Every panel built from here on is drawn by our look in the start theme.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    applyStartAppearance (SettingsFile::read().get());
}
