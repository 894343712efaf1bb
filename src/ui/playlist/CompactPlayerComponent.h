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
#include "ui/playlist/CompactBackground.h"
#include "ui/playlist/CompactDisplay.h"
#include "ui/playlist/CompactEqPresets.h"
#include "ui/playlist/CompactGestureButtons.h"
#include "ui/playlist/CompactKillsAndPads.h"
#include "ui/playlist/CompactPlayerMenus.h"
#include "ui/playlist/CompactSirenTrace.h"
#include "ui/playlist/CompactTrackEnd.h"
#include "ui/playlist/CompactVolumeBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class AudioEngine;
class PlaylistPanel;

// The compact player: engine deck 1 (a file or a radio station) in a 470-pixel
// window with transport, the dub gestures, the siren and its trace, the master
// volume and the equaliser presets, optionally the four crossover kills and the
// eight sample pads (the section, 117 px) and the shared playlist (240 px).
// Created once by the main component's compact face and laid over it; hidden,
// never destroyed, while the full-control face shows.
//
// This component lays its sections out, paints their parts where the window
// asks, forwards presses and drops, and runs the timer; each section does one
// job with only the control objects it uses: the screen and meter
// (CompactDisplay), the siren trace (CompactSirenTrace), the volume bar
// (CompactVolumeBar), the gesture buttons (CompactGestureButtons), the
// equaliser row (CompactEqPresets), the kills and pads (CompactKillsAndPads),
// the buttons' menus (CompactPlayerMenus) and the background colour
// (CompactBackground). Every button is this component's own child, in one
// paint, focus and repaint order.
//
// Deck 1's transport, its PHASE and REWIND, DUB IT and THROW, the siren's
// gate, the equaliser, the master volume, the pads and the crossover kills go
// through the program's control objects (Controls), which the sections listen
// to, so this face, the full-control face, a controller and a key set and show
// one value; every other window action leaves through a callback member (each
// may be empty and is then skipped).
//
// Message thread only. The 41 ms timer runs from construction to destruction,
// also while hidden, so the display and the control states stay current (the
// end-of-track rule acts only while the player is shown, CompactTrackEnd.h);
// it repaints the display, the meter and the siren trace only when what they
// show has changed, and only while the player shows. Its waits (drop
// highlight, the step to the next track, the switching notice, the background
// colour's write) are deadlines on `clockMs`, checked by the timer, so nothing
// deferred outlives the player.
//
// Files: CompactPlayerComponent.cpp (construction, callbacks, hosting),
// CompactPlayerLayout.cpp (sizes and bounds), CompactPlayerPaint.cpp (drawing),
// CompactPlayerTimer.cpp (the periodic refresh), CompactPlayerControls.cpp
// (buttons, mouse, drops).
class CompactPlayerComponent final : public juce::Component,
                                     public juce::FileDragAndDropTarget,
                                     public FrameTimer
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
    static constexpr juce::uint32 defaultBackground = CompactBackground::defaultColour;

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
    // Component, drops, timer.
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

    void timerCallback() override;

    //==========================================================================
    // State and sections, public for the main component and the tests.
    const std::function<double()> clockMs;
    juce::Image logo;          // may be invalid: no logo then
    LogoOnGround headerLogo;   // the logo as it reads on the header's ground

    AudioEngine& engine;
    const Controls controls;

    HoldTextButton fullControlButton { "FULL CONTROL" };
    juce::TextButton radioButton { "RADIO" };
    juce::TextButton listButton { "LIST" };
    juce::TextButton crossoverPadsButton { "CROSSOVER & PADS" };
    GlyphButton sirenMenuButton, minimiseButton, previousButton, playButton, nextButton;
    juce::TextButton topButton { "TOP" };
    bool lastRadioState = false;

    CompactDisplay display;
    CompactSirenTrace sirenTrace;
    CompactVolumeBar volume;
    CompactGestureButtons gestures;
    CompactKillsAndPads section;
    CompactEqPresets eqPresets;
    CompactPlayerMenus menus;
    CompactBackground background;

    PlaylistPanel* playlistPanel = nullptr;
    bool wasPlaying = false;

    int crossoverTop = baseHeight;
    int playlistTop = baseHeight;

    bool crossoverPadsShown = false, playlistShown = false;
    bool settingVolume = false;

    // The step to the next track after deck 1's track ends, taken only while
    // this player is the face on screen (visible).
    CompactTrackEnd trackEnd;

    // Whether deck 1 plays: not stopped, not paused and its transport running.
    bool deckPlays() const noexcept;

private:
    void createControls();
    void configureHeaderButtons();
    void configureTransportButtons();
    void configureSectionButtons();

    void layoutHeader (int w, int h);
    juce::Rectangle<int> layoutDisplayAndTransport (juce::Rectangle<int> body);
    void layoutGesturesAndEq (juce::Rectangle<int>& body, int w);
    void layoutBottomRow (juce::Rectangle<int> body, int h);
    void layoutSection (int w);

    void paintHeader (juce::Graphics& g, int w, int h) const;
    void paintSectionDecor (juce::Graphics& g, int w) const;

    bool noticeShows() const;
    void refreshToggleStates();
    void refreshPlayButton();
    void refreshTooltips();
    void refreshEndOfTrack();

    void playPressed();
    void toggleCrossoverPads();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactPlayerComponent)
};
