// The two deck panels of the full-control face, their container and the
// callbacks that tie their meters, the LIM lamp area and their clicks to the
// engine and the main component.
#include "ui/main/MainComponent.h"

std::unique_ptr<PlayerPanel> makePlayerPanel (AudioFilePlayer& player, const juce::String& title, TapeDelay& delay,
                                              SpringReverb& reverb, TapeStop& tapeStop, DeckRewind& rewind,
                                              DeckFilter& filter)
{
    return std::make_unique<PlayerPanel> (player, title, delay, reverb, tapeStop, rewind, filter);
}

void MainComponent::buildDeckPanels()
{
    deck1Panel = makePlayerPanel (engine.deck1Player, "DECK 1", engine.delay, engine.reverb, engine.deck1TapeStop,
                                  engine.deck1Rewind, engine.deck1Filter);
    deck2Panel = makePlayerPanel (engine.deck2Player, "DECK 2", engine.delay, engine.reverb, engine.deck2TapeStop,
                                  engine.deck2Rewind, engine.deck2Filter);
    deckContainer = std::make_unique<DeckContainer> (*deck1Panel, *deck2Panel);
    radioFace.deck1Display = deck1Panel.get();
    deck1Panel->setStations (core.stations);
    // The start view (one deck) is applied with the header's 1 DECK button.
}

// Each deck's meter shows the deck's level as the audio thread publishes it:
// the player's block peaks after the master gain.
void MainComponent::wireDeckMeters()
{
    const auto meterSources = [] (PlayerPanel& panel, AudioEngine::DeckMeters& meters) {
        panel.levelSourceL = [&meters] { return meters.left.load (std::memory_order_relaxed); };
        panel.levelSourceR = [&meters] { return meters.right.load (std::memory_order_relaxed); };
    };
    meterSources (*deck1Panel, engine.deck1Meters);
    meterSources (*deck2Panel, engine.deck2Meters);
}

// A left click on either deck's LIM lamp opens or closes the master drawer; any
// other press on a deck repaints both decks.
void MainComponent::wireDeckPanelClicks()
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onMasterAreaClicked = [this] { toggleMasterDrawer(); };
        panel->onPanelClicked = [this] {
            deck1Panel->repaint();
            deck2Panel->repaint();
        };
    }
}

//==============================================================================
// Transport: PLAY, pause, NEXT and RESTART (stations in radio mode), CUE and REWIND.
void MainComponent::wireDeckTransport()
{
    for (const auto deck : { 0, 1 })
    {
        auto& panel = deck == 0 ? *deck1Panel : *deck2Panel;
        panel.onPlay = [this, deck] { playDeckFromPanel (deck); };
        panel.onPause = [this, deck] { pauseDeckFromPanel (deck); };
        panel.onRewindStart = [this, deck] { engine.startDeckRewind (deck); };
        panel.onRewindStop = [this, deck] { engine.releaseDeckRewind (deck); };
        // At most one deck on cue: switching one on takes the other off.
        panel.onCue = [this, deck] (bool on) {
            (deck == 0 ? engine.cueDeck1 : engine.cueDeck2) = on;
            if (! on)
                return;
            (deck == 0 ? engine.cueDeck2 : engine.cueDeck1) = false;
            if (auto* other = (deck == 0 ? deck2Panel : deck1Panel).get())
                other->cueButton.setToggleState (false, juce::dontSendNotification);
        };
    }
    // Only deck 1 plays the radio; NEXT joins the playlist in MainComponentPlaylist.cpp.
    deck1Panel->onPreviousStation = [this] {
        if (core.radio.on)
            startRadioStation ((core.radio.stationIndex + StationTable::numStations - 1) % StationTable::numStations);
    };
}

void MainComponent::playDeckFromPanel (int deck)
{
    if (core.radio.on)
        stopRadio();
    const auto besideTheOther = engine.cueMode.load() != CueMode::off && (engine.cueDeck1.load() || engine.cueDeck2.load());
    if (besideTheOther)
        (deck == 0 ? engine.deck1Player : engine.deck2Player).play();
    else if (deck == 0)
        engine.playDeck1();
    else
        engine.playDeck2();
}

void MainComponent::pauseDeckFromPanel (int deck)
{
    if (deck == 0 && core.radio.on)
    {
        if (core.gestures.vinylStopMode)
            engine.startVinylStop (0);
        stopRadio();
        return;
    }
    if (core.gestures.vinylStopMode)
        engine.startVinylStop (deck);
    else
        (deck == 0 ? engine.deck1Player : engine.deck2Player).stop();
}

// MIC ON, MUTE, MIC SET and LINE SET, and the engine state their buttons follow.
void MainComponent::wireDeckInputs()
{
    for (auto* panel : { deck1Panel.get(), deck2Panel.get() })
    {
        panel->onMicToggled = [this] (bool on) { engine.setMicEnabled (on); };
        panel->onMicMute = [this] (bool muted) { engine.micMuted = muted; };
        panel->onMicSettings = [this] { showMicSettings(); };
        panel->onLineSettings = [this] { showLineSettings(); };
        panel->isMicEnabled = [this] { return engine.micEnabled.load(); };
        panel->isMicMuted = [this] { return engine.micMuted.load(); };
    }
}
