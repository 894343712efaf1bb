// What the SETTINGS, THEME and AUDIO menu choices do, and the audio settings window.
#include "ui/main/SetupMenus.h"

#include "app/HubCore.h"
#include "ui/look/Palette.h"
#include "ui/main/AppearanceChoices.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/MainMenuItems.h"

// Carries out the choices the setup menus return, matching ids by range or singly and passing the
// work to the gestures, the header's controls, AppearanceChoices or a callback set by the owner. A
// SETTINGS id is first reduced by the audio offset and tried in handleAudioItem, whose result
// tells whether the choice is used up; the later branches see only what it refused. Theme and
// waveform choices end in a repaint through `drawStyle`.
SetupMenus::SetupMenus (juce::Component& face, HubCore& hubCore, HeaderBar& headerBar, int& mode)
    : drawStyle (face), core (hubCore), header (headerBar), recordingMode (mode)
{
}

SetupMenus::~SetupMenus() = default;

// The AUDIO menu's ids; the SETTINGS menu's are these plus AudioMenuItem::inSettingsMenu.
// False for any other id.
bool SetupMenus::handleAudioItem (int id)
{
    namespace Item = AudioMenuItem;
    auto& gestures = core.gestures;
    if (id >= Item::firstCueMode && id <= Item::firstCueMode + 2)
    {
        // The box is told to notify synchronously, so its listeners have handled the new cue mode
        // before this returns. The third cue item, firstCueMode + 2, selects off + 2.
        header.cueModeBox.setSelectedId (CueModeBoxItem::off + id - Item::firstCueMode, juce::sendNotificationSync);
        return true;
    }
    if (id >= Item::firstStopSpeed && id <= Item::firstStopSpeed + 2)
    {
        // The offset is the speed itself: firstStopSpeed + 2 gives 2, the item addAudioItems names
        // "Fast".
        gestures.setVinylStopSpeed (id - Item::firstStopSpeed);
        return true;
    }
    switch (id)
    {
        case Item::deviceSettings: showAudioSettingsWindow(); return true;
        case Item::cueDevice:
            // Calling an empty std::function throws, hence the test. The id counts as handled even
            // when no callback is set.
            if (onCueDeviceMenu) onCueDeviceMenu();
            return true;
        case Item::vinylStopMode:
            gestures.setVinylStopMode (! gestures.vinylStopMode);
            // The button takes the state the gestures now hold, without a notification, so its
            // listeners do not act on a change already made.
            header.vinylStopModeButton.setToggleState (gestures.vinylStopMode, juce::dontSendNotification);
            return true;
        case Item::stopDelay: gestures.setVinylStopDelayOn (! gestures.vinylStopDelayOn); return true;
        case Item::rewindDelay: gestures.setVinylRewindDelayOn (! gestures.vinylRewindDelayOn); return true;
        case Item::delaySettings:
            if (onVinylDelayCallout) onVinylDelayCallout();
            return true;
        default: return false;
    }
}

// The result is dropped because this menu has no other ids to try.
void SetupMenus::handleAudioMenuResult (int id) { handleAudioItem (id); }

void SetupMenus::handleSettingsMenuResult (int id)
{
    namespace Item = SettingsMenuItem;
    const auto audioId = id - AudioMenuItem::inSettingsMenu;
    // Ids at or below the offset, and those from midiLearn up, never reach the audio handler. The
    // offset plus stopDelay comes out as stopDelay, the same id the AUDIO menu returns.
    if (audioId > 0 && id < Item::midiLearn && handleAudioItem (audioId))
        return;
    if ((id >= Item::midiLearn && id <= Item::resendMidiState) || id == Item::keyAssign || id == Item::clearKeyAssignments)
    {
        if (onMidiSettingsItem)
            onMidiSettingsItem (id);
    }
    else if ((id >= Item::firstTheme && id <= Item::lastBuiltInDarkTheme) || id == Item::creamWhiteTheme)
    {
        // Cream White has an id outside the run and is named directly. For the others the distance
        // from firstTheme is the theme's index, so firstTheme + 2 applies theme 2, "Carbon".
        applyTheme (id == Item::creamWhiteTheme ? creamWhiteTheme : id - Item::firstTheme);   // for this run only
        drawStyle.repaintAppearance();
    }
    else if (id == Item::drawStyle)
        drawStyle.toggleDrawStylePanel();
    else if (id >= Item::firstWaveformColour && id <= Item::lastWaveformColour)
        chooseWaveformColour (id - Item::firstWaveformColour);
    else if (id == Item::compactPlayer)
    {
        // Asks for the opposite of the present state. With isCompact unset the player counts as
        // not compact, so the request is for compact.
        if (onCompactModeChosen)
            onCompactModeChosen (! (isCompact != nullptr && isCompact()));
    }
    else if (id == Item::recordStereoMix)
        recordingMode = RecordingMode::stereoMix;
    else if (id == Item::recordMultitrack)
        recordingMode = RecordingMode::multitrack;
}

void SetupMenus::handleThemeMenuResult (int id)
{
    namespace Item = ThemeMenuItem;
    if (id >= Item::firstTheme && id <= Item::lastTheme)
        AppearanceChoices::chooseNamedTheme (id - Item::firstTheme);
    else if (id == Item::greenKnobRings || id == Item::amberKnobRings)
        AppearanceChoices::chooseKnobRings (id == Item::amberKnobRings);
    else if (id >= Item::firstWaveformColour && id <= Item::lastWaveformColour)
    {
        chooseWaveformColour (id - Item::firstWaveformColour);
        // chooseWaveformColour has already repainted, so this skips the repaint at the end.
        return;
    }
    else
        return;
    // Reached only after a theme or knob ring choice; a dismissed menu has returned above.
    drawStyle.repaintAppearance();
}

void SetupMenus::chooseWaveformColour (int item)
{
    // Item 0 is "Spectrum" and 1 to 6 are the single colours in the order addWaveformItems lists
    // them, so 3 is "Cyan".
    AppearanceChoices::chooseWaveformColour (item);
    drawStyle.repaintAppearance();
}

void SetupMenus::showAudioSettingsWindow()
{
    // An existing window is shown again rather than rebuilt, so there is at most one.
    if (audioSettingsWindow != nullptr)
    {
        audioSettingsWindow->show();
        return;
    }
    audioSettingsWindow = std::make_unique<AudioSettingsWindow> (core.engine.deviceManager);
}
