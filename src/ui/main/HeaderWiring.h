#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ClickLearn;
class CompactFace;
class DrawerHost;
class HeaderBar;
class HubCore;
class LearnMenus;
class PlaylistHome;
class RadioFaceControl;
class RecordingControl;
struct ColumnState;
struct HeaderMenus;

// The header's controls built in their groups and their clicks wired to what
// they open and switch: PLAYLIST and "^", MASTER, RADIO, AUDIO SETUP, THEME,
// SETTINGS, MIDI LEARN and KEY ASSIGN, the deck view, MIC and LINE, STOP's
// vinyl mode, the cue mode, EXT IN, REC and CUE DEV. SESSION and INIT are
// wired with the sessions.
//
// Works on the window's parts, which all outlive it; `chooseDeckView` shows one
// deck (true) or two, `applyDeckView` shows the view chosen, `buildDialogs`
// makes the window's boxes before REC is wired.
// Message thread only.
class HeaderWiring final
{
public:
    struct Parts
    {
        juce::Component& window;
        HubCore& core;
        HeaderBar& header;
        juce::TextButton& popOutButton;
        DrawerHost& drawers;
        PlaylistHome& playlistHome;
        HeaderMenus& menus;
        LearnMenus& learnMenus;
        ClickLearn& clickLearn;
        RecordingControl& recordingControl;
        RadioFaceControl& radioFace;
        CompactFace& compact;
        const ColumnState& column;
        std::function<void (bool single)> chooseDeckView;
        std::function<void()> applyDeckView, showVinylDelayCallout, buildDialogs;
    };

    explicit HeaderWiring (Parts parts);

    // Construction steps, in the window's order.
    // PLAYLIST, MASTER, RADIO, AUDIO SETUP, THEME, SESSION and INIT; what the
    // setup menus ask of the window.
    void buildGroups();
    // "^", the first group, and the deck view, which starts as 1 DECK.
    void buildModeButtons();
    // A STOP press plays a vinyl deceleration from the start on.
    void switchVinylStopModeOn();
    // The cue-mode box (starting at "CUE OFF"), EXT IN, REC with its clock, CUE DEV.
    void buildCueAndRecording();

private:
    void installModeHandlers();
    void cueModeChanged();

    Parts parts;

    JUCE_DECLARE_NON_COPYABLE (HeaderWiring)
};
