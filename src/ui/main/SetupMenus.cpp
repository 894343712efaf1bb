// The SETTINGS, THEME and AUDIO menus. Each is built afresh on its click with
// the ticks of the moment and shown under its button; the chosen id comes back
// to a result handler that does the work. SETTINGS theme choices last until
// the program ends; THEME and waveform choices are written to settings.xml.
#include "ui/main/SetupMenus.h"

#include "app/HubCore.h"
#include "app/SettingsFile.h"
#include "ui/look/Palette.h"
#include "ui/main/AppearanceChoices.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/MainMenuItems.h"

namespace
{
// Assembles the popups from current state: ticks come from the gestures, the header's cue box,
// Palette, the waveform and knob ring settings and, for the THEME menu's themes, the settings
// file. Audio items and waveform items are each written once and shared by two menus through a
// base added to their ids, which the handlers subtract again. A name's position in its table
// therefore matters: reordering these colours without singleWaveformColours would put names on the
// wrong colours. showMenuUnder ties each menu to its handler.
const char* const waveformColourNames[] = { "Amber", "Green", "Cyan", "Blue", "Magenta", "White" };

// "Spectrum" and the six single colours, from `firstId` on.
void addWaveformItems (juce::PopupMenu& menu, int firstId)
{
    // "Spectrum" takes the base id itself, so the single colours start one higher: "Cyan", at
    // index 2, gets firstId + 3.
    menu.addItem (firstId, "Spectrum (frequency colours)", true, ! waveformMono);
    // The count must fit both the name table and singleWaveformColours. The tick needs
    // waveformMono as well as a matching colour, so that no single colour is ticked beside
    // "Spectrum".
    for (int i = 0; i < 6; ++i)
        menu.addItem (firstId + 1 + i, juce::String ("Single: ") + waveformColourNames[i], true,
                      waveformMono && waveformMonoColour == AppearanceChoices::singleWaveformColours[(size_t) i]);
}

// Makes the submenu of one recording mode: two lines of explanation and the one item that selects
// it.
juce::PopupMenu recordingModeMenu (const char* line1, const char* line2, int useId, bool ticked)
{
    juce::PopupMenu menu;
    // Both text lines can share an id because they are disabled and so cannot be chosen.
    menu.addItem (SettingsMenuItem::description, line1, false, false);
    menu.addItem (SettingsMenuItem::description, line2, false, false);
    menu.addSeparator();
    menu.addItem (useId, "Use this mode", true, ticked);
    return menu;
}
}   // namespace

// The AUDIO menu's items after its header; the SETTINGS menu's "Audio" submenu
// holds the same with `offset` AudioMenuItem::inSettingsMenu.
void SetupMenus::addAudioItems (juce::PopupMenu& menu, int offset) const
{
    // Every id in this method needs `offset` added. An item without it would work in the AUDIO
    // menu, where the offset is 0, but be misread when chosen from SETTINGS.
    menu.addItem (offset + AudioMenuItem::deviceSettings, "Audio Device Settings...");
    menu.addSeparator();
    juce::PopupMenu cue;
    const char* cueNames[] = { "CUE OFF", "SPLIT L/R", "EXT DEVICE" };
    // The tick follows the header's box, the same control a choice sets, so menu and box agree.
    // The names must stay in the order of the box's ids, counted from CueModeBoxItem::off.
    for (int i = 0; i < 3; ++i)
        cue.addItem (offset + AudioMenuItem::firstCueMode + i, cueNames[i], true,
                     header.cueModeBox.getSelectedId() == CueModeBoxItem::off + i);
    menu.addSubMenu ("Cue Mode", cue);
    menu.addItem (offset + AudioMenuItem::cueDevice, "Cue Device...");
    menu.addSeparator();
    menu.addItem (offset + AudioMenuItem::vinylStopMode, "Vinyl Stop Mode", true, core.gestures.vinylStopMode);
    // With the mode off the menu ends here, and the options appear the next time it is built with
    // the mode on. An item that should always show has to be added above this line.
    if (! core.gestures.vinylStopMode)
        return;

    juce::PopupMenu options;
    options.addSectionHeader ("Stop Speed");
    const char* speedNames[] = { "Slow", "Medium", "Fast" };
    // The index is the stored speed, 0 to 2, the same range readVinylSettings accepts from a
    // session.
    for (int i = 0; i < 3; ++i)
        options.addItem (offset + AudioMenuItem::firstStopSpeed + i, speedNames[i], true, core.gestures.vinylStopSpeed == i);
    options.addSeparator();
    options.addSectionHeader ("Delay");
    // Choosing this or the next item flips its setting; the label stays the same and the tick
    // shows the state.
    options.addItem (offset + AudioMenuItem::stopDelay, "Stop Delay On/Off", true, core.gestures.vinylStopDelayOn);
    options.addItem (offset + AudioMenuItem::rewindDelay, "Rewind Delay On/Off", true, core.gestures.vinylRewindDelayOn);
    options.addItem (offset + AudioMenuItem::delaySettings, "Delay Settings...");
    menu.addSubMenu ("Vinyl Stop Options", options);
}

