#pragma once

#include "ui/windows/AudioSettingsWindow.h"
#include "app/HubCore.h"
#include "app/SessionDocument.h"
#include "app/TimedSteps.h"
#include "ui/windows/DrawStylePanel.h"
#include "engine/AudioEngine.h"
#include "midi/MidiMapper.h"
#include "ui/decks/DeckContainer.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/ClickLearn.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/LearnMenus.h"
#include "ui/main/LearnOverlay.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainMenuItems.h"
#include "ui/main/MainTargets.h"
#include "ui/main/RadioDeckDisplay.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/main/SectionRule.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "ui/playlist/PlaylistPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ReverbPanel;
class SirenPanel;
class DelayPanel;

// One deck's panel on the deck's player and blocks of `engine`, titled `title`.
std::unique_ptr<PlayerPanel> makePlayerPanel (AudioFilePlayer& player, const juce::String& title, TapeDelay& delay,
                                              SpringReverb& reverb, TapeStop& tapeStop, DeckRewind& rewind,
                                              DeckFilter& filter);

// The root of the full-control face and the owner of everything the performer
// works with: the look-and-feel, the engine, the header controls, the panels,
// the drawers (through its drawer host) and tool windows, and the compact
// player once built. It lays out the header and the main column, runs the
// 100 ms timer that is the one place polling the engine for the interface, and
// switches into and out of the compact player.
//
// Members are built in declaration order and destroyed in reverse, and several
// hold references into others (panels into the engine, everything drawn into
// the look-and-feel): a new member goes at its marked place below.
// Message thread only.
class MainComponent : public juce::Component,
                            // The window's one drag-and-drop container: a playlist row
                            // dragged to a deck runs here, where the deck's timer asks
                            // whether a drag is still in progress.
                            public juce::DragAndDropContainer,
                            public juce::FileDragAndDropTarget,
                            public juce::KeyListener,
                            public juce::Timer,
                            private RadioController::Listener,
                            private DeckLoadController::Listener,
                            private SessionController::Face,
                            private DubGestureController::Listener,
                            private PadController::Listener
{
public:
    static constexpr int initialWidth = 1440, initialHeight = 800;

    // Installs the look-and-feel as the framework default and applies the start
    // theme from the settings file before anything else is built. Works on
    // `core`'s engine and mapper, which outlive it; the radio plays the core's
    // stations. Everything it times runs on the core's clock: the radio's
    // failover, the timed start-up (clicks ignored for 2.5 s, focus at 0.3 s,
    // the MIDI devices), the learn's and the drawers' timings.
    explicit MainComponent (HubCore& core);
    // Saves the audio keys, ends a running recording, stops the timer, clears the
    // default look-and-feel and the process-wide learn state, and leaves the
    // core's engine and mapper with nothing that calls back in here; then the
    // members go.
    ~MainComponent() override;

    //==========================================================================
    // Layout and painting (MainComponentPaint.cpp, MainLayout.h).
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Every 100 ms, from the end of construction until the destructor starts
    // (MainComponentTimer.cpp).
    void timerCallback() override;

    //==========================================================================
    // Keyboard, mouse and file drops (MainComponentInput.cpp).

    // A click on the component's own surface takes the keyboard focus.
    void mouseDown (const juce::MouseEvent& event) override;
    // Registered on itself, so it hears every key press no child consumed:
    // Ctrl+Shift+C switches between this face and the compact player. Every
    // other key is left to the framework (true: consumed).
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    static bool isCompactModeShortcut (const juce::KeyPress& key);
    // True as soon as one path is an accepted audio file.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==========================================================================
    // Views.
    // Shows the view singleDeckView asks for; the deck container and the decks
    // join it when they exist. Ends with a new layout.
    void applyDeckView();
    // true: the compact player (built on first use) covers everything;
    // false: the full-control layout returns. Ends by telling onCompactModeChanged.
    void setCompactMode (bool compact);

    //==========================================================================
    // Menus, drawers and call-outs, callable now by header handlers, deck
    // callbacks and MIDI targets; each does nothing until what it opens exists
    // (MainComponentDrawers.cpp).
    void showCueDeviceMenu();
    void showSirenSlotMenu();
    void togglePlaylistDrawer();
    void closePlaylistDrawer();
    // The playlist drawer's slid-out callback: the panel back under the decks,
    // only while the drawer still holds it (MainComponentPlaylistDrawer.cpp).
    void dockPlaylist();
    // Closes the playlist drawer and docks the panel at once, for a face that
    // takes the panel now (the compact player).
    void releasePlaylistFromDrawer();
    // The drawers' toggles, run by the drawer host.
    void toggleMasterDrawer() { drawers.toggleMasterDrawer(); }
    void showMicSettings() { drawers.showMicSettings(); }
    void showLineSettings() { drawers.showLineSettings(); }
    void showAudioSettingsWindow();
    void showVinylDelayCallout();

    // The cue device menu (MainComponentCueDevice.cpp): one enabled, unticked
    // item per output device of the cue device manager, ids 1..n in the list's
    // order. With none, the "No Devices" box instead.
    static juce::PopupMenu buildCueDeviceMenu (const juce::StringArray& names);
    // The menu's result: item `itemId` (1-based) of the list the menu was built
    // from, so a list that changed meanwhile cannot shift the choice. Opens it
    // and names it on CUE DEV, or says "Could not open: …"; 0 and ids outside
    // the list do nothing.
    void openCueDevice (int itemId, const juce::StringArray& names);
    // CUE DEV's text for a device: whole up to 14 characters, else its first 12
    // characters and "..".
    static juce::String cueDeviceButtonText (const juce::String& name);

    // The siren slot menu (MainComponentSirenMenu.cpp): the factory sounds in
    // three sub-menus (ids 100..162), then "Deck Slots" S1..S4 (ids 1..4). Empty
    // without a sirenSlotHost.
    juce::PopupMenu buildSirenSlotMenu() const;
    // 100..162 play that factory row, 1..4 recall that slot even when it is the
    // current one; anything else does nothing.
    void handleSirenSlotMenuResult (int id);

    //==========================================================================
    // The SETTINGS, THEME and AUDIO menus (MainComponentSettingsMenus.cpp,
    // MainComponentSettingsResults.cpp): built with the ticks of the moment,
    // shown under their button, the choice handled when it comes back (0 and
    // unknown ids do nothing).
    juce::PopupMenu buildSettingsMenu() const;
    juce::PopupMenu buildThemeMenu();   // ticks the theme settings.xml holds
    juce::PopupMenu buildAudioMenu() const;
    void showSettingsMenu();
    void showThemeMenu();
    void showAudioMenu();
    void handleSettingsMenuResult (int id);
    void handleThemeMenuResult (int id);
    void handleAudioMenuResult (int id);
    // The MIDI and key-assignment items of the SETTINGS menu (SettingsMenuItem::midiLearn
    // to resendMidiState, keyAssign, clearKeyAssignments).
    void handleMidiSettingsItem (int id) { learnMenus.handleMidiSettingsItem (id); }
    // The draw-style colour editor (MainComponentDrawStyle.cpp): opens it over the
    // middle of this component, or closes it without saving when it is open.
    void toggleDrawStylePanel();
    // After every colour change of the editor: "dots" sliders take the new ring
    // colour, every panel takes its palette colours again (a look-and-feel
    // change) and the whole window repaints.
    void refreshThemeColours();
    // Every slider named "dots" under `root` (itself included) takes the palette's knobRing.
    static void recolourDotsSliders (juce::Component& root);
    // DONE: stores the Custom theme when it is current, then closes the editor
    // with a posted call (the call comes from the editor's own button).
    void saveCustomTheme();
    // The single waveform colours of both menus: Amber, Green, Cyan, Blue, Magenta, White.
    static constexpr std::array<juce::uint32, 6> singleWaveformColours { 0xffe08040, 0xff40d070, 0xff30c8d8,
                                                                         0xff5080f0, 0xffd050c0, 0xffe8dcc8 };

    //==========================================================================
    // The main column's sections (MainComponentSections.cpp).

    // Every collapsible panel's fold box lands here with the section it opened or
    // closed: opening one that does not fit beside the open ones leaves it the
    // only open section; closing never closes another. Panels not built are
    // skipped. Ends with a new layout.
    void applySectionRule (ColumnSection section, bool expanded);

    //==========================================================================
    // Deck transport and loads (MainComponentDecks.cpp, MainComponentLoads.cpp).

    // PLAY on deck 0 or 1: leaves radio mode, then starts the deck alone, or
    // beside the other one while a deck is on cue with the cue bus on.
    void playDeckFromPanel (int deck);
    // PLAY off: a vinyl stop in vinyl-stop mode, else the player's fade; deck 1
    // in radio mode leaves the radio instead (after its vinyl stop).
    void pauseDeckFromPanel (int deck);
    // A file for deck 0 or 1 from a drop or the playlist: at once while the deck
    // does not play, else after "Replace Currently Playing Track?".
    void requestDeckLoad (int deck, const juce::File& file);
    // The load itself, by the view's rules (DeckLoadController::loadByView).
    // The title changes only once the file is in.
    void loadDeckDirect (int deck, const juce::File& file)
    {
        core.loads.loadByView (deck, file, singleDeckView, core.gestures.vinylStopMode);
    }
    // The system refused the capture device.
    void showMicrophoneAccessNotice();

    //==========================================================================
    // The playlist's deck, siren, rewind, load and cue callbacks, and the decks'
    // NEXT, restart and own loads into the playlist (MainComponentPlaylist.cpp).

    // A deck took a file by another route than the playlist's own loads: its
    // entry becomes current and its tempo the engine's.
    void markPlaylistTrack (int deck, const juce::File& file);

    //==========================================================================
    // Sample pads (MainComponentPads.cpp), loaded, cleared and saved by the
    // core's pads: the "Load sample for pad X" chooser of the decks, whose file
    // the core's pads load; both decks' pads and the pad panel show the bank
    // whenever the core's pads tell of a change.
    void choosePadFile (int pad);
    void padsChanged() override;

    //==========================================================================
    // Radio (MainComponentRadio.cpp): the RADIO menu, starting and stopping a
    // station, and the switch to the next station when one fails.

    // The RADIO button's click: the station menu under the button.
    void showRadioMenu();
    // Built afresh for each click: 1..3 the stations (the current one ticked while
    // a station plays), 9 "Stop Radio" (only while one plays).
    juce::PopupMenu buildRadioMenu() const;
    // 1..3 start that station, 9 stops the radio, anything else does nothing.
    void handleRadioMenuResult (int result);

    // The core's radio (RadioController): a station started (stopping every
    // recording and both decks first), the radio left, the failover check.
    void startRadioStation (int index) { core.radio.startStation (index); }
    void stopRadio() { core.radio.stop(); }
    void failOverStation() { core.radio.failOver(); }

    //==========================================================================
    // Recording: the REC button, its chooser and boxes, the clock
    // (MainComponentRecording.cpp, MainComponentRecordingStop.cpp).

    // REC's click, after its toggle changed. On: the "Save Recording As" chooser
    // (refused in radio mode). Off: stops the recording and reports what was saved.
    void toggleRecording();
    // The chooser's result: the "Recording Format" box for the master, or the
    // stems started at once. An empty file switches REC off.
    void showRecordingFormatDialog (const juce::File& chosen);

    //==========================================================================
    // The SESSION menu and its dialogs (MainComponentSessions.cpp), the face's
    // sections of a session (MainComponentSessionPanels.cpp) and of the reset
    // (MainComponentReset.cpp); the sessions themselves are the core's
    // (SessionController). Failures are never shown: a session that cannot be
    // written or read changes nothing it should not.

    // SESSION's click: the menu under the button, built from the recent list of
    // the moment, whose copy the result keeps.
    void showSessionMenu();
    // "SESSION" header, 1 "Save Session...", 2 "Load Session...", 4 "Load Last
    // Session" (enabled only when there is one), "Recent Sessions" with
    // 100 + i for each entry i of `recent` whose file exists (only when `recent`
    // is not empty), 3 "Reset to Defaults".
    static juce::PopupMenu buildSessionMenu (const juce::StringArray& recent, bool lastSessionExists);
    // 1 save dialog, 2 load dialog, 3 the reset question, 4 the last session and
    // 100 + i entry i of `recent`, each only when its file still exists.
    void handleSessionMenuResult (int id, const juce::StringArray& recent);
    // "Save Session" on the sessions folder and "Session <date time>.twh".
    void showSaveSessionDialog();
    // The chooser's answer: the name takes the "twh" extension; an existing file
    // is replaced only after "Replace existing session?". Empty: nothing.
    void saveChosenSession (const juce::File& chosen);
    static juce::File defaultSessionFile (juce::Time now);
    void showLoadSessionDialog();
    void refreshPanelsFromEngine();
    void refreshBandButtons();
    // INIT and "Reset to Defaults": the "Reset to Defaults?" box; Reset
    // Everything resets, Cancel does nothing.
    void confirmResetToDefaults();
    // Everything back to its first-launch state (not the sessions, the mappings,
    // the cue routing or the capture device).
    void resetToDefaults() { core.sessions.resetToDefaults(); }

private:
    void wireSessionButtons();
    // The face's part of a session and of the reset (SessionController::Face).
    std::vector<SessionSnapshot::Track> writeFaceSections (juce::XmlElement& document) override;
    void readFaceSections (const juce::XmlElement& document) override;
    void sessionApplied() override { refreshPanelsFromEngine(); }
    void resetFaceLists() override;
    void resetFace() override;
    void readDeckSlots (const juce::XmlElement& section);
    void readPlaylistSection (const juce::XmlElement& section);
    void readVinylSettings (const juce::XmlElement& section);
    void resetHeaderModes();
    void resetPanels();

public:
    //==========================================================================
    // Members, in the order they are built.

    // The main window installs its compact-window geometry here.
    std::function<void (bool compact)> onCompactModeChanged;

    // What the window works on; it outlives every member below.
    HubCore& core;
    AudioEngine& engine;
    // The panels and this component register their targets; the destructor takes them back.
    MidiMapper& midiMapper;

private:
    // Built before and destroyed after everything it draws.
    RudovEzezareLookAndFeel lookAndFeel;

public:

    // Tooltips after 600 ms; made at the end of construction.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    std::unique_ptr<PlayerPanel> deck1Panel, deck2Panel;
    // Shows deck 1 alone or both decks; holds the panels without owning them.
    std::unique_ptr<DeckContainer> deckContainer;
    std::unique_ptr<EQPanel> eqPanel;
    // The spring reverb's panel; folds and opens with the delay panel beside it.
    std::unique_ptr<ReverbPanel> reverbPanel;
    // The main tape echo, on the engine's echo and tempo.
    std::unique_ptr<DelayPanel> delayPanel;
    // The eight pads, four by two; the full-control layout gives it no size.
    std::unique_ptr<SamplePadPanel> samplePadPanel;
    std::unique_ptr<CrossoverPanel> crossoverPanel;
    // The dub siren, with its four slots filled; also the decks' and menus'
    // SirenSlotHost.
    std::unique_ptr<SirenPanel> sirenPanel;

    // On the engine's two deck players; docked under the decks, in the playlist
    // drawer or in the compact player, never rebuilt. Its callbacks stay empty
    // until deck loading is wired: PLAY and space then drive the players.
    std::unique_ptr<PlaylistPanel> playlistPanel;

    // Empty until the first switch to the compact face.
    std::unique_ptr<CompactPlayerComponent> compactPlayer;
    bool compactMode = false;
    // The playlist panel is inside the compact player.
    bool playlistInCompactPlayer = false;

    // The header's strip, logo and controls; this component wires their clicks.
    HeaderBar header;

    // The limiter took more than 0.5 % / 7 % of the gain at the last tick.
    bool limiterActive = false, limiterHot = false;
    // Open sections of the main column; all start collapsed.
    bool delayReverbExpanded = false, eqExpanded = false, sirenExpanded = false, crossoverExpanded = false;
    // Mirror of the docked playlist panel's own expanded flag.
    bool playlistExpanded = true;
    // The playlist panel is inside the playlist drawer.
    bool playlistInDrawer = false;
    // "^" docked, "v" while the playlist is in its drawer.
    juce::TextButton popOutButton { "^" };

    // The draw-style colour editor while it is open.
    std::unique_ptr<DrawStylePanel> drawStylePanel;

    // Null until first shown; closing it only hides it.
    std::unique_ptr<AudioSettingsWindow> audioSettingsWindow;

    // Deck 1's radio face; null until deck 1's panel is given (the display steps
    // are then skipped; starting, stopping and the failover still work).
    RadioDeckDisplay* deck1RadioDisplay = nullptr;

    // The 1 DECK view (else 2 DECKS).
    bool singleDeckView = true;
    // The learn's flash, toast and badges over every panel, the controls a
    // click may learn and the listener for that click.
    LearnOverlay learnOverlay { midiMapper, core.learn, core.clockMs };
    // Learn by click: the mode buttons, the clicked control's target and what
    // the core's learn tells, shown on the header and the overlay.
    ClickLearn clickLearn { *this };

    // Every target the mapper may drive, registered once by the constructor
    // before the mappings are read.
    MainTargets targets { *this };
    // The MIDI learn and key-assign menus, the SETTINGS menu's MIDI items, the
    // mapping editor window and the learn audit.
    LearnMenus learnMenus { *this, header, midiMapper, core.learn };

    // The input, master and playlist drawers, children of this component.
    DrawerHost drawers { *this, engine, header, learnOverlay, popOutButton, core.clockMs };

    // 0 records the stereo master (one file or parts), 1 the three stems; the
    // SETTINGS menu writes it, a recording reads it when it starts.
    int recordingMode = RecordingMode::stereoMix;
    // The chooser and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> recordingDialogs;

private:
    // The siren panel built, its slots filled and its callbacks installed
    // (MainComponentPanels.cpp).
    void buildSirenPanel();
    // The deck panels (MainComponentDecks.cpp).
    void buildDeckPanels();
    void wireDeckMeters();
    void wireDeckPanelClicks();
    // The decks' sound controls to the engine's phasers, pad bus and radio level
    // (MainComponentDeckSound.cpp), and both decks' pad buttons to the pad bank.
    void wireDeckSoundCallbacks();
    void refreshDeckPadNames();
    // The pad panel and the decks' pad callbacks (MainComponentPads.cpp).
    void buildSamplePadPanel();
    void wireDeckPads();
    // The decks' echo, dub and siren slot callbacks (MainComponentGestures.cpp).
    void wireDeckGestures();
    void wireDeckEcho (PlayerPanel& panel, int deck);
    void mirrorDelayKnob (const PlayerPanel& caller, bool timeMode, float value);
    // What the core's gestures tell: the reverb panel follows THROW, a deck's
    // send knob DUB IT.
    void reverbChangedByGesture() override;
    void dubItOpenedSend (int deck) override;
    // The decks' transport, microphone buttons and loads (MainComponentDecks.cpp,
    // MainComponentLoads.cpp).
    void wireDeckTransport();
    void wireDeckInputs();
    void wireDeckLoads();
    // A deck holds a new file: its panel shows it, the playlist marks it.
    void deckFileLoaded (int deck, const juce::File& file) override;
    // The playlist's callbacks and the decks' calls into it (MainComponentPlaylist.cpp).
    void connectPlaylistPanel();
    void connectDecksToPlaylist();
    void setEngineTempo (double bpm);

    // Construction steps (MainComponentHeader.cpp; the playlist in MainComponent.cpp).
    void buildPlaylistPanel();
    void buildHeaderGroups();
    void buildHeaderModeButtons();
    void switchVinylStopModeOn();
    void buildHeaderCueAndRecording();
    void copyCrossoverSplitsToEcho();
    void connectEqualiserPanel();
    // The reverb panel's meter source and fold box (MainComponentReverb.cpp).
    void connectReverbPanel();
    // The delay panel's callbacks (MainComponentDelay.cpp).
    void connectDelayPanel();
    void connectDelayFeedbackAndBands();
    // The delay's SYNC asks for a tempo: the playing deck's file is estimated in
    // the background; only the latest request's answer is applied
    // (MainComponentDelayTempo.cpp).
    void connectDelayTempoRequest();
    void requestDelayTempo();
    void applyDetectedTempo (double bpm, int request);
    int latestTempoRequest = 0;
    void connectCrossoverTrims();
    // Crossover panel (MainComponentCrossover.cpp).
    void buildCrossoverPanel();
    // Split 1 moves the echo's low band corner, split 2 its high one.
    void crossoverSplitChanged (int split, float hz);
    void startTimedStartUp();
    // The vinyl stop / rewind delay call-out while it is open; it owns itself
    // and is deleted with the main component, whose engine its knobs write.
    juce::Component::SafePointer<juce::CallOutBox> vinylDelayCallout;
    juce::Component::SafePointer<juce::Component> vinylDelayContent;
    std::unique_ptr<juce::Component> makeVinylDelayContent();
    void placePlaylistInColumn();

    // Menu steps.
    void addAudioItems (juce::PopupMenu& menu, int offset) const;
    void addAppearanceItems (juce::PopupMenu& menu) const;
    void showMenuUnder (juce::Button& button, juce::PopupMenu menu, void (MainComponent::*handle) (int));
    bool handleAudioItem (int id);
    void setVinylStopSpeed (int speed);
    void chooseWaveformColour (int item);
    // After a theme or appearance choice: as refreshThemeColours, for this component's tree.
    void repaintAppearance();

    // Header click handlers (MainComponentHeader.cpp).
    void installHeaderModeHandlers();
    void cueModeChanged();

    // Layout and painting (MainComponentPaint.cpp).
    void layOutDockedPlaylist (const MainLayout::Result& layout);
    bool dotsShown() const;

    // Timer steps (MainComponentTimer.cpp).
    void updateLimiterState();
    void repaintPulsingDots();
    void resizeWindowForCompactPlayer (int height);

    // Views and the compact player (MainComponentCompact.cpp).
    void showDeckViewRadioTexts();
    void buildCompactPlayer();
    void installCompactWindowCallbacks();
    void installCompactDeckCallbacks();
    void showPlaylistInCompactPlayer (bool show);
    void returnPlaylistFromCompactPlayer();
    void showCompactPlayerSections();
    void compactPrevious();
    void compactNext();
    void compactFilesDropped (const juce::StringArray& files);

    // Radio (MainComponentRadio.cpp).
    void buildRadioButton();
    // What the core's radio tells: REC off before a start, the RADIO button and
    // deck 1's face after it and after a stop, the notice of a failed station.
    void radioStationStarting() override;
    void radioStationStarted (const Station& station) override;
    void radioStopped() override;
    void radioStationFailed (const Station& failed, const Station& next, double nowMs) override;
    // The station display and the failover check while in radio mode.
    void updateRadioDisplay();
    void feedRadioDisplay (RadioDeckDisplay& deck);

    // Recording (MainComponentRecording.cpp, MainComponentRecordingStop.cpp).
    void buildRecordingControl();
    void formatDialogResult (int result, const juce::File& file, const juce::File& chosen);
    void confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems);
    // The core's recording (RecordingController) started, REC and the clock
    // following; a refusal switches REC off and says why.
    void startRecording (const juce::File& file, bool split, bool stems);
    void switchRecOff();
    void stopRecordingAndReport();
    bool stopFailedRecording();
    void hideRecordingClock();
    // Starting a station ends any recording (closes the files, REC off).
    void stopRecordingForRadio();
    // "Recording could not start" or "Recording stopped", with why and which file.
    void reportRecordingFailure (const RecorderStatus& status, const juce::String& droppedText);
    // The recording clock while a recording runs; a recorder that failed is
    // stopped and reported here.
    void updateRecordingDisplay();

    // Declared last, so no start-up step outlives anything it touches.
    TimedSteps startUpSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
