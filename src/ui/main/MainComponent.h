#pragma once

#include "platform/FrameClock.h"
#include "app/HubCore.h"
#include "app/TimedSteps.h"
#include "engine/AudioEngine.h"
#include "midi/MidiMapper.h"
#include "platform/window/WindowKeySource.h"
#include "platform/window/HeldKeys.h"
#include "ui/decks/DeckContainer.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/decks/SamplePadPanel.h"
#include "ui/effects/CrossoverPanel.h"
#include "ui/effects/DelayPanel.h"
#include "ui/effects/EQPanel.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/effects/SirenPanel.h"
#include "ui/look/BuildAhead.h"
#include "ui/look/RudovEzezareLookAndFeel.h"
#include "ui/main/CompactFace.h"
#include "ui/main/DrawerHost.h"
#include "ui/main/EffectPanelWiring.h"
#include "ui/main/FacePanelMakers.h"
#include "ui/main/ClickLearn.h"
#include "ui/main/DeckGestureWiring.h"
#include "ui/main/DeckWiring.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/HeaderMenus.h"
#include "ui/main/HeaderWiring.h"
#include "ui/main/KeysBeforeChildren.h"
#include "ui/main/LearnMenus.h"
#include "ui/main/LearnOverlay.h"
#include "ui/main/LimiterLight.h"
#include "ui/main/MainLayout.h"
#include "ui/main/MainMenuItems.h"
#include "ui/main/MainTargets.h"
#include "ui/main/NoticeStrip.h"
#include "ui/main/PadWiring.h"
#include "ui/main/PlaylistHome.h"
#include "ui/main/RadioFaceControl.h"
#include "ui/main/RecordingControl.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/main/SectionRule.h"
#include "ui/main/SessionFace.h"
#include "ui/main/StartAppearance.h"
#include "ui/main/TooltipsOnMovement.h"
#include "ui/main/VinylDelayCallout.h"
#include "ui/playlist/PlaylistPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
                      public FrameTimer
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
    // Registered on itself and on whichever child has the keyboard focus (not
    // a text field), so it hears every key press before the child: the key of
    // an armed assignment, Ctrl+Shift+C (this face and the compact player),
    // and the mapped keys, whose presses the mapper plays from these events
    // while this face has the focus. Every other key is left to the framework
    // (true: consumed). A held shortcut switches once, not at the key's repeat rate.
    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originator) override;
    // Whether a key press now reaches keyPressed: this face or a child holds
    // the keyboard focus and no modal window (a menu, a box) takes the keys.
    bool hearsKeyPresses() const;
    // A key let go: the held shortcut and the mapped keys hear it (never consumed).
    using juce::Component::keyStateChanged;
    bool keyStateChanged (bool isKeyDown, juce::Component* originator) override;
    // A release may have gone to another window while this one was away (a
    // face switch makes the window anew): the keys up on the server are let go.
    void focusGained (FocusChangeType cause) override;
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
    // false: the full-control layout returns (CompactFace::setMode).
    void setCompactMode (bool on) { compact.setMode (on); }

    //==========================================================================
    // Menus, drawers and call-outs, callable now by header handlers, deck
    // callbacks and MIDI targets; each does nothing until what it opens exists
    // (MainComponentDrawers.cpp). The header's menus live in `menus`; the
    // compact player asks for the siren slot menu here.
    void showSirenSlotMenu() { menus.pickers.showSirenSlotMenu(); }
    // PLAYLIST and "^": the playlist into its drawer and back (`playlistHome`).
    void togglePlaylistDrawer() { playlistHome.toggleDrawer(); }
    void closePlaylistDrawer() { playlistHome.closeDrawer(); }
    // The drawers' toggles, run by the drawer host.
    void toggleMasterDrawer() { drawers.toggleMasterDrawer(); }
    void showMicSettings() { drawers.showMicSettings(); }
    void showLineSettings() { drawers.showLineSettings(); }
    void showVinylDelayCallout();

    //==========================================================================
    // The MIDI and key-assignment items of the SETTINGS menu (SettingsMenuItem::midiLearn
    // to resendMidiState, keyAssign, clearKeyAssignments).
    void handleMidiSettingsItem (int id) { learnMenus.handleMidiSettingsItem (id); }

    //==========================================================================
    // The main column's sections (MainComponentSections.cpp).

    // Every collapsible panel's fold box lands here with the section it opened or
    // closed: opening one that does not fit beside the open ones leaves it the
    // only open section; closing never closes another. Panels not built are
    // skipped. Ends with a new layout.
    void applySectionRule (ColumnSection section, bool expanded);
    // What the owner objects of the face borrow of it: the core, the panels
    // (bound, not read: they may still be empty), this window and the section rule.
    FaceParts faceParts();
    // What the view targets reach: the deck view, the playlist drawer and the
    // PLAYLIST button.
    PlaylistViewParts playlistViewParts();

    //==========================================================================
    // Radio: starting and stopping a station, and the switch to the next
    // station when one fails (the RADIO menu is in `menus`, the button and deck
    // 1's display in `radioFace`).

    // The core's radio (RadioController): a station started (stopping every
    // recording and both decks first), the radio left, the failover check.
    void startRadioStation (int index) { core.radio.startStation (index); }
    void stopRadio() { core.radio.stop(); }
    void failOverStation() { core.radio.failOver(); }

    //==========================================================================
    // Sessions are the core's (SessionController), their menu and dialogs in
    // `menus`, the face's part of them and of the reset in `sessionFace`.
    // Everything back to its first-launch state (not the sessions, the mappings,
    // the cue routing or the capture device).
    void resetToDefaults() { core.sessions.resetToDefaults(); }

    //==========================================================================
    // Members, in the order they are built.

    // What the window works on; it outlives every member below.
    HubCore& core;
    AudioEngine& engine;
    // The core's targets reach this component's view and playlist through
    // `targets`, which takes them back when it goes.
    MidiMapper& midiMapper;

