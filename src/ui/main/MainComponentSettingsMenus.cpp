// The SETTINGS, THEME and AUDIO menus. Each is built afresh on its click with
// the ticks of the moment and shown under its button; the chosen id comes back
// to a result handler that does the work. SETTINGS theme choices last until
// the program ends; THEME and waveform choices are written to settings.xml.
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

namespace
{
// Same order as singleWaveformColours: the tick and the chosen item both go by position, so the
// two lists must change together.
const char* const waveformColourNames[] = { "Amber", "Green", "Cyan", "Blue", "Magenta", "White" };
// The SETTINGS menu's device and vinyl items are the AUDIO menu's plus this.
constexpr int settingsAudioOffset = 100;
// The SETTINGS menu's waveform items are the THEME menu's plus this.
constexpr int settingsWaveformOffset = 403;

// "Spectrum" and the six single colours, from `firstId` on.
void addWaveformItems (juce::PopupMenu& menu, int firstId)
{
    // Takes seven ids in a row: 7 to 13 in the THEME menu, 410 to 416 in SETTINGS.
    menu.addItem (firstId, "Spectrum (frequency colours)", true, ! waveformMono);
    // The stored colour is ticked only in single-colour mode; under Spectrum it is remembered but
    // shows no tick.
    for (int i = 0; i < 6; ++i)
        menu.addItem (firstId + 1 + i, juce::String ("Single: ") + waveformColourNames[i], true,
                      waveformMono && waveformMonoColour == MainComponent::singleWaveformColours[(size_t) i]);
}

juce::PopupMenu recordingModeMenu (const char* line1, const char* line2, int useId, bool ticked)
{
    juce::PopupMenu menu;
    // Both text lines are disabled, so neither can be chosen and the 699 they share never comes
    // back as a result.
    menu.addItem (699, line1, false, false);
    menu.addItem (699, line2, false, false);
    menu.addSeparator();
    menu.addItem (useId, "Use this mode", true, ticked);
    return menu;
}
} // namespace

// The AUDIO menu's items after its header; the SETTINGS menu's "Audio" submenu
// holds the same with `offset` 100.
void MainComponent::addAudioItems (juce::PopupMenu& menu, int offset) const
{
    // Every id here is shifted by `offset`, and the SETTINGS handler takes the shift off again:
    // EXT DEVICE is 12 in the AUDIO menu and 112 in SETTINGS, and both end up as 12.
    menu.addItem (offset + 1, "Audio Device Settings...");
    menu.addSeparator();
    juce::PopupMenu cue;
    const char* cueNames[] = { "CUE OFF", "SPLIT L/R", "EXT DEVICE" };
    // The header's cue box is the source of the tick; its item ids count from 1, hence i + 1.
    for (int i = 0; i < 3; ++i)
        cue.addItem (offset + 10 + i, cueNames[i], true, cueModeBox.getSelectedId() == i + 1);
    menu.addSubMenu ("Cue Mode", cue);
    menu.addItem (offset + 2, "Cue Device...");
    menu.addSeparator();
    menu.addItem (offset + 3, "Vinyl Stop Mode", true, vinylStopMode);
    // The options submenu exists only while the mode is on. Since the menu is built anew for each
    // showing, switching the mode brings it in or drops it the next time.
    if (! vinylStopMode)
        return;

    juce::PopupMenu options;
    options.addSectionHeader ("Stop Speed");
    const char* speedNames[] = { "Slow", "Medium", "Fast" };
    // Medium is 21, or 121 in SETTINGS, and comes back as speed 1. The ids stop at 22 because 23
    // is the next item's: a fourth speed would collide with it.
    for (int i = 0; i < 3; ++i)
        options.addItem (offset + 20 + i, speedNames[i], true, vinylStopSpeed == i);
    options.addSeparator();
    options.addSectionHeader ("Delay");
    options.addItem (offset + 23, "Stop Delay On/Off", true, vinylStopDelayOn);
    options.addItem (offset + 24, "Rewind Delay On/Off", true, vinylRewindDelayOn);
    options.addItem (offset + 25, "Delay Settings...");
    menu.addSubMenu ("Vinyl Stop Options", options);
}

