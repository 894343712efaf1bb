#pragma once

#include "ui/main/DrawStyleHost.h"
#include "ui/windows/AudioSettingsWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class HeaderBar;
class HubCore;

// The header's setup menus, SETTINGS, THEME and AUDIO, and what they open: the audio
// settings window and the draw-style editor. Each menu is built afresh on its
// click with the ticks of the moment, shown under its button, and the choice
// handled when it comes back (0 and unknown ids do nothing; an answer that
// arrives once this object is gone does nothing). SETTINGS theme choices last
// until the program ends; THEME and waveform choices are written to
// settings.xml. The vinyl stop choices go to the core's gestures, the cue
// mode through the header's box, the recording mode into `recordingMode`.
// Works on `face` (the window the editor covers and the appearance repaints),
// `core`, `header` and `recordingMode`, which outlive it.
// Message thread only. The callbacks are set once by the owner.
class SetupMenus final
{
public:
    SetupMenus (juce::Component& face, HubCore& core, HeaderBar& header, int& recordingMode);
    ~SetupMenus();

    // The SETTINGS menu's MIDI and key-assignment items (SettingsMenuItem::midiLearn
    // to resendMidiState, keyAssign, clearKeyAssignments).
    std::function<void (int id)> onMidiSettingsItem;
    // "Cue Device..." and "Delay Settings..." of both menus.
    std::function<void()> onCueDeviceMenu, onVinylDelayCallout;
    // "Compact Player Mode": ticked while isCompact says so, chosen to switch.
    std::function<bool()> isCompact;
    std::function<void (bool compact)> onCompactModeChosen;

    juce::PopupMenu buildSettingsMenu() const;
    juce::PopupMenu buildThemeMenu();   // ticks the theme settings.xml holds
    juce::PopupMenu buildAudioMenu() const;
    void showSettingsMenu();
    void showThemeMenu();
    void showAudioMenu();
    void handleSettingsMenuResult (int id);
    void handleThemeMenuResult (int id);
    void handleAudioMenuResult (int id);

    // Made on the first call; later calls bring back the same window.
    void showAudioSettingsWindow();
    // Null until first shown; closing it only hides it.
    std::unique_ptr<AudioSettingsWindow> audioSettingsWindow;
    // The draw-style editor, and the recolouring after a theme change.
    DrawStyleHost drawStyle;

private:
    void addAudioItems (juce::PopupMenu& menu, int offset) const;
    void addAppearanceItems (juce::PopupMenu& menu) const;
    void showMenuUnder (juce::Button& button, juce::PopupMenu menu, void (SetupMenus::*handle) (int));
    bool handleAudioItem (int id);
    void chooseWaveformColour (int item);

    HubCore& core;
    HeaderBar& header;
    int& recordingMode;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SetupMenus)
    JUCE_DECLARE_NON_COPYABLE (SetupMenus)
};
