#include "ui/main/MainComponent.h"

#include "app/AudioDeviceSettings.h"
#include "controls/SamplePadsFile.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MouseDownButtons.h"

namespace
{
constexpr int timerIntervalMs = 100;
constexpr double focusAfterMs = 300.0, clicksAcceptedAfterMs = 2500.0;
}   // namespace

MainComponent::MainComponent (HubCore& hubCore)
    : core (hubCore),
      engine (hubCore.engine),
      midiMapper (hubCore.midiMapper),
      startUpSteps (hubCore.clockMs)
{
    stackPanels();
    wireDecks();
    wireHeaderAndPlaylist();
    // Every panel has written its start sound: this is what a reset comes back to.
    core.sessions.rememberFirstLaunch();
    readMappingsAndPads();
    layerOverlays();
    startWindow();
}

MainComponent::~MainComponent()
{
    // The tool windows and the delay call-out close, and no click anywhere may
    // reach this component's listeners once it starts going.
    menus.setup.audioSettingsWindow = nullptr;
    // The MIDI mapping window closes, and a change it left pending is written.
    learnMenus.closeMappingEditor();
    vinylDelayCallout.close();
    learnOverlay.stopListeningToClicks();
    // Nothing may poll the engine or the panels while they are being taken down.
    stopTimer();
    startUpSteps.stop();
    core.learn.cancelPending();
    // DUB IT steps, a room restore still waiting for a THROW's tail and a cue
    // preview still loading end with the window, as the gestures that started them.
    core.gestures.cancelPending();
    AudioDeviceSettings::save (engine);
    // A take still running when the window closes ends here, with its files
    // complete, before the engine and its devices go.
    core.recording.stopRecorders();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    removeKeyListener (this);
    midiMapper.windowHearsKeyPresses = nullptr;
    midiMapper.useKeySource (nullptr);

    // The learn state is process-wide and its predicates capture this component:
    // a later paint by any look-and-feel must find them empty, not call in here.
    learnHasMidiMapping = nullptr;
    learnHasKeyMapping = nullptr;
    midiLearnModeOn = false;
    keyAssignModeOn = false;
    learnTargetControl = nullptr;

    // The engine, the mapper and its targets stay with the core: nothing of
    // theirs may call into this component or its panels once they are gone.
    midiMapper.detachWindow();
    core.radio.setListener (nullptr);
    core.loads.setListener (nullptr);
    core.sessions.setFace (nullptr);
    core.gestures.removeListener (&deckGestures);
    core.gestures.sirenSlotHost = &core.siren;
    core.pads.removeListener (&padWiring);
    core.learn.setListener (nullptr);
    engine.onInputAccessDenied = nullptr;
}

void MainComponent::startTimedStartUp()
{
    // A click made while the window is still appearing must not start a deck or
    // open a menu: clicks count only after 2.5 s.
    setInterceptsMouseClicks (false, false);
    startUpSteps.add (clicksAcceptedAfterMs, [this] { setInterceptsMouseClicks (true, true); });
    startUpSteps.add (focusAfterMs, [this] { grabKeyboardFocus(); });
    startUpSteps.start();
}

// The panels, built by the member list, made children in their stacking
// order, each with the wiring that comes with it.
void MainComponent::stackPanels()
{
    // The sample-pad, crossover, siren and playlist panels are stacked above
    // these, each with its wiring.
    addAndMakeVisible (*deckContainer);
    addAndMakeVisible (*eqPanel);
    addAndMakeVisible (*reverbPanel);
    addAndMakeVisible (*delayPanel);
    deckWiring.wireMeters();
    effects.connectPanels();
    padWiring.showSamplePadPanel();
    effects.showCrossoverPanel();
    effects.showSirenPanel();
    playlistHome.showDocked (&core.gestures.vinylStopMode);
}

