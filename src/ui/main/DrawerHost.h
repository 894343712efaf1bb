#pragma once

#include "ui/effects/ExtInputPanel.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/windows/PlaylistDrawer.h"
#include "ui/windows/SettingsDrawer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AudioEngine;
class HeaderBar;
class LearnOverlay;

// The full-control face's three drawers: the input drawer (microphone and
// line settings), the master drawer and the playlist drawer, each built on its
// first use, with the click-outside dismissal and its timing. It is an owner,
// not a component: the drawers are children of `parent`, so they stack with
// the face's other children as before and the learn overlay stays above them,
// and no covering component takes a click from the face. Their toggles'
// states show on `header`; a click while `learn` waits for a control never
// dismisses a drawer; "^" (`popOutButton`) opens and closes the playlist
// drawer itself. Works on `engine`, `master` (the master panel's controls),
// `header`, `learn` and `popOutButton`, and
// times its guards on `clockMs` (the program's clock), which all outlive it.
// Message thread only.
class DrawerHost final
{
public:
    DrawerHost (juce::Component& parent, AudioEngine& engine, MasterControls& master, InputControls& inputs,
                HeaderBar& header, const LearnOverlay& learn, const juce::Component& popOutButton,
                const std::function<double()>& clockMs);
    // Takes the dismiss listeners off the desktop; the drawers leave `parent`.
    ~DrawerHost();

    // The input drawer in view `type` (1 microphone, 2 line): opens it, switches
    // the view in place, or closes it when that view is already open. Until the
    // drawer exists a click just after a dismissal only switches MIC, LINE and
    // EXT IN to show it as it is.
    void showInputDrawer (int type, const juce::String& title, int contentHeight);
    void showMicSettings();
    void showLineSettings();
    // Lists the capture devices of the main device's type on a thread of its
    // own, ahead of the input drawer's first open (which takes what it found).
    void scanInputDevicesAhead();
    // Opens or closes the master drawer, its gain knob showing the engine's gain.
    void toggleMasterDrawer();
    // Whether each drawer exists and is open: PLAYLIST and MASTER show this, not their last click.
    bool masterDrawerOpen() const;
    bool playlistDrawerOpen() const;

    // The playlist drawer and its dismiss listener; the owner moves the panel in
    // and out. onPlaylistClosed runs when it has slid out.
    void buildPlaylistDrawer();
    std::function<void()> onPlaylistClosed;

    // Clicks anywhere in the application close an open settings drawer they
    // fall outside of; the listener listens from a drawer toggle until no
    // settings drawer is open (the desktop polls the pointer ten times a second
    // while any such listener listens).
    void installDrawerDismissListener();
    void releaseDrawerDismissListener();
    // True, once, for a toggle within 250 ms of a click-outside dismissal: the
    // click that closed a drawer must not reopen it through its own handler.
    bool consumeDrawerDismissClick();
    void handleDrawerDismissClick (const juce::MouseEvent& event);
    void dismissDrawerIfOutside (SettingsDrawer* drawer, juce::Point<int> screenPosition, juce::uint32 now);
    // A click anywhere outside the open playlist drawer, PLAYLIST and "^" closes it.
    void handlePlaylistDismissClick (const juce::MouseEvent& event);

    // Millisecond counter of the last click-outside dismissal; 0 when none or consumed.
    juce::uint32 lastDrawerDismissTime = 0;
    // Now on the program's clock for the drawers' click guards, in
    // millisecond-counter units (which wrap) as the drawers' own opening times are.
    juce::uint32 drawerClock() const;
    // The capture devices, listed ahead; outlives the panel that shows them.
    InputDeviceScan inputDeviceScan;
    // The microphone and line panel and the drawer hosting it, built by the
    // first MIC, LINE or EXT IN.
    std::unique_ptr<ExtInputPanel> extInputPanel;
    std::unique_ptr<SettingsDrawer> inputDrawer;
    // The master drawer and the master gain and limiter panel it hosts, built by
    // the first MASTER; the limiter targets and the master-gain target refresh
    // the panel through the two pointers, null until then.
    std::unique_ptr<SettingsDrawer> masterDrawer;
    std::unique_ptr<MasterLimiterPanel> masterLimiterPanel;
    MasterLimiterPanel* limiterTargetPanel = nullptr;
    MasterLimiterPanel* masterTargetPanel = nullptr;
    // Null until the first PLAYLIST or "^"; holds the panel while it is popped out.
    std::unique_ptr<PlaylistDrawer> playlistDrawer;
    // The input drawer's view: 1 microphone, 2 line.
    int inputDrawerType = 1;

private:
    void buildInputDrawer (int contentHeight);
    void fitInputDrawerToPanel();
    void buildMasterDrawer();
    void showInputButtons (bool open, int type);

    juce::Component& parent;
    AudioEngine& engine;
    MasterControls& master;
    InputControls& inputs;
    HeaderBar& header;
    const LearnOverlay& learn;
    const juce::Component& popOutButton;
    const std::function<double()>& clockMs;

    // Hears every mouse-down of the process without taking it from the control,
    // while it listens: only while a drawer it closes is open.
    struct DismissListener final : juce::MouseListener
    {
        DismissListener (DrawerHost& o, void (DrawerHost::*h) (const juce::MouseEvent&)) : owner (o), handle (h) {}
        void mouseDown (const juce::MouseEvent& event) override { (owner.*handle) (event); }
        void listen();
        void stop();
        bool isListening() const noexcept { return listening; }
        DrawerHost& owner;
        void (DrawerHost::*handle) (const juce::MouseEvent&);
        bool listening = false;
    };

public:
    DismissListener drawerDismissListener { *this, &DrawerHost::handleDrawerDismissClick },
        playlistDismissListener { *this, &DrawerHost::handlePlaylistDismissClick };

private:

    JUCE_DECLARE_NON_COPYABLE (DrawerHost)
};
