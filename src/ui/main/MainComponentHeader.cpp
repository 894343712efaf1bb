// The header controls of the main component: texts, tooltips, toggling,
// look-and-feel faces, colours and initial states, built in the order the
// constructor calls these steps, and their click handlers. SESSION and INIT
// get theirs with the sessions,
// MIDI LEARN and KEY ASSIGN with learning (until then these two only toggle
// their look).
#include "ui/look/ButtonColours.h"
#include "ui/look/LearnHighlight.h"
#include "ui/look/Palette.h"
#include "ui/main/MainComponent.h"

#include <optional>

namespace
{
// The look-and-feel draws controls with this id in its header face.
const juce::String headerFace { "header" };
const juce::Identifier midiParam { "midiParam" };
// 1 DECK and 2 DECKS: exactly one is on.
constexpr int deckViewRadioGroup = 77;

constexpr juce::uint32 settingsBlue = 0xff3c7fb8, sessionOrange = 0xffff9800, popOutGrey = 0xffaaaaaa;
constexpr juce::uint32 recRed = 0xffcc2020, recTextOff = 0xffaa4444;

} // namespace

void MainComponent::addHeaderButton (juce::TextButton& button, const char* tooltip, bool toggles, bool headerId)
{
    if (tooltip != nullptr)
        button.setTooltip (tooltip);
    button.setClickingTogglesState (toggles);
    if (headerId)
        button.setComponentID (headerFace);
    addAndMakeVisible (button);
}

// PLAYLIST, MASTER, RADIO, AUDIO SETUP, THEME, SESSION and INIT.
void MainComponent::buildHeaderGroups()
{
    addHeaderButton (playlistButton, "Show/hide the playlist panel", false, true);
    playlistButton.getProperties().set (midiParam, "view_playlist");
    cueDeviceButton.setTooltip ("Choose the cue / pre-listen output device.");
    cueModeBox.setTooltip ("Cue mode: how the cue / pre-listen bus is routed.");
    extInButton.setTooltip ("Open the external input panel (mic / line settings).");
    popOutButton.setTooltip ("Pop out this section into its own window.");
    // PLAYLIST and MASTER show whether their drawer is open, whatever the click
    // did: a drawer that closed by itself and a click that reopens it stay in step.
    playlistButton.onClick = [this] {
        togglePlaylistDrawer();
        playlistButton.setToggleState (playlistDrawerOpen(), juce::dontSendNotification);
    };

    addHeaderButton (masterButton, "Show/hide the master output panel (stereo VU meters + master gain)", false, true);
    setButtonColours (masterButton, {}, juce::Colours::white, {}, {});
    masterButton.onClick = [this] {
        toggleMasterDrawer();
        masterButton.setToggleState (masterDrawerOpen(), juce::dontSendNotification);
    };

    addHeaderButton (radioButton, "Switch Deck 1 to internet radio streaming mode", false, true);
    const auto green = Palette::colour (Palette::green);
    setButtonColours (radioButton, green, green, green, juce::Colour (0xff000000));
    buildRadioButton();

    addHeaderButton (audioSetupButton, "Audio device settings", false, true);
    setButtonColours (audioSetupButton, {}, {}, juce::Colour (settingsBlue), {});
    audioSetupButton.onClick = [this] { showAudioMenu(); };
    addHeaderButton (themeButton, "UI colour theme", false, true);
    setButtonColours (themeButton, {}, {}, juce::Colour (settingsBlue), {});
    themeButton.onClick = [this] { showThemeMenu(); };
    addHeaderButton (sessionButton, "Save/Load complete app session (EQ, Crossover, Siren, FX, etc.)", false, true);
    setButtonColours (sessionButton, juce::Colour (0xff0a0f0a), {}, juce::Colour (sessionOrange), {});
    addHeaderButton (initButton, "Reset everything to factory defaults (loaded tracks, samples, all settings)", false, false);
    setButtonColours (initButton, juce::Colour (0xff1a0808), {}, juce::Colour (0xffcc6655), {});
}

