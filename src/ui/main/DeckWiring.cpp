// The two deck panels of the full-control face, their container and the
// callbacks that tie their meters, the LIM lamp area, their clicks, transport,
// inputs and sound controls to the engine, the core and the window.
#include "ui/main/DeckWiring.h"

#include "app/HubCore.h"
#include "ui/decks/DeckContainer.h"
#include "ui/main/RadioFaceControl.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistPanel.h"

DeckWiring::DeckWiring (FaceParts faceParts, Window windowParts)
    : face (std::move (faceParts)), window (std::move (windowParts)), core (face.core), engine (face.core.engine)
{
}

DeckWiring::~DeckWiring()
{
    core.padBus.removeListener (this);
}

PlayerPanel* DeckWiring::panelOf (int deck) const
{
    return face.panels.deck (deck);
}

// Each deck's meter shows the deck's level as the audio thread publishes it:
// the player's block peaks after the master gain.
void DeckWiring::wireMeters()
{
    const auto meterSources = [] (PlayerPanel& panel, AudioEngine::DeckMeters& meters) {
        panel.levelSourceL = [&meters] { return meters.left.load (std::memory_order_relaxed); };
        panel.levelSourceR = [&meters] { return meters.right.load (std::memory_order_relaxed); };
    };
    meterSources (*face.panels.deck1, engine.deck1Meters);
    meterSources (*face.panels.deck2, engine.deck2Meters);
}

// A left click on either deck's LIM lamp opens or closes the master drawer; any
// other press on a deck repaints both decks.
void DeckWiring::wirePanelClicks()
{
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
    {
        panel->onMasterAreaClicked = [this] { window.toggleMasterDrawer(); };
        panel->onPanelClicked = [this] {
            face.panels.deck1->repaint();
            face.panels.deck2->repaint();
        };
    }
}

//==============================================================================
// Sound: the phaser's and the pads' callbacks reach the deck's and the pad
// bus's controls; deck 1's radio level reaches the radio's.
namespace
{
// The rate knob follows the phaser whoever set it (its switch, PHASE and knob
// call the deck's controls themselves).
void wirePhaser (PlayerPanel& panel, DeckControls& controls)
{
    panel.phaserRateSource = [&controls] { return controls.phaserRate(); };
}
}   // namespace

void DeckWiring::wireSoundCallbacks()
{
    wirePhaser (*face.panels.deck1, core.deck1Controls);
    wirePhaser (*face.panels.deck2, core.deck2Controls);

    // The pad bus is one for both decks: either deck's controls set it, and
    // both show what it holds.
    for (const auto deck : { 0, 1 })
    {
        auto& panel = *panelOf (deck);
        panel.onSampleVolumeChanged = [this] (float v) { core.padBus.setVolume (v); };
        panel.onSampleDelaySendChanged = [this, deck] (float v) { core.padBus.setDelayLevel (deck, v); };
        panel.onSampleDelaySendToggled = [this, deck] (bool on) { core.padBus.setDelayOn (deck, on); };
    }
    core.padBus.addListener (this);
    padBusChanged (core.padBus);
    // Deck 1's volume knob sets the station's level while it plays the radio.
    face.panels.deck1->onRadioVolumeChanged = [this] (float v) { core.radio.setVolume (v); };
    // The phaser and pad knobs were built at their defaults: they show the engine from the start.
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
        panel->followEngineKnobs();
}

void DeckWiring::padBusChanged (const PadBusControls& controls)
{
    for (const auto deck : { 0, 1 })
        if (auto* panel = panelOf (deck))
            panel->showPadBus (controls.volume(), controls.delayLevel (deck), controls.delayOn());
}

//==============================================================================
// Transport: RESTART in radio mode steps back through the stations (PLAY, CUE,
// seeks and REWIND are the deck's transport's and controls', which the panels call).
void DeckWiring::wireTransport()
{
    // Only deck 1 plays the radio; NEXT joins the playlist in connectDecksToPlaylist.
    face.panels.deck1->onPreviousStation = [this] { core.radio.startPreviousStation(); };
}

// MIC ON, MUTE, MIC SET and LINE SET, and the engine state their buttons follow.
void DeckWiring::wireInputs()
{
    for (auto* panel : { face.panels.deck1.get(), face.panels.deck2.get() })
    {
        panel->onMicToggled = [this] (bool on) { core.inputs.setMicOn (on); };
        panel->onMicMute = [this] (bool muted) { core.inputs.setMicMuted (muted); };
        panel->onMicSettings = [this] { window.showMicSettings(); };
        panel->onLineSettings = [this] { window.showLineSettings(); };
        panel->isMicEnabled = [this] { return core.inputs.micOn(); };
        panel->isMicMuted = [this] { return core.inputs.micMuted(); };
    }
}
