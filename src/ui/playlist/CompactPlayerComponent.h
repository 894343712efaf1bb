#pragma once

#include "controls/CrossoverControls.h"
#include "controls/DeckControls.h"
#include "controls/DeckTransport.h"
#include "controls/DubGestureController.h"
#include "controls/EqControls.h"
#include "controls/MasterControls.h"
#include "controls/PadController.h"
#include "controls/SirenControls.h"
#include "platform/FrameClock.h"
#include "ui/look/CustomButtons.h"
#include "ui/look/LogoOnGround.h"
#include "ui/playlist/CompactTrackEnd.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AudioEngine;
class PlaylistPanel;
class RecordingDialogs;

// The compact player: engine deck 1 (a file or a radio station) in a 470-pixel
// window with transport, the dub gestures, the siren and its trace, the master
// volume and the equaliser presets, optionally the four crossover kills and the
// eight sample pads (the section, 117 px) and the shared playlist (240 px).
// Created once by the main component's compact face and laid over it; hidden,
// never destroyed, while the full-control face shows.
//
// Deck 1's transport, its PHASE and REWIND, DUB IT and THROW, the siren's
// gate, the equaliser, the master volume, the pads and the crossover kills go
// through the program's control objects (Controls), which this face listens
// to, so this face, the full-control face, a controller and a key set and show
// one value; every other window action leaves through a callback member (each
// may be empty and is then skipped).
//
// Message thread only. The 41 ms timer runs from construction to destruction,
// also while hidden, so the display and the control states stay current (the
// end-of-track rule acts only while the player is shown, CompactTrackEnd.h);
// it repaints the display, the meter and the siren trace only when what they
// show has changed, and only while the player shows. Its waits (drop highlight, the step to the next track,
// the switching notice) are deadlines on `clockMs`, checked by the timer, so
// nothing deferred outlives the player.
//
// Files: CompactPlayerComponent.cpp (construction, callbacks, hosting),
// CompactPlayerLayout.cpp (sizes and bounds), CompactPlayerPaint.cpp (drawing),
// CompactPlayerTimer.cpp (the periodic refresh), CompactPlayerControls.cpp
// (buttons, mouse, drops), CompactPlayerMenus.cpp (menus, equaliser presets,
// background colour).
class CompactPlayerComponent final : public juce::Component,
                                     public juce::FileDragAndDropTarget,
                                     public juce::ChangeListener,
                                     public FrameTimer,
                                     private MasterControls::Listener,
                                     private DubGestureController::Listener,
                                     private DeckControls::Listener,
                                     private SirenControls::Listener,
                                     private EqControls::Listener,
                                     private CrossoverControls::Listener,
                                     private PadController::Listener
{
public:
    // The control objects this face sets and shows, all of which outlive it;
    // `deck` and `transport` are deck 1's.
    struct Controls
    {
        EqControls& equaliser;
        MasterControls& master;
        PadController& pads;
        CrossoverControls& crossover;
        SirenControls& siren;
        DubGestureController& gestures;
        DeckControls& deck;
        DeckTransport& transport;
    };

    static constexpr int width = 470;
    static constexpr int baseHeight = 278, padsSectionHeight = 117, playlistHeight = 240;
    static constexpr int timerIntervalMs = 41;
    static constexpr juce::uint32 defaultBackground = 0xff161616;

    // The background every compact player paints; read from the settings file by
    // the constructor, written there whenever the user chooses another.
    static inline juce::uint32 compactBackgroundColour = defaultBackground;

    // `millisecondClock` (default: the high-resolution counter) times the
    // notice, the drop highlight and the step to the next track.
    CompactPlayerComponent (AudioEngine& engine, Controls controls, std::function<double()> millisecondClock = {});
    ~CompactPlayerComponent() override;

    //==========================================================================
    // Callbacks to the main component, empty until it fills them in.
    std::function<void()> onExpandToFullControl;
    std::function<void (bool show)> onPlaylistToggled;
    std::function<void (int station)> onRadioStationChosen;   // 0, 1 or 2
    std::function<void()> onRadioButton;                      // "Stop Radio"
    std::function<void()> onEqChanged;
    std::function<void()> onMinimise;
    std::function<void (bool on)> onAlwaysOnTop;
    std::function<void (int height)> onHeightChanged;   // 278, 395, 518 or 635
    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onSirenMenu;
    std::function<void (juce::StringArray& files)> onFilesDropped;

    // While this says true (the playlist's own auto-advance is on), the
    // player's end-of-track rule stands aside, so one track end never advances
    // twice. Installed by the main component; empty means never.
    std::function<bool()> playlistAdvancesItself;

    //==========================================================================
    // Called by the main component.

    // Hosts the shared playlist panel below the player (null releases it) and
    // reports the new height.
    void setPlaylistPanel (PlaylistPanel* panel);
    // Shows the section's controls exactly when it is shown; EQ, the gesture
    // buttons, the kills and the pads show what their objects hold.
    void refreshControls();

    // 278 plus the sections shown: 635 with everything.
    int getCompactHeight() const noexcept;

    // A notice (the radio's station switch) shown as the title while `clockMs`
    // is below switchingNoticeUntil; written by the main component.
    juce::String switchingNotice;
    double switchingNoticeUntil = 0.0;

    //==========================================================================
    // Component, drops, colour selector, timer.
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    //==========================================================================
    // State, public for the main component and the tests.
    const std::function<double()> clockMs;
    double lastDragTime = 0.0;   // clockMs at the last drag enter or move
    juce::Image logo;            // may be invalid: no logo then
    LogoOnGround headerLogo;     // the logo as it reads on the header's ground

    AudioEngine& engine;
    const Controls controls;

    HoldTextButton fullControlButton { "FULL CONTROL" };
    juce::TextButton radioButton { "RADIO" };
    juce::TextButton listButton { "LIST" };
    juce::TextButton crossoverPadsButton { "CROSSOVER & PADS" };
    GlyphButton sirenMenuButton, minimiseButton, previousButton, playButton, nextButton;
    juce::TextButton topButton { "TOP" };
    HoldTextButton rewindButton { "REWIND" };
    juce::TextButton dubItButton { "DUB IT" };
    HoldTextButton throwButton { "THROW" }, phaseButton { "PHASE" }, sirenButton { "SIREN" };
    VintageSwitch linkSwitch;
    juce::OwnedArray<juce::TextButton> killButtons;   // SUB, BASS, MID, HI
    juce::OwnedArray<SamplePadButton> padButtons;     // A .. H
    PresetArrow presetPrevArrow { true }, presetNextArrow { false };
    juce::TextButton eqButton { "EQ" };
    bool lastRadioState = false;

    // One row of the equaliser preset list.
    struct EqPresetMenuEntry
    {
        int kind = 0;        // 0 parametric factory, 1 graphic factory, 2 user file
        int index = -1;      // the factory row; -1 for a file
        juce::String path;   // the file's full path; empty for factory rows
        juce::String name;   // upper case
    };
    static constexpr int parametricKind = 0, graphicKind = 1, userFileKind = 2;

    std::vector<EqPresetMenuEntry> eqPresets;
    // The entry the equaliser plays, applied here or on the full face; -1 for
    // none (or a preset this list does not hold).
    int eqPresetIndex = -1;
    // The equaliser's preset name in capitals; empty when none is named.
    juce::String eqPresetName;

    juce::Rectangle<int> presetNameArea, displayArea, meterArea, progressArea,
        volumeLabelArea, volumeArea, sirenTraceArea;

    static constexpr int sirenTraceLength = 420;
    std::array<float, sirenTraceLength> sirenTrace {};   // oldest first, each -0.5..0.5
    bool sirenTraceActive = false;
    PlaylistPanel* playlistPanel = nullptr;
    bool wasPlaying = false;

    int crossoverTop = baseHeight;
    int playlistTop = baseHeight;

    bool crossoverPadsShown = false, playlistShown = false, radioShown = false;
    bool seeking = false, settingVolume = false, dropHighlight = false;

    float level = 0.0f, progress = 0.0f, scrollOffset = 0.0f;
    juce::String titleText, subtitleText, timeText;

    // The step to the next track after deck 1's track ends, taken only while
    // this player is the face on screen (visible).
    CompactTrackEnd trackEnd;
    // What the display and the meter show, as last asked to be painted: a tick
    // repaints them only when this changes.
    struct DisplayLook
    {
        bool radio = false, plays = false, drop = false, live = false;
        int titleShift = 0, progressPixels = 0;
        juce::String title, subtitle, time, station;
        bool operator== (const DisplayLook& o) const
        {
            return radio == o.radio && plays == o.plays && drop == o.drop && live == o.live && titleShift == o.titleShift
                   && progressPixels == o.progressPixels && title == o.title && subtitle == o.subtitle && time == o.time
                   && station == o.station;
        }
        bool operator!= (const DisplayLook& o) const { return ! (*this == o); }
    };
    DisplayLook shownLook;
    int shownLitLeds = -1;
    bool shownTraceActive = false;
    DisplayLook currentLook() const;
    // The settings write that follows colour selector changes, due when they
    // rest (clockMs); 0 when none is waiting. The timer makes a due write, the
    // destructor a waiting one.
    double backgroundSaveDueMs = 0.0;
    // The open custom colour selector (owned by its call-out), if any; the
    // player stops listening to it when it goes.
    juce::Component::SafePointer<juce::ColourSelector> colourSelector;

    //==========================================================================
    // Menus, equaliser presets and the stored background colour.
    void rebuildEqPresetList();
    void stepEqPreset (int delta);
    void applyEqPreset (const EqPresetMenuEntry& entry);
    void showEqPresetMenu();
    void showRadioMenu();
    void showPadMenu (int pad);
    void chooseSampleForPad (int pad);
    void showBackgroundMenu();
    void showCustomColourChooser();
    void loadBackgroundColour();
    void saveBackgroundColour();

    // Each menu built, and its result handled, apart from showing it, so that a
    // result can be given by item number (CompactPlayerMenus.cpp).
    juce::PopupMenu buildEqPresetMenu() const;
    void handleEqPresetMenuResult (int result);
    juce::PopupMenu buildRadioMenu() const;
    void handleRadioMenuResult (int result);
    juce::PopupMenu buildPadMenu (int pad) const;
    // `path`: the pad's file when its menu opened.
    void handlePadMenuResult (int result, int pad, const juce::String& path);
    juce::PopupMenu buildBackgroundMenu() const;
    void handleBackgroundMenuResult (int result);
    // The pad chooser and the file browser: the main component's dialogs when
    // this gives some (tests script them), else windows of the player's own.
    std::function<RecordingDialogs*()> dialogs;

    // Whether deck 1 plays: not stopped, not paused and its transport running.
    bool deckPlays() const noexcept;

private:
    void createControls();
    void configureHeaderButtons();
    void configureTransportButtons();
    void configureGestureButtons();
    void configureSectionControls();
    void configureEqControls();

    void layoutHeader (int w, int h);
    juce::Rectangle<int> layoutDisplayAndTransport (juce::Rectangle<int> body);
    void layoutGesturesAndEq (juce::Rectangle<int>& body, int w);
    void layoutBottomRow (juce::Rectangle<int> body, int h);
    void layoutSection (int w);

    void paintHeader (juce::Graphics& g, int w, int h) const;
    void paintDisplay (juce::Graphics& g);
    void paintDisplayTexts (juce::Graphics& g, juce::Rectangle<int> d);
    void paintMeter (juce::Graphics& g) const;
    void paintSirenTrace (juce::Graphics& g) const;
    void paintVolume (juce::Graphics& g) const;
    void paintPresetBox (juce::Graphics& g) const;
    void paintSectionDecor (juce::Graphics& g, int w) const;

    bool applyEqPresetFile (const juce::File& file);
    // MASTER moved here or elsewhere: the volume bar shows it.
    void masterChanged (const MasterControls&) override;
    // What the other objects tell: DUB IT, THROW, PHASE, REWIND and SIREN
    // show what they hold, EQ its switch and preset, the kills and the pads theirs.
    void dubItChanged (int deck) override;
    void throwChanged (int deck) override;
    void deckChanged (const DeckControls&) override { showGestures(); }
    void sirenChanged (const SirenControls&) override { showGestures(); }
    void equaliserChanged (const EqControls&, EqControls::Change change) override;
    void crossoverChanged (const CrossoverControls&, CrossoverControls::Change) override { showKills(); }
    void padsChanged() override { showPads(); }
    void showGestures();
    void showKills();
    void showPads();
    // The preset name and entry the equaliser's controls hold now.
    void followEqPreset();
    RecordingDialogs& padDialogs();
    std::shared_ptr<RecordingDialogs> ownDialogs;   // shared: the type stays incomplete here

    void refreshToggleStates();
    void refreshPlayButton();
    void refreshSirenTrace();
    void refreshRadioTexts();
    void refreshFileTexts();
    void refreshSwitchingNotice();
    void refreshTooltips();
    void refreshSectionButtons();
    void refreshEndOfTrack();
    void setTitle (const juce::String& title);

    void playPressed();
    void sirenHeld (bool held);
    void killClicked (int band);
    void padClicked (int pad);
    void toggleCrossoverPads();
    void seekTo (int x);
    void setVolumeFrom (int x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactPlayerComponent)
};