// "^", the first group, and the deck view, which starts as 1 DECK.
void MainComponent::buildHeaderModeButtons()
{
    addHeaderButton (popOutButton, nullptr, false, false);
    const auto grey = juce::Colour (popOutGrey);
    setButtonColours (popOutButton, juce::Colours::transparentBlack, juce::Colours::transparentBlack, grey, grey);

    addHeaderButton (settingsButton, "Settings: Audio, MIDI, Key Assignments, Theme", false, true);
    settingsButton.onClick = [this] { showSettingsMenu(); };
    addHeaderButton (midiLearnButton, "MIDI Learn: press, then click any knob or button to assign a controller", true, true);
    midiLearnButton.onClick = [this] { midiLearnButtonToggled(); };
    learnHasMidiMapping = [this] (juce::Component& c) { return componentHasMidiMapping (&c); };
    learnHasKeyMapping = [this] (juce::Component& c) { return componentHasKeyMapping (&c); };
    addHeaderButton (keyAssignButton, "Key Assign: press, click any button, then press a keyboard key to assign it", true, true);
    addHeaderButton (micButton, "Microphone / External Input settings", true, true);
    addHeaderButton (lineButton, "Line / stereo input settings", true, true);

    addHeaderButton (oneDeckButton, "Single deck mode - full width player", true, true);
    oneDeckButton.setRadioGroupId (deckViewRadioGroup);
    oneDeckButton.getProperties().set (midiParam, "view_1deck");
    addHeaderButton (twoDecksButton, "Two deck mode - side-by-side players for mixing", true, true);
    twoDecksButton.setRadioGroupId (deckViewRadioGroup);
    twoDecksButton.getProperties().set (midiParam, "view_2decks");

    keyAssignButton.onClick = [this] { keyAssignButtonToggled(); };
    installHeaderModeHandlers();

    oneDeckButton.setToggleState (true, juce::dontSendNotification);
    applyDeckView();
}

void MainComponent::installHeaderModeHandlers()
{
    popOutButton.onClick = [this] {
        if (playlistInDrawer)
            closePlaylistDrawer();
        else
            togglePlaylistDrawer();
    };
    micButton.onClick = [this] { showMicSettings(); };
    lineButton.onClick = [this] { showLineSettings(); };
    // A click on the lit one keeps it lit (one radio group) and only lays out again.
    oneDeckButton.onClick = [this] {
        singleDeckView = true;
        applyDeckView();
    };
    twoDecksButton.onClick = [this] {
        singleDeckView = false;
        applyDeckView();
    };
}

// A STOP press plays a vinyl deceleration from the start on.
void MainComponent::switchVinylStopModeOn()
{
    addHeaderButton (vinylStopModeButton, "Vinyl stop mode: STOP button plays a vinyl deceleration effect", true, false);
    vinylStopModeButton.onClick = [this] {
        core.gestures.vinylStopMode = vinylStopModeButton.getToggleState();
        engine.vinylStopMode = core.gestures.vinylStopMode;
    };
    vinylStopModeButton.setToggleState (true, juce::dontSendNotification);
    core.gestures.vinylStopMode = true;
    engine.vinylStopMode = true;
}

// The cue-mode box (starting at "CUE OFF"), EXT IN, REC with its clock, CUE DEV.
void MainComponent::buildHeaderCueAndRecording()
{
    cueModeBox.addItem ("CUE OFF", CueModeBoxItem::off);
    cueModeBox.addItem ("SPLIT L/R", CueModeBoxItem::split);
    cueModeBox.addItem ("EXT DEVICE", CueModeBoxItem::externalDevice);
    cueModeBox.setSelectedId (CueModeBoxItem::off, juce::dontSendNotification);
    addAndMakeVisible (cueModeBox);

    addHeaderButton (extInButton, nullptr, true, false);
    extInButton.onClick = [this] { showMicSettings(); };

    // REC's tooltip and click come with the recording control.
    addHeaderButton (recButton, nullptr, true, true);
    setButtonColours (recButton, juce::Colour (recRed), juce::Colour (recRed), juce::Colour (recTextOff), Palette::colour (Palette::text));
    buildRecordingControl();

    recordClockLabel.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::bold));
    recordClockLabel.setColour (juce::Label::textColourId, juce::Colour (recRed));
    recordClockLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (recordClockLabel);
    cueModeBox.onChange = [this] { cueModeChanged(); };

    addHeaderButton (cueDeviceButton, nullptr, false, false);
    cueDeviceButton.onClick = [this] { showCueDeviceMenu(); };
}

// "EXT DEVICE" with no cue device running asks for one; switching back to
// "CUE OFF" or "SPLIT L/R" leaves the cue device open for the next time.
void MainComponent::cueModeChanged()
{
    switch (cueModeBox.getSelectedId())
    {
        case CueModeBoxItem::off: engine.cueMode = CueMode::off; break;
        case CueModeBoxItem::split: engine.cueMode = CueMode::split; break;
        case CueModeBoxItem::externalDevice:
            engine.cueMode = CueMode::externalDevice;
            if (! engine.cueOutput.isRunning())
                showCueDeviceMenu();
            break;
        default: break;
    }
}