juce::PopupMenu SetupMenus::buildSettingsMenu() const
{
    juce::PopupMenu menu, audio, midi, keys;
    menu.addSectionHeader ("SETUP");
    // addSubMenu takes its menu by value, so each submenu must be filled before it is attached.
    // Items added to `audio` after that would not appear.
    addAudioItems (audio, AudioMenuItem::inSettingsMenu);
    menu.addSubMenu ("Audio", audio);
    midi.addItem (SettingsMenuItem::midiLearn, "Assign a Control (MIDI Learn)...");
    midi.addSeparator();
    midi.addItem (SettingsMenuItem::mappingEditor, "View / Edit Mappings...");
    midi.addSeparator();
    midi.addItem (SettingsMenuItem::refreshMidiDevices, "Refresh MIDI Devices");
    midi.addItem (SettingsMenuItem::resendMidiState, "Resend MIDI State (Relight LEDs)");
    midi.addItem (SettingsMenuItem::clearMidiMappings, "Clear All Mappings");
    menu.addSubMenu ("MIDI", midi);
    // The two key assignment ids are matched singly in handleSettingsMenuResult, apart from the
    // MIDI range, but go out through the same onMidiSettingsItem callback.
    keys.addItem (SettingsMenuItem::keyAssign, "View / Edit Assignments...");
    keys.addSeparator();
    keys.addItem (SettingsMenuItem::clearKeyAssignments, "Clear All Assignments");
    menu.addSubMenu ("Key Assignments", keys);
    addAppearanceItems (menu);

    menu.addSeparator();
    menu.addSectionHeader ("RECORDING");
    // `recordingMode` refers to the owner's int, so the ticks show its value at this moment. A
    // value that is neither mode ticks nothing.
    const auto stereoMix = recordingMode == RecordingMode::stereoMix;
    const auto multitrack = recordingMode == RecordingMode::multitrack;
    // The mode's tick appears twice, on this entry and on "Use this mode" inside it, so the active
    // mode can be seen without opening the submenu.
    menu.addSubMenu ("Stereo Mixer",
                     recordingModeMenu ("Records the full session as a single stereo mix.",
                                        "All sources blended together, ready to share or upload.",
                                        SettingsMenuItem::recordStereoMix, stereoMix),
                     true, nullptr, stereoMix);
    menu.addSubMenu ("Multitrack",
                     recordingModeMenu ("Records each source to its own separate dry file.",
                                        "Keeps music, mic and line in apart for re-mixing later.",
                                        SettingsMenuItem::recordMultitrack, multitrack),
                     true, nullptr, multitrack);
    menu.addSeparator();
    menu.addSectionHeader ("VIEW");
    // isCompact may be unset, and calling an empty std::function would throw; the item is then
    // unticked but can still be chosen.
    menu.addItem (SettingsMenuItem::compactPlayer, "Compact Player Mode", true, isCompact != nullptr && isCompact());
    return menu;
}

