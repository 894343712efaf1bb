// The header's controls wired to the window, in the order the window's
// constructor calls these steps, and their click handlers. SESSION and INIT
// get theirs with the sessions.
#include "ui/main/HeaderWiring.h"

#include "app/HubCore.h"
#include "ui/look/ButtonColours.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/ClickLearn.h"
#include "ui/main/CompactFace.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/HeaderMenus.h"
#include "ui/main/LearnMenus.h"
#include "ui/main/PlaylistHome.h"
#include "ui/main/RadioFaceControl.h"
#include "ui/main/RecordingControl.h"

namespace
{
constexpr juce::uint32 popOutGrey = 0xffaaaaaa;
}   // namespace

HeaderWiring::HeaderWiring (Parts wiringParts) : parts (std::move (wiringParts)) {}

void HeaderWiring::buildGroups()
{
    auto& header = parts.header;
    auto& popOutButton = parts.popOutButton;
    parts.window.addAndMakeVisible (header);
    header.isRadioOn = [this] { return parts.core.radio.on; };
    header.buildGroups();
    popOutButton.setTooltip ("Pop out this section into its own window.");
    // PLAYLIST and MASTER show whether their drawer is open, whatever the click
    // did: a drawer that closed by itself and a click that reopens it stay in step.
    header.playlistButton.onClick = [this] {
        parts.playlistHome.toggleDrawer();
        parts.header.playlistButton.setToggleState (parts.drawers.playlistDrawerOpen(), juce::dontSendNotification);
    };
    header.masterButton.onClick = [this] {
        parts.drawers.toggleMasterDrawer();
        parts.header.masterButton.setToggleState (parts.drawers.masterDrawerOpen(), juce::dontSendNotification);
    };
    parts.radioFace.connect();
    header.audioSetupButton.onClick = [this] { parts.menus.setup.showAudioMenu(); };
    header.themeButton.onClick = [this] { parts.menus.setup.showThemeMenu(); };
    parts.menus.setup.onMidiSettingsItem = [this] (int id) { parts.learnMenus.handleMidiSettingsItem (id); };
    parts.menus.setup.onCueDeviceMenu = [this] { parts.menus.pickers.showCueDeviceMenu(); };
    parts.menus.setup.onVinylDelayCallout = [this] { parts.showVinylDelayCallout(); };
    parts.menus.setup.isCompact = [this] { return parts.compact.on; };
    parts.menus.setup.onCompactModeChosen = [this] (bool on) { parts.compact.setMode (on); };
}

void HeaderWiring::buildModeButtons()
{
    auto& header = parts.header;
    auto& popOutButton = parts.popOutButton;
    popOutButton.setClickingTogglesState (false);
    parts.window.addAndMakeVisible (popOutButton);
    const auto grey = juce::Colour (popOutGrey);
    setButtonColours (popOutButton, juce::Colours::transparentBlack, juce::Colours::transparentBlack, grey, grey);

    header.buildModeButtons();
    header.settingsButton.onClick = [this] { parts.menus.setup.showSettingsMenu(); };
    header.midiLearnButton.onClick = [this] { parts.clickLearn.midiLearnButtonToggled(); };
    learnHasMidiMapping = [this] (juce::Component& c) { return parts.clickLearn.componentHasMidiMapping (&c); };
    learnHasKeyMapping = [this] (juce::Component& c) { return parts.clickLearn.componentHasKeyMapping (&c); };
    header.keyAssignButton.onClick = [this] { parts.clickLearn.keyAssignButtonToggled(); };
    installModeHandlers();
    parts.applyDeckView();
}

void HeaderWiring::installModeHandlers()
{
    auto& header = parts.header;
    auto& popOutButton = parts.popOutButton;
    popOutButton.onClick = [this] {
        if (parts.column.playlistInDrawer)
            parts.playlistHome.closeDrawer();
        else
            parts.playlistHome.toggleDrawer();
    };
    header.micButton.onClick = [this] { parts.drawers.showMicSettings(); };
    header.lineButton.onClick = [this] { parts.drawers.showLineSettings(); };
    // A click on the lit one keeps it lit (one radio group) and only lays out again.
    header.oneDeckButton.onClick = [this] { parts.chooseDeckView (true); };
    header.twoDecksButton.onClick = [this] { parts.chooseDeckView (false); };
}

void HeaderWiring::switchVinylStopModeOn()
{
    auto& header = parts.header;
    header.buildVinylStopMode();
    header.vinylStopModeButton.onClick = [this] { parts.core.gestures.setVinylStopMode (parts.header.vinylStopModeButton.getToggleState()); };
    parts.core.gestures.setVinylStopMode (true);
}

void HeaderWiring::buildCueAndRecording()
{
    auto& header = parts.header;
    header.buildCueAndRecording ([this] {
        parts.buildDialogs();
        parts.recordingControl.connect();
    });
    header.extInButton.onClick = [this] { parts.drawers.showMicSettings(); };
    header.cueModeBox.onChange = [this] { cueModeChanged(); };
    header.cueDeviceButton.onClick = [this] { parts.menus.pickers.showCueDeviceMenu(); };
}

// "EXT DEVICE" with no cue device running asks for one; switching back to
// "CUE OFF" or "SPLIT L/R" leaves the cue device open for the next time.
void HeaderWiring::cueModeChanged()
{
    auto& header = parts.header;
    auto& engine = parts.core.engine;
    switch (header.cueModeBox.getSelectedId())
    {
        case CueModeBoxItem::off: engine.cueMode = CueMode::off; break;
        case CueModeBoxItem::split: engine.cueMode = CueMode::split; break;
        case CueModeBoxItem::externalDevice:
            engine.cueMode = CueMode::externalDevice;
            if (! engine.cueOutput.isRunning())
                parts.menus.pickers.showCueDeviceMenu();
            break;
        default: break;
    }
}