// The deck panels' clicks, gestures, pads, sound, transport, inputs and loads.
void MainComponent::wireDecks()
{
    deckWiring.wirePanelClicks();
    // The deck panels' other callbacks are installed here, in pairs, with the
    // delay panel's feedback and band callbacks between them.
    deckGestures.wire();
    deck1Panel->pads = &core.pads;
    deck2Panel->pads = &core.pads;
    deckWiring.wireSoundCallbacks();
    padWiring.wireDeckPads();
    padWiring.refreshDeckPadNames();
    deckWiring.wireTransport();
    deckWiring.wireInputs();
    deckWiring.wireLoads();
}

// The header's controls, the playlist's callbacks and the sessions' face.
void MainComponent::wireHeaderAndPlaylist()
{
    headerWiring.buildGroups();
    // The playlist panel's callbacks and the engine's deck-loaded callbacks are installed here.
    deckWiring.connectPlaylistPanel();
    headerWiring.buildModeButtons();
    headerWiring.switchVinylStopModeOn();
    headerWiring.buildCueAndRecording();
    sessionFace.connect();
    // The deck panels' last callbacks and the playlist's cue preview are installed here.
    deckWiring.connectDecksToPlaylist();
}

// The core's targets reach this window; the stored mappings and pads are read.
void MainComponent::readMappingsAndPads()
{
    targets.attach();
    midiMapper.useKeySource (&keySource);
    core.learn.loadMappings();
    core.pads.loadAtStart();
    padWiring.refreshDeckPadNames();
    core.learn.setListener (&clickLearn);
}

// The learn's overlay and the notices over both faces, and the compact
// player's ways back into this one.
void MainComponent::layerOverlays()
{
    // The header's pulsing dots stand over every panel, under a learn's marks;
    // the compact player hides them.
    learnOverlay.paintBeneath = [this] (juce::Graphics& g) {
        if (dotsShown())
            header.paintDots (g);
    };
    learnOverlay.onControlClicked = [this] (juce::Component* clicked) { clickLearn.handleLearnClick (clicked); };
    learnOverlay.standsForTarget = [this] (juce::Component* control) {
        return clickLearn.resolveControlParamId (control).isNotEmpty();
    };
    learnMenus.refreshControlMap = [this] { clickLearn.rebuildLearnControlMap(); };
    learnMenus.targetOfControl = [this] (juce::Component* control) { return clickLearn.resolveControlParamId (control); };
    learnMenus.showBox = [this] (const RecordingDialogs::Box& box) { recordingDialogs->showBox (box, [] (int) {}); };
    addAndMakeVisible (learnOverlay);
    addChildComponent (noticeStrip);
    noticeStrip.onHeightChanged = [this] { noticesChanged(); };
    compact.noticeHeight = [this] (int width) { return noticeStrip.heightFor (width); };
    drawers.onPlaylistClosed = [this] { playlistHome.dock(); };
    compact.releasePlaylistFromDrawer = [this] { playlistHome.releaseFromDrawer(); };
    compact.placePlaylistInColumn = [this] { playlistHome.placeInColumn(); };
    compact.showSirenSlotMenu = [this] { showSirenSlotMenu(); };
    compact.showsOnBothFaces = [this] (const juce::Component& child) { return &child == &learnOverlay || &child == &noticeStrip; };
}

// The window's size, keys, timer and timed start-up.
void MainComponent::startWindow()
{
    setSize (initialWidth, initialHeight);
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    midiMapper.windowHearsKeyPresses = [this] { return hearsKeyPresses(); };
    // Deck 1 is made the primary deck here.
    startTimer (timerIntervalMs);
    startTimedStartUp();
    core.learn.openDevicesAtStart (startUpSteps);
    makeButtonsTriggerOnMouseDown (*this);
    // The header makes room for the recording clock while it shows.
    header.onClockShownChanged = [this] {
        resized();
        repaint (0, 0, getWidth(), MainLayout::maxHeaderHeight);   // the third group's box moved
    };
}