void SetupMenus::addAppearanceItems (juce::PopupMenu& menu) const
{
    menu.addSeparator();
    menu.addSectionHeader ("APPEARANCE");
    juce::PopupMenu theme, waveform;
    theme.addSectionHeader ("UI THEME");
    // The light theme came after "Draw Style...", so its id follows that item's.
    const char* const themes[] = { "Dark Gray (Default)", "Studio Blue", "Carbon", "Sunset Dub", "Walnut Gold" };
    // Each position here doubles as the theme index compared with Palette::currentTheme() and
    // recovered by the handler, so the names cannot be reordered alone.
    for (int i = 0; i < 5; ++i)
        theme.addItem (SettingsMenuItem::firstTheme + i, themes[i], true, Palette::currentTheme() == i);
    theme.addItem (SettingsMenuItem::creamWhiteTheme, "Cream White (light)", true, Palette::currentTheme() == creamWhiteTheme);
    theme.addSeparator();
    // Ticked while the custom theme is in use, but choosing it toggles the draw style panel
    // instead of applying a theme.
    theme.addItem (SettingsMenuItem::drawStyle, "Draw Style... (Custom)", true, Palette::currentTheme() == customTheme);
    addWaveformItems (waveform, SettingsMenuItem::firstWaveformColour);
    theme.addSubMenu ("Waveform Colour", waveform);
    menu.addSubMenu ("Theme", theme);
}

juce::PopupMenu SetupMenus::buildThemeMenu()
{
    // The theme tick comes from the file, not from Palette. A theme picked in SETTINGS lasts for
    // this run only and so does not move the tick here.
    const auto settings = SettingsFile::read();
    const auto stored = SettingsFile::readText (settings.get(), "uiTheme", "Black");
    juce::PopupMenu menu;
    menu.addSectionHeader ("UI THEME");
    const char* texts[] = { "Black", "Studio Blue (deep navy)", "Carbon (pro charcoal)", "Sunset Dub (aubergine)" };
    // The stored name is compared with namedThemes, not with the longer texts shown. `texts` has
    // four entries, so numNamedThemes must not exceed four, and both tables must keep the same
    // order.
    for (int i = 0; i < AppearanceChoices::numNamedThemes; ++i)
        menu.addItem (ThemeMenuItem::firstTheme + i, texts[i], true, stored == AppearanceChoices::namedThemes[i]);
    menu.addSeparator();
    menu.addSectionHeader ("KNOB RINGS");
    // One flag drives both ring items, so exactly one of them is ticked.
    menu.addItem (ThemeMenuItem::greenKnobRings, "Phosphor green", true, ! knobRingAmber);
    menu.addItem (ThemeMenuItem::amberKnobRings, "Amber gold", true, knobRingAmber);
    menu.addSeparator();
    menu.addSectionHeader ("WAVEFORM");
    addWaveformItems (menu, ThemeMenuItem::firstWaveformColour);
    return menu;
}

juce::PopupMenu SetupMenus::buildAudioMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("AUDIO");
    addAudioItems (menu, 0);
    return menu;
}

// Takes the handler as a member pointer, so the three menus share one way of showing and
// answering.
void SetupMenus::showMenuUnder (juce::Button& button, juce::PopupMenu menu, void (SetupMenus::*handle) (int))
{
    // The menu is still open when this returns, so the callback holds a weak reference instead of
    // `this`. Dismissing the menu also calls the handler, with 0.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button),
                        [weak = juce::WeakReference<SetupMenus> (this), handle] (int result) {
                            if (auto* menus = weak.get())
                                (menus->*handle) (result);
                        });
}

// The menu is built as an argument of the call, so its ticks are read on each click.
void SetupMenus::showSettingsMenu() { showMenuUnder (header.settingsButton, buildSettingsMenu(), &SetupMenus::handleSettingsMenuResult); }

void SetupMenus::showThemeMenu() { showMenuUnder (header.themeButton, buildThemeMenu(), &SetupMenus::handleThemeMenuResult); }

// Button, builder and handler belong together. These ids carry no offset, and
// handleSettingsMenuResult would subtract one that was never added.
void SetupMenus::showAudioMenu() { showMenuUnder (header.audioSetupButton, buildAudioMenu(), &SetupMenus::handleAudioMenuResult); }
