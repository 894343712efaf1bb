#include "ui/main/MainComponent.h"

#include "app/AudioDeviceSettings.h"
#include "controls/SamplePadsFile.h"
#include "app/SettingsFile.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/LearnHighlight.h"
#include "ui/main/MouseDownButtons.h"
#include "ui/main/StartAppearance.h"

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
    // Every panel built from here on is drawn by our look in the start theme.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    applyStartAppearance (SettingsFile::read().get());

    deckWiring.buildPanels();
    eqPanel = std::make_unique<EQPanel> (core.equaliser);
    reverbPanel = std::make_unique<ReverbPanel> (core.reverb);
    delayPanel = std::make_unique<DelayPanel> (core.delay);
    // The sample-pad, crossover, siren and playlist panels are built after them
    // and made visible with the deck container.
    addAndMakeVisible (*deckContainer);
    addAndMakeVisible (*eqPanel);
    addAndMakeVisible (*reverbPanel);
    addAndMakeVisible (*delayPanel);
    deckWiring.wireMeters();
    effects.connectPanels();
    padWiring.buildSamplePadPanel();
    effects.buildCrossoverPanel();
    effects.buildSirenPanel();
    buildPlaylistPanel();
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

    buildHeaderGroups();
    // The playlist panel's callbacks and the engine's deck-loaded callbacks are installed here.
    deckWiring.connectPlaylistPanel();
    buildHeaderModeButtons();
    switchVinylStopModeOn();
    buildHeaderCueAndRecording();
    sessionFace.connect();
    // The deck panels' last callbacks and the playlist's cue preview are installed here.
    deckWiring.connectDecksToPlaylist();
    // Every panel has written its start sound: this is what a reset comes back to.
    core.sessions.rememberFirstLaunch();

    targets.attach();
    midiMapper.useKeySource (&keySource);
    core.learn.loadMappings();
    core.pads.loadAtStart();
    padWiring.refreshDeckPadNames();
    core.learn.setListener (&clickLearn);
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
    drawers.onPlaylistClosed = [this] { dockPlaylist(); };
    compact.releasePlaylistFromDrawer = [this] { releasePlaylistFromDrawer(); };
    compact.placePlaylistInColumn = [this] { placePlaylistInColumn(); };
    compact.showSirenSlotMenu = [this] { showSirenSlotMenu(); };
    compact.showsOnBothFaces = [this] (const juce::Component& child) { return &child == &learnOverlay || &child == &noticeStrip; };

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

void MainComponent::buildPlaylistPanel()
{
    playlistPanel = std::make_unique<PlaylistPanel> (&engine.deck1Player, &engine.deck2Player);
    playlistPanel->clock = core.wrappingMilliseconds();
    playlistPanel->expanded = column.playlistExpanded;
    // The "-" / "+" corner and a drop on the collapsed strip open or close the
    // list: the column is laid out again around its new height.
    playlistPanel->onLayoutChanged = [this] {
        column.playlistExpanded = playlistPanel->expanded;
        resized();
        repaint();
    };
    playlistPanel->setVinylStopModeFlag (&core.gestures.vinylStopMode);
    addAndMakeVisible (*playlistPanel);
}
