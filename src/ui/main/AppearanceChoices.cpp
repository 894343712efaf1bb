/*
 * Applies an appearance choice to the running program first, then stores it through
 * SettingsFile::writeKeepingOthers. Numbers outside a menu's range are dropped before anything
 * changes, so neither the screen nor the file sees them.
 */
#include "ui/main/AppearanceChoices.h"

#include "app/SettingsFile.h"
#include "ui/look/Palette.h"

namespace AppearanceChoices
{
// The position is the theme number passed to applyTheme, so a new order here would store the wrong
// name.
const char* const namedThemes[numNamedThemes] = { "Black", "StudioBlue", "Carbon", "SunsetDub" };

void chooseNamedTheme (int theme)
{
    if (! juce::isPositiveAndBelow (theme, numNamedThemes))
        return;
    applyTheme (theme);
    SettingsFile::writeKeepingOthers ([name = namedThemes[theme]] (juce::XmlElement& root) { root.setAttribute ("uiTheme", name); });
}

void chooseKnobRings (bool amber)
{
    knobRingAmber = amber;
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) { root.setAttribute ("knobRingAmber", knobRingAmber ? 1 : 0); });
}

void chooseWaveformColour (int item)
{
    // Item 0 is no colour, so the size itself is still valid: 6 reads index 5, and 7 is refused.
    if (item < 0 || item > (int) singleWaveformColours.size())
        return;
    waveformMono = item != 0;
    if (item > 0)
        waveformMonoColour = singleWaveformColours[(size_t) item - 1];
    SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
        root.setAttribute ("waveformMono", waveformMono ? 1 : 0);
        // With the alpha byte at ff the value becomes a negative int, 0xffe08040 being stored as
        // -2064320; a reader has to cast it back to unsigned.
        root.setAttribute ("waveformMonoColour", static_cast<int> (waveformMonoColour));
    });
}

void storeCustomTheme()
{
    if (Palette::currentTheme() == customTheme)
        SettingsFile::writeKeepingOthers ([] (juce::XmlElement& root) {
            root.setAttribute ("uiTheme", "Custom");
            root.setAttribute ("customPalette", Palette::serialiseCustom());
        });
}
}   // namespace AppearanceChoices
