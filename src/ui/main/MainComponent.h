#pragma once

#include "app/AudioSettingsWindow.h"
#include "app/SettingsDrawer.h"
#include "engine/AudioEngine.h"
#include "ui/decks/DeckContainer.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/HeaderLogo.h"
#include "ui/main/MainLayout.h"
#include "ui/main/RadioDeckDisplay.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/main/SectionRule.h"
#include "ui/main/TimedSteps.h"
#include "ui/playlist/CompactPlayerComponent.h"
#include "ui/playlist/PlaylistPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SirenPanel;

// One deck's panel on the deck's player and blocks of `engine`, titled `title`.
std::unique_ptr<PlayerPanel> makePlayerPanel (AudioFilePlayer& player, const juce::String& title, TapeDelay& delay,
                                              SpringReverb& reverb, TapeStop& tapeStop, DeckRewind& rewind,
                                              DeckFilter& filter);

// The root of the full-control face and the owner of everything the performer
// works with: the look-and-feel, the engine, the header controls, the panels,
// the drawers and tool windows, and the compact player once built. It lays out
// the header and the main column, runs the 100 ms timer that is the one place
// polling the engine for the interface, and switches into and out of the
// compact player.
//
// Members are built in declaration order and destroyed in reverse, and several
// hold references into others (panels into the engine, everything drawn into
// the look-and-feel): a new member goes at its marked place below.
// Message thread only.
class MainComponent final : public juce::Component,
                            // The drag-and-drop container base goes here.
                            public juce::FileDragAndDropTarget,
                            public juce::KeyListener,
                            public juce::Timer
{
public:
    static constexpr int initialWidth = 1440, initialHeight = 800;

    // Installs the look-and-feel as the framework default and applies the start
    // theme from the settings file before anything else is built. The radio plays
    // from `stations` and times its failover with `millisecondClock`; the timed
    // start-up (clicks ignored for 2.5 s, focus at 0.3 s) runs on `startUpClockMs`.
    // Tests give their own; by default the built-in stations and the
    // high-resolution counter.
    explicit MainComponent (StationTable stations = StationTable(),
                            std::function<double()> millisecondClock = {},
                            std::function<double()> startUpClockMs = {});
    // Saves the audio keys, ends a running recording, stops the timer, clears the
    // default look-and-feel and the process-wide learn state, then the members go.
    ~MainComponent() override;

    //==========================================================================
    // Layout and painting (MainComponentPaint.cpp, MainLayout.h).
    void paint (juce::Graphics& g) override;
    // The REC and RADIO dots, over the buttons that would hide them.
    void paintOverChildren (juce::Graphics& g) override;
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
    void toggleMasterDrawer();
    // Until the input drawer exists these only switch MIC, LINE and EXT IN off.
    void showMicSettings();
    void showLineSettings();
    void showAudioSettingsWindow();
    void showVinylDelayCallout();

    // Settings drawers (MainComponentSettingsDrawers.cpp). The input drawer in
    // view `type` (1 microphone, 2 line): opens it, switches the view in place,
    // or closes it when that view is already open.
    void showInputDrawer (int type, const juce::String& title, int contentHeight);
    // Clicks anywhere in the application close an open settings drawer they
    // fall outside of; the listener is made by the first drawer toggle.
    void installDrawerDismissListener();
    // True, once, for a toggle within 250 ms of a click-outside dismissal: the
    // click that closed a drawer must not reopen it through its own handler.
    bool consumeDrawerDismissClick();
    void handleDrawerDismissClick (const juce::MouseEvent& event);
    void dismissDrawerIfOutside (SettingsDrawer* drawer, juce::Point<int> screenPosition, juce::uint32 now);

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
    // The MIDI and key-assignment items of the SETTINGS menu (200..205, 301, 302).
    void handleMidiSettingsItem (int id);
    void toggleDrawStylePanel();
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
    // The load itself, by the view's rules: the two-deck view and deck 1's first
    // load only cue it, a playing deck in vinyl-stop mode takes it after the
    // stop, otherwise it starts. The title changes only once the file is in.
    void loadDeckDirect (int deck, const juce::File& file);
    // The system refused the capture device.
    void showMicrophoneAccessNotice();

    //==========================================================================
    // Sample pads: the pad file read into the engine's pads at start, and written
    // after every pad load or clear. Failures are silent.
    void loadSamplePads();
    void saveSamplePads();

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

    // Plays row `index` (clamped to 0..2) on deck 1 from "Connecting...", the
    // current station included. Stops every recording and both decks first.
    void startRadioStation (int index);
    // Leaves radio mode; returns at once, and is harmless when no station plays.
    void stopRadio();
    // Every timer tick in radio mode: gives a failed, silent or unreachable station
    // way to the next one after a notice of 6.5 s.
    void failOverStation();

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
    // Members, in the order they are built.

    // The main window installs its compact-window geometry here.
    std::function<void (bool compact)> onCompactModeChanged;

private:
    // Built before and destroyed after everything it draws.
    RudovEzezareLookAndFeel lookAndFeel;

public:
    // Destroyed after every panel that holds references into it.
    AudioEngine engine;

    // The embedded logo; invalid when it could not be decoded (no logo is drawn).
    juce::Image logoImage;
    // Tooltips after 600 ms; made at the end of construction.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    std::unique_ptr<PlayerPanel> deck1Panel, deck2Panel;
    // Shows deck 1 alone or both decks; holds the panels without owning them.
    std::unique_ptr<DeckContainer> deckContainer;
    std::unique_ptr<EQPanel> eqPanel;
    // The reverb, delay and sample-pad panels go here, in that order.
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

    juce::TextButton playlistButton { "PLAYLIST" }, masterButton { "MASTER" }, initButton { "INIT" };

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

    // The playlist drawer and the custom colour panel go here.

    juce::TextButton settingsButton { "SETTINGS" }, midiLearnButton { "MIDI LEARN" }, keyAssignButton { "KEY ASSIGN" },
        micButton { "MIC" }, lineButton { "LINE" }, themeButton { "THEME" }, oneDeckButton { "1 DECK" },
        twoDecksButton { "2 DECKS" }, vinylStopModeButton { "VINYL STOP MODE" };
    // Cue routing: "CUE OFF" (1), "SPLIT L/R" (2), "EXT DEVICE" (3).
    juce::ComboBox cueModeBox;
    juce::TextButton cueDeviceButton { "CUE DEV" }, extInButton { "EXT IN" };
    // REC starts and stops the session recording; the clock beside it shows how long it runs.
    juce::TextButton recButton { "REC" };
    juce::Label recordClockLabel;
    // RADIO opens the station menu.
    juce::TextButton radioButton { "RADIO" }, audioSetupButton { "AUDIO SETUP" }, sessionButton { "SESSION" };

    // Null until first shown; closing it only hides it.
    std::unique_ptr<AudioSettingsWindow> audioSettingsWindow;
    // The MIDI mapping window goes here.

    // Deck 1 plays a radio station; only starting and stopping the radio write it.
    bool radioMode = false;
    // The current station row, 0..2.
    int radioStationIndex = 0;
    // Failover state, in milliseconds of the radio clock.
    double radioStartTime = 0.0;
    bool failoverPending = false;
    double failoverTime = 0.0;
    int failoverStation = 0;
    // Deck 1's radio face; null until deck 1's panel is given (the display steps
    // are then skipped; starting, stopping and the failover still work).
    RadioDeckDisplay* deck1RadioDisplay = nullptr;

    // The 1 DECK view (else 2 DECKS).
    bool singleDeckView = true;
    // VINYL STOP MODE; switched on by the constructor.
    bool vinylStopMode = false;
    // 0 slow, 1 medium, 2 fast.
    int vinylStopSpeed = 1;
    bool vinylStopDelayOn = true, vinylRewindDelayOn = true;
    bool deck1LoadedOnce = false;
    // The reverb as it was when THROW was pressed, restored on release.
    struct SavedReverb
    {
        float room = 0.75f, damp = 0.3f, wet = 0.45f, dispersion = 0.62f;
        bool deck1SendOn = false, deck2SendOn = false;
        float deck1SendLevel = 1.0f, deck2SendLevel = 1.0f;
    };
    SavedReverb throwSavedReverb;
    int lastRandomSirenSlot = -1;

    // The MIDI mapper goes here.

    // The next control click picks a MIDI learn / key-assign target.
    bool midiLearnClickArmed = false, keyAssignClickArmed = false;
    // The flashed control goes here.
    // Millisecond counter (juce::Time::getMillisecondCounter) until which the
    // learn flash / the learn toast shows; the timer repaints until then.
    juce::uint32 learnFlashUntil = 0;
    // The toast's text goes here.
    juce::uint32 toastUntil = 0;
    // The learn control map and the learn mouse listener go here.

    // The playlist dismiss listener goes here.
    struct DrawerDismissListener final : juce::MouseListener
    {
        explicit DrawerDismissListener (MainComponent& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent& event) override { owner.handleDrawerDismissClick (event); }
        MainComponent& owner;
    };
    std::unique_ptr<DrawerDismissListener> drawerDismissListener;
    // Millisecond counter of the last click-outside dismissal; 0 when none or consumed.
    juce::uint32 lastDrawerDismissTime = 0;
    // The microphone and line panel and the drawer hosting it, built by the
    // first MIC, LINE or EXT IN. Until the input panel exists a plain component
    // of the content's height stands in its place.
    std::unique_ptr<juce::Component> extInputPanel;
    std::unique_ptr<SettingsDrawer> inputDrawer;
    // The master drawer and the master gain and limiter panel it hosts, built by
    // the first MASTER; the limiter targets and the master-gain target refresh
    // the panel through the two pointers, null until then.
    std::unique_ptr<SettingsDrawer> masterDrawer;
    std::unique_ptr<MasterLimiterPanel> masterLimiterPanel;
    MasterLimiterPanel* limiterTargetPanel = nullptr;
    MasterLimiterPanel* masterTargetPanel = nullptr;

    // 0 records the stereo master (one file or parts), 1 the three stems; the
    // SETTINGS menu writes it, a recording reads it when it starts.
    int recordingMode = 0;
    // The running recording: the chosen file (parts and stems take their names
    // from it), whether it is split into parts, whether it is the three stems.
    // Set when it starts; the path is emptied when it stops.
    juce::String recordingPath;
    bool recordingSplit = false;
    bool recordingStems = false;
    // The chooser and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> recordingDialogs;

    // The input drawer's view: 1 microphone, 2 line.
    int inputDrawerType = 1;

private:
    // The siren panel built, its slots filled and its callbacks installed
    // (MainComponentPanels.cpp).
    void buildSirenPanel();
    // The deck panels (MainComponentDecks.cpp).
    void buildDeckPanels();
    void wireDeckMeters();
    void wireDeckPanelClicks();
    void wireDeckTransport();
    void wireDeckInputs();
    void wireDeckLoads();

    // Construction steps (MainComponentHeader.cpp; the playlist in MainComponent.cpp).
    void buildPlaylistPanel();
    void buildHeaderGroups();
    void buildHeaderModeButtons();
    void switchVinylStopModeOn();
    void buildHeaderCueAndRecording();
    void addHeaderButton (juce::TextButton& button, const char* tooltip, bool toggles, bool headerFace);
    void copyCrossoverSplitsToEcho();
    void connectEqualiserPanel();
    void connectCrossoverTrims();
    // Crossover panel (MainComponentCrossover.cpp).
    void buildCrossoverPanel();
    // Split 1 moves the echo's low band corner, split 2 its high one.
    void crossoverSplitChanged (int split, float hz);
    void setEchoBandCorner (int split, float hz);
    void loadLogo();
    void startTimedStartUp();
    // The vinyl stop / rewind delay call-out while it is open; it owns itself
    // and is deleted with the main component, whose engine its knobs write.
    juce::Component::SafePointer<juce::CallOutBox> vinylDelayCallout;
    juce::Component::SafePointer<juce::Component> vinylDelayContent;
    std::unique_ptr<juce::Component> makeVinylDelayContent();
    void buildInputDrawer (int contentHeight);
    void buildMasterDrawer();
    void showInputButtons (bool open, int type);

    // Menu steps.
    void addAudioItems (juce::PopupMenu& menu, int offset) const;
    void addAppearanceItems (juce::PopupMenu& menu) const;
    void showMenuUnder (juce::Button& button, juce::PopupMenu menu, void (MainComponent::*handle) (int));
    bool handleAudioItem (int id);
    void setVinylStopSpeed (int speed);
    void chooseWaveformColour (int item);
    void repaintAppearance();

    // Header click handlers (MainComponentHeader.cpp).
    void installHeaderModeHandlers();
    void cueModeChanged();
    // Whether each drawer exists and is open (MainComponentDrawers.cpp): PLAYLIST
    // and MASTER show this, not their last click.
    bool playlistDrawerOpen() const;
    bool masterDrawerOpen() const;

    // Layout and painting (MainComponentPaint.cpp).
    void layOutHeader (const MainLayout::Header& header);
    void layOutDockedPlaylist (const MainLayout::Result& layout);
    juce::Rectangle<int> recDotArea() const;
    juce::Rectangle<int> radioDotArea() const;
    bool dotsShown() const;

    // Timer steps (MainComponentTimer.cpp).
    void repaintLearnOverlay();
    void updateLimiterState();
    void repaintPulsingDots();
    void resizeWindowForCompactPlayer (int height);

    // Radio (MainComponentRadio.cpp).
    const StationTable radioStations;
    const std::function<double()> radioClockMs;
    RadioFailoverRule radioFailoverRule;
    void buildRadioButton();
    void stopDeckForRadio (AudioFilePlayer& player, TapeStop& tapeStop, std::atomic<bool>& vinylStopActive,
                           std::atomic<bool>& stopOnVinylEnd);
    void announceFailover (const Station& failed, const Station& next, double nowMs);
    // The station display and the failover check while in radio mode.
    void updateRadioDisplay();
    void feedRadioDisplay (RadioDeckDisplay& deck);

    // Recording (MainComponentRecording.cpp, MainComponentRecordingStop.cpp).
    void buildRecordingControl();
    void formatDialogResult (int result, const juce::File& file, const juce::File& chosen);
    void confirmReplaceThenStart (const juce::File& file, const juce::File& chosen, bool split, bool stems);
    void startRecording (const juce::File& file, bool split, bool stems);
    double currentDeviceRate();
    void switchRecOff();
    void stopRecordingAndReport();
    bool stopFailedRecording();
    void stopRecorders();
    void hideRecordingClock();
    // Starting a station ends any recording (closes the files, REC off).
    void stopRecordingForRadio();
    std::vector<SessionRecorder*> recordersInUse();
    static std::optional<RecorderStatus> failureOf (const std::vector<SessionRecorder*>& recorders);
    static juce::String droppedAudioText (const std::vector<SessionRecorder*>& recorders);
    // "Recording could not start" or "Recording stopped", with why and which file.
    void reportRecordingFailure (const RecorderStatus& status, const juce::String& droppedText);
    // The recording clock while a recording runs; a recorder that failed is
    // stopped and reported here.
    void updateRecordingDisplay();

    // The two parts of logoImage, scaled once for the header.
    HeaderLogo headerLogo;

    // The header makes room for the recording clock while it shows: a new layout
    // whenever the clock appears or goes.
    struct ClockWatcher final : juce::ComponentListener
    {
        ClockWatcher (juce::Label& clock, MainComponent& owner);
        ~ClockWatcher() override;
        void componentVisibilityChanged (juce::Component&) override;
        juce::Label& clock;
        MainComponent& owner;
    };
    ClockWatcher clockWatcher { recordClockLabel, *this };

    // Declared last, so no start-up step outlives anything it touches.
    TimedSteps startUpSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
