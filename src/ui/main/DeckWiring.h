#pragma once

#include "controls/DeckLoadController.h"
#include "controls/PadBusControls.h"
#include "ui/decks/PlayerPanel.h"
#include "ui/main/FaceParts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioEngine;
class HubCore;
class RecordingDialogs;


// The two deck panels of the full-control face and their way to the core: the
// panels and their container built, their meters, clicks, transport,
// microphone and line buttons, sound controls and loads connected, the replace
// question for a playing deck, and the playlist's deck calls with the decks'
// NEXT, restart and own loads back into the list. The rules for the decks are
// the core's (DeckLoadController, RadioController, TempoController); this
// object asks the questions, moves the panels and hears what the core's loads
// tell. It is an owner, not a component: the panels stay the window's members,
// where its layout places them.
//
// Works on the face's parts and the window's own pieces below, all of the
// window that owns it, and the core, which outlives them. Message thread only;
// the replace question's answer comes back later and does nothing once the
// window is gone.
class DeckWiring final : public DeckLoadController::Listener, private PadBusControls::Listener
{
public:
    // What the decks reach of the window beyond its panels.
    struct Window
    {
        std::function<RecordingDialogs*()> dialogs;   // the window's boxes, or null
        const bool& singleDeckView;                   // the 1 DECK view is shown
        std::function<void()> toggleMasterDrawer, showMicSettings, showLineSettings;
    };

    DeckWiring (FaceParts face, Window window);
    ~DeckWiring() override;

    // Construction steps, in the window's order.
    void wireMeters();
    void wirePanelClicks();
    // The phasers, the pad bus (both decks then show it) and the radio level.
    void wireSoundCallbacks();
    void wireTransport();
    void wireInputs();
    void wireLoads();
    // The playlist's callbacks, and the decks' NEXT, restart and own loads into it.
    void connectPlaylistPanel();
    void connectDecksToPlaylist();

    // A file for deck 0 or 1 from a drop or the playlist: at once while the deck
    // does not play, else after "Replace Currently Playing Track?".
    void requestDeckLoad (int deck, const juce::File& file);
    // The load itself, by the view's rules (DeckLoadController::loadByView).
    // The title changes only once the file is in.
    void loadDeckDirect (int deck, const juce::File& file);
    // The system refused the capture device.
    void showMicrophoneAccessNotice();
    // A deck took a file by another route than the playlist's own loads: its
    // entry becomes current and its tempo the engine's.
    void markPlaylistTrack (int deck, const juce::File& file);

    // A deck holds a new file: its panel shows it, the playlist marks it.
    void deckFileLoaded (int deck, const juce::File& file) override;

private:
    PlayerPanel* panelOf (int deck) const;
    // Both decks' pad sections show the pad bus.
    void padBusChanged (const PadBusControls& controls) override;

    FaceParts face;
    Window window;
    HubCore& core;
    AudioEngine& engine;

    JUCE_DECLARE_NON_COPYABLE (DeckWiring)
};