private:
    // The keyboard the mapper's keys read while this window stands.
    WindowKeySource keySource;
    // Built before and destroyed after everything it draws.
    RudovEzezareLookAndFeel lookAndFeel;

public:

    // Tooltips after 600 ms, from a tooltip window that lives while the pointer moves.
    static constexpr int tooltipDelayMs = 600;
    TooltipsOnMovement tooltips { *this, tooltipDelayMs };

    // The default look-and-feel and the start theme from the settings file, in
    // place before the first panel is built.
    StartLook startLook { lookAndFeel };

    // The deck panels, their gestures and the pad panel wired to the core's
    // loads, gestures and pads, and the playlist to the decks; declared before
    // the panels whose callbacks they install, so they outlast them.
    DeckWiring deckWiring { faceParts(),
                            { [this] { return recordingDialogs.get(); }, singleDeckView,
                              [this] { toggleMasterDrawer(); }, [this] { showMicSettings(); }, [this] { showLineSettings(); } } };
    DeckGestureWiring deckGestures { core, faceParts().panels };
    PadWiring padWiring { faceParts(), column, [this] { return recordingDialogs.get(); } };

    // The panels, built here in this order and never replaced; the owners
    // above and below wire them in the constructor's steps.
    const std::unique_ptr<PlayerPanel> deck1Panel { FacePanelMakers::makeDeckPanel (core, 0) };
    const std::unique_ptr<PlayerPanel> deck2Panel { FacePanelMakers::makeDeckPanel (core, 1) };
    // Shows deck 1 alone or both decks; holds the panels without owning them.
    const std::unique_ptr<DeckContainer> deckContainer { FacePanelMakers::makeDeckContainer (*deck1Panel, *deck2Panel) };
    const std::unique_ptr<EQPanel> eqPanel { FacePanelMakers::makeEqPanel (core) };
    // The spring reverb's panel; folds and opens with the delay panel beside it.
    const std::unique_ptr<ReverbPanel> reverbPanel { FacePanelMakers::makeReverbPanel (core) };
    // The main tape echo, on the engine's echo and tempo.
    const std::unique_ptr<DelayPanel> delayPanel { FacePanelMakers::makeDelayPanel (core) };
    // The eight pads, four by two; the full-control layout gives it no size.
    const std::unique_ptr<SamplePadPanel> samplePadPanel { FacePanelMakers::makeSamplePadPanel (core) };
    const std::unique_ptr<CrossoverPanel> crossoverPanel { FacePanelMakers::makeCrossoverPanel (core) };
    // The dub siren, with its four slots filled; also the decks' and menus'
    // SirenSlotHost.
    const std::unique_ptr<SirenPanel> sirenPanel { FacePanelMakers::makeSirenPanel (core) };

    // On the engine's two deck players; docked under the decks, in the playlist
    // drawer or in the compact player, never rebuilt. Its callbacks stay empty
    // until deck loading is wired: PLAY and space then drive the players.
    const std::unique_ptr<PlaylistPanel> playlistPanel { FacePanelMakers::makePlaylistPanel (core) };

    // The header's strip, logo and controls; this component wires their clicks.
    HeaderBar header;

    // The decks' limiter light as of the last tick.
    LimiterLight limiterLight;
    // The main column's open sections and where the playlist panel is.
    ColumnState column;
    // The compact player, built on the first switch, and the playlist's moves into it.
    CompactFace compact { *this, core, column, deck1Panel, playlistPanel, [this] { return recordingDialogs.get(); } };
    // "^" docked, "v" while the playlist is in its drawer.
    juce::TextButton popOutButton { "^" };

    // The vinyl stop / rewind delay's knobs under SETTINGS, closed with the window.
    VinylDelayCallout vinylDelayCallout { engine.vinylDelay };

    // The 1 DECK view (else 2 DECKS).
    bool singleDeckView = true;
    // The face shortcut's key while it is held, so its repeats do not switch again.
    HeldKeys heldKeys;
    // Key presses made on a focused child reach keyPressed first.
    KeysBeforeChildren keysBeforeChildren { *this, *this };
    // The learn's flash, toast and badges over every panel, the controls a
    // click may learn and the listener for that click.
    LearnOverlay learnOverlay { midiMapper, core.learn, core.clockMs };
    // The core's notices (a refused file, a failed save, no audio device,
    // missing files) in their own band of either face, beside every control.
    NoticeStrip noticeStrip { core.notices, core.clockMs };
    // Learn by click: the mode buttons, the clicked control's target and what
    // the core's learn tells, shown on the header and the overlay.
    ClickLearn clickLearn { faceParts(), header, learnOverlay, drawers };

    // The face's view and playlist as the core's targets reach them, attached
    // by the constructor before the mappings are read.
    MainTargets targets { faceParts(), playlistViewParts() };
    // The MIDI learn and key-assign menus, the SETTINGS menu's MIDI items, the
    // mapping editor window and the learn audit.
    LearnMenus learnMenus { *this, header, midiMapper, core.learn };

    // The input, master and playlist drawers, children of this component.
    DrawerHost drawers { *this, engine, core.master, core.inputs, header, learnOverlay, popOutButton, core.clockMs };
    // Where the playlist panel is: docked, in its drawer or in the compact player.
    PlaylistHome playlistHome { { *this, *playlistPanel, *deckContainer, column, drawers, header.playlistButton, [this] { resized(); } } };

    // The window's choosers and boxes; tests put scripted ones in their place.
    std::unique_ptr<RecordingDialogs> recordingDialogs;
    // REC, its questions, the recording clock and the reports, on the core's recording.
    RecordingControl recordingControl { core.recording, core.radio, header, [this] { return recordingDialogs.get(); } };
    // The header's menus and what they open: the picker menus, the SESSION
    // menu, and the SETTINGS, THEME and AUDIO menus with the audio settings
    // window and the draw-style editor.
    HeaderMenus menus { *this, core, header, recordingDialogs, recordingControl.mode };
    // RADIO, what the core's radio tells and deck 1's radio display.
    RadioFaceControl radioFace { *this, core, header, menus.pickers, recordingControl, compact, deck1Panel.get() };
    // The effect panels' callbacks, the siren and crossover panels built, and
    // the core's tempo shown on the delay panel.
    EffectPanelWiring effects { faceParts() };
    // The header's controls built and their clicks wired.
    HeaderWiring headerWiring { { *this, core, header, popOutButton, drawers, playlistHome, menus, learnMenus, clickLearn,
                                  recordingControl, radioFace, compact, column,
                                  [this] (bool single) {
                                      singleDeckView = single;
                                      applyDeckView();
                                  },
                                  [this] { applyDeckView(); }, [this] { showVinylDelayCallout(); },
                                  [this] { recordingDialogs = RecordingDialogs::makeWindowed (*this); } } };
    // The face's sections of a session and its part of the reset, SESSION and INIT.
    SessionFace sessionFace { faceParts(), header, menus, drawers, column, recordingControl, { singleDeckView, [this] { applyDeckView(); } } };
    // The folded sections' controls painted ahead, off screen, once the
    // window has settled, so their first open copies what it would draw; then
    // the header's menus' items, so their first open finds their letters read.
    BuildAhead buildAhead { { [this] { return placesWhenOpen (ColumnSection::siren); },
                              [this] { return placesWhenOpen (ColumnSection::equaliser); },
                              [this] { return placesWhenOpen (ColumnSection::delayReverb); },
                              [this] { return placesWhenOpen (ColumnSection::crossover); } },
                            { BuildAhead::menuItems ([this] { return headerMenusNow(); }, header) } };

private:
    // Construction steps, in the constructor's order (MainComponent.cpp).
    void stackPanels();
    void wireDecks();
    void wireHeaderAndPlaylist();
    void readMappingsAndPads();
    void layerOverlays();
    void startWindow();
    // Clicks ignored while the window appears, then the keyboard focus.
    void startTimedStartUp();

    // Layout and painting (MainComponentPaint.cpp).
    void layOutDockedPlaylist (const MainLayout::Result& layout);
    // The notices changed: the face they show on makes their room anew.
    void noticesChanged();
    // What the layout is computed from, with the column as `state`.
    MainLayout::Input layoutInput (const ColumnState& state) const;
    bool dotsShown() const;
    // The controls of `section`, when folded, where its open would place them
    // (MainComponentSections.cpp).
    std::vector<BuildAhead::Place> placesWhenOpen (ColumnSection section);
    // SETTINGS, SESSION (without its recent sessions) and RADIO as they would
    // open now (MainComponentSections.cpp).
    std::vector<juce::PopupMenu> headerMenusNow() const;

    // Timer steps (MainComponentTimer.cpp).
    void updateLimiterState();
    void repaintPulsingDots();

    // Declared last, so no start-up step outlives anything it touches.
    TimedSteps startUpSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
