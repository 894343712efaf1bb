// The header's controls wired to the main component, in the order the
// constructor calls these steps, and their click handlers. SESSION and INIT
// get theirs with the sessions, MIDI LEARN and KEY ASSIGN with learning (until
// then these two only toggle their look).
#include "ui/look/ButtonColours.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MainComponent.h"

namespace
{
constexpr juce::uint32 popOutGrey = 0xffaaaaaa;
}   // namespace

// PLAYLIST, MASTER, RADIO, AUDIO SETUP, THEME, SESSION and INIT; what the
// setup menus ask of the window.
void MainComponent::buildHeaderGroups()
{
    addAndMakeVisible (header);
    header.isRadioOn = [this] { return core.radio.on; };
    header.buildGroups();
    popOutButton.setTooltip ("Pop out this section into its own window.");
    // PLAYLIST and MASTER show whether their drawer is open, whatever the click
    // did: a drawer that closed by itself and a click that reopens it stay in step.
    header.playlistButton.onClick = [this] {
        togglePlaylistDrawer();
        header.playlistButton.setToggleState (drawers.playlistDrawerOpen(), juce::dontSendNotification);
    };
    header.masterButton.onClick = [this] {
        toggleMasterDrawer();
        header.masterButton.setToggleState (drawers.masterDrawerOpen(), juce::dontSendNotification);
    };
    radioFace.connect();
    header.audioSetupButton.onClick = [this] { menus.setup.showAudioMenu(); };
    header.themeButton.onClick = [this] { menus.setup.showThemeMenu(); };
    menus.setup.onMidiSettingsItem = [this] (int id) { handleMidiSettingsItem (id); };
    menus.setup.onCueDeviceMenu = [this] { menus.pickers.showCueDeviceMenu(); };
    menus.setup.onVinylDelayCallout = [this] { showVinylDelayCallout(); };
    menus.setup.isCompact = [this] { return compact.on; };
    menus.setup.onCompactModeChosen = [this] (bool on) { setCompactMode (on); };
}

// "^", the first group, and the deck view, which starts as 1 DECK.
void MainComponent::buildHeaderModeButtons()
{
    popOutButton.setClickingTogglesState (false);
    addAndMakeVisible (popOutButton);
    const auto grey = juce::Colour (popOutGrey);
    setButtonColours (popOutButton, juce::Colours::transparentBlack, juce::Colours::transparentBlack, grey, grey);

    header.buildModeButtons();
    header.settingsButton.onClick = [this] { menus.setup.showSettingsMenu(); };
    header.midiLearnButton.onClick = [this] { clickLearn.midiLearnButtonToggled(); };
    learnHasMidiMapping = [this] (juce::Component& c) { return clickLearn.componentHasMidiMapping (&c); };
    learnHasKeyMapping = [this] (juce::Component& c) { return clickLearn.componentHasKeyMapping (&c); };
    header.keyAssignButton.onClick = [this] { clickLearn.keyAssignButtonToggled(); };
    installHeaderModeHandlers();
    applyDeckView();
}

void MainComponent::installHeaderModeHandlers()
{
    popOutButton.onClick = [this] {
        if (column.playlistInDrawer)
            closePlaylistDrawer();
        else
            togglePlaylistDrawer();
    };
    header.micButton.onClick = [this] { showMicSettings(); };
    header.lineButton.onClick = [this] { showLineSettings(); };
    // A click on the lit one keeps it lit (one radio group) and only lays out again.
    header.oneDeckButton.onClick = [this] {
        singleDeckView = true;
        applyDeckView();
    };
    header.twoDecksButton.onClick = [this] {
        singleDeckView = false;
        applyDeckView();
    };
}

// A STOP press plays a vinyl deceleration from the start on.
void MainComponent::switchVinylStopModeOn()
{
    header.buildVinylStopMode();
    header.vinylStopModeButton.onClick = [this] { core.gestures.setVinylStopMode (header.vinylStopModeButton.getToggleState()); };
    core.gestures.setVinylStopMode (true);
}

// The cue-mode box (starting at "CUE OFF"), EXT IN, REC with its clock, CUE DEV.
void MainComponent::buildHeaderCueAndRecording()
{
    header.buildCueAndRecording ([this] {
        recordingDialogs = RecordingDialogs::makeWindowed (*this);
        recordingControl.connect();
    });
    header.extInButton.onClick = [this] { showMicSettings(); };
    header.cueModeBox.onChange = [this] { cueModeChanged(); };
    header.cueDeviceButton.onClick = [this] { menus.pickers.showCueDeviceMenu(); };
}

// "EXT DEVICE" with no cue device running asks for one; switching back to
// "CUE OFF" or "SPLIT L/R" leaves the cue device open for the next time.
void MainComponent::cueModeChanged()
{
    switch (header.cueModeBox.getSelectedId())
    {
        case CueModeBoxItem::off: engine.cueMode = CueMode::off; break;
        case CueModeBoxItem::split: engine.cueMode = CueMode::split; break;
        case CueModeBoxItem::externalDevice:
            engine.cueMode = CueMode::externalDevice;
            if (! engine.cueOutput.isRunning())
                menus.pickers.showCueDeviceMenu();
            break;
        default: break;
    }
}