// One handler receives all these ids, so the groups must not overlap: audio 101 to 125, MIDI from
// 200, keys from 301, appearance from 401, view 501, recording from 601.
juce::PopupMenu MainComponent::buildSettingsMenu() const
{
    juce::PopupMenu menu, audio, midi, keys;
    menu.addSectionHeader ("SETUP");
    // Filled before it is added: addSubMenu takes the menu by value, so items added to `audio`
    // afterwards would not appear.
    addAudioItems (audio, settingsAudioOffset);
    menu.addSubMenu ("Audio", audio);
    midi.addItem (200, "Assign a Control (MIDI Learn)...");
    midi.addSeparator();
    midi.addItem (201, "View / Edit Mappings...");
    midi.addSeparator();
    midi.addItem (202, "Refresh MIDI Devices");
    midi.addItem (205, "Resend MIDI State (Relight LEDs)");
    midi.addItem (203, "Clear All Mappings");
    menu.addSubMenu ("MIDI", midi);
    keys.addItem (301, "View / Edit Assignments...");
    keys.addSeparator();
    keys.addItem (302, "Clear All Assignments");
    menu.addSubMenu ("Key Assignments", keys);
    addAppearanceItems (menu);

    menu.addSeparator();
    menu.addSectionHeader ("RECORDING");
    // The mode's tick is given twice, on the submenu's own row and on "Use this mode" inside it,
    // so the current mode shows without opening either submenu.
    menu.addSubMenu ("Stereo Mixer",
                     recordingModeMenu ("Records the full session as a single stereo mix.",
                                        "All sources blended together, ready to share or upload.", 601, recordingMode == 0),
                     true, nullptr, recordingMode == 0);
    menu.addSubMenu ("Multitrack",
                     recordingModeMenu ("Records each source to its own separate dry file.",
                                        "Keeps music, mic and line in apart for re-mixing later.", 602, recordingMode == 1),
                     true, nullptr, recordingMode == 1);
    menu.addSeparator();
    menu.addSectionHeader ("VIEW");
    menu.addItem (501, "Compact Player Mode", true, compactMode);
    return menu;
}

void MainComponent::addAppearanceItems (juce::PopupMenu& menu) const
{
    menu.addSeparator();
    menu.addSectionHeader ("APPEARANCE");
    juce::PopupMenu theme, waveform;
    theme.addSectionHeader ("UI THEME");
    // The tick goes by position, not by id: Cream White is entry 5 but has id 407, because 406 is
    // the custom style. Entries must therefore stay in the order of the palette's theme numbers.
    const std::pair<int, const char*> themes[] = { { 401, "Dark Gray (Default)" }, { 402, "Studio Blue" }, { 403, "Carbon" },
                                                   { 404, "Sunset Dub" }, { 405, "Walnut Gold" }, { 407, "Cream White (light)" } };
    for (int i = 0; i < 6; ++i)
        theme.addItem (themes[i].first, themes[i].second, true, Palette::currentTheme() == i);
    theme.addSeparator();
    theme.addItem (406, "Draw Style... (Custom)", true, Palette::currentTheme() == Palette::customTheme);
    addWaveformItems (waveform, 7 + settingsWaveformOffset);
    theme.addSubMenu ("Waveform Colour", waveform);
    menu.addSubMenu ("Theme", theme);
}

// The theme tick follows the settings file, not the palette on screen. A theme picked in SETTINGS
// is not written there, so this menu goes on ticking the stored one.
juce::PopupMenu MainComponent::buildThemeMenu()
{
    const auto settings = SettingsFile::read();
    const auto stored = SettingsFile::readText (settings.get(), "uiTheme", "Black");
    juce::PopupMenu menu;
    menu.addSectionHeader ("UI THEME");
    // Compared with the stored text, so these must match, in spelling and order, the names
    // handleThemeMenuResult writes.
    const char* names[] = { "Black", "StudioBlue", "Carbon", "SunsetDub" };
    const char* texts[] = { "Black", "Studio Blue (deep navy)", "Carbon (pro charcoal)", "Sunset Dub (aubergine)" };
    for (int i = 0; i < 4; ++i)
        menu.addItem (i + 1, texts[i], true, stored == names[i]);
    menu.addSeparator();
    menu.addSectionHeader ("KNOB RINGS");
    menu.addItem (5, "Phosphor green", true, ! knobRingAmber);
    menu.addItem (6, "Amber gold", true, knobRingAmber);
    menu.addSeparator();
    menu.addSectionHeader ("WAVEFORM");
    addWaveformItems (menu, 7);
    return menu;
}

juce::PopupMenu MainComponent::buildAudioMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("AUDIO");
    addAudioItems (menu, 0);
    return menu;
}

// Returns at once; the handler runs later, when the menu closes. The component may be gone by
// then, hence the SafePointer. Closing the menu without a choice gives 0, an id no item uses.
void MainComponent::showMenuUnder (juce::Button& button, juce::PopupMenu menu, void (MainComponent::*handle) (int))
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                        [safe = juce::Component::SafePointer<MainComponent> (this), handle] (int result) {
                            if (safe != nullptr)
                                (safe.getComponent()->*handle) (result);
                        });
}

// Menu and handler must be paired correctly, since ids repeat between menus: 1 is the Black theme
// in THEME but the device settings in AUDIO.
void MainComponent::showSettingsMenu() { showMenuUnder (settingsButton, buildSettingsMenu(), &MainComponent::handleSettingsMenuResult); }

void MainComponent::showThemeMenu() { showMenuUnder (themeButton, buildThemeMenu(), &MainComponent::handleThemeMenuResult); }

void MainComponent::showAudioMenu() { showMenuUnder (audioSetupButton, buildAudioMenu(), &MainComponent::handleAudioMenuResult); }
