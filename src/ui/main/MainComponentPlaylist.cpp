// The playlist's way to the decks, the siren and the cue output: its callbacks
// as this component fills them, the hand-over between the decks, the siren
// between tracks, the loads onto deck 1 from a double click and DROP, and the
// cue preview; and the decks' NEXT, restart and own loads back into the list.
#include "ui/main/MainComponent.h"

#include "ui/effects/DelayPanel.h"

#include <cmath>

namespace
{
constexpr double slowestBpm = 20.0, fastestBpm = 300.0;
} // namespace

void MainComponent::connectPlaylistPanel()
{
    auto& panel = *playlistPanel;
    panel.onPlayDeck1 = [this] { engine.playDeck1(); };
    panel.onPlayDeck2 = [this] { engine.playDeck2(); };
    panel.onStopDeck1 = [this] { stopDeckForPlaylist (0); };
    panel.onStopDeck2 = [this] { stopDeckForPlaylist (1); };
    panel.onSwapDecks = [this] { swapPlayingDeck(); };
    panel.onSirenPress = [this] { core.gestures.sirenSlotDown (0); };
    panel.onSirenRelease = [this] { engine.siren.setTrigger (false); };
    panel.onSirenBetweenTracks = [this] { core.gestures.fireRandomSiren(); };
    panel.onSirenBetweenTracksEnd = [this] { engine.siren.setTrigger (false); };
    panel.onRewind = [this] {
        // The deck the room hears: deck 2 only when it plays alone.
        const auto onlyDeck2 = engine.deck2Player.isPlaying() && ! engine.deck1Player.isPlaying();
        engine.startDeckRewind (onlyDeck2 ? 1 : 0);
    };
    panel.onRewindRelease = [this] {
        engine.releaseDeckRewind (0);
        engine.releaseDeckRewind (1);
    };
    panel.onLoadToDeck1 = [this] (const juce::File& file) { dropToDeck1 (file); };
    panel.onDropToDeck1 = [this] (const juce::File& file) { vinylDropToDeck1 (file); };
    panel.onTrackLoaded = [this] (const juce::File& file, int deck) {
        if (const auto bpm = playlistPanel->getBpmForPath (file.getFullPathName()); bpm > 0.0f)
            setEngineTempo (bpm);
        if (auto* deckPanel = (deck != 0 ? deck2Panel : deck1Panel).get())
            deckPanel->showLoadedFile (file.getFullPathName());
    };
    panel.onBpmChanged = [this] (float bpm) { setEngineTempo (bpm); };
}

// NEXT on either deck, deck 1's restart, what the decks load themselves and
// the cue preview; the radio keeps deck 1's NEXT and restart while it plays.
void MainComponent::connectDecksToPlaylist()
{
    deck1Panel->onLoadNext = [this] {
        if (core.radio.on)
            startRadioStation ((core.radio.stationIndex + 1) % StationTable::numStations);
        else if (playlistPanel != nullptr)
            playlistPanel->selectNext (0);
    };
    deck2Panel->onLoadNext = [this] {
        if (playlistPanel != nullptr)
            playlistPanel->selectNext (1);
    };
    deck1Panel->onRestart = [this] {
        if (playlistPanel != nullptr)
            playlistPanel->previousOrRestart();
        else
            engine.deck1Player.seek (0.0);
    };
    for (const auto deck : { 0, 1 })
        (deck == 0 ? deck1Panel : deck2Panel)->onFileLoaded = [this, deck] (const juce::File& file) {
            markPlaylistTrack (deck, file);
        };
    playlistPanel->onCuePreview = [this] (const juce::File& file, bool play) { core.gestures.previewOnCue (file, play); };
}

void MainComponent::stopDeckForPlaylist (int deck)
{
    if (core.gestures.vinylStopMode)
        engine.startVinylStop (deck);
    else
        (deck == 0 ? engine.deck1Player : engine.deck2Player).stop();
}

void MainComponent::swapPlayingDeck()
{
    const auto deck1Plays = engine.deck1Player.isPlaying(), deck2Plays = engine.deck2Player.isPlaying();
    if (deck1Plays)
    {
        if (! deck2Plays)
            engine.deck2Player.play();
        stopDeckForPlaylist (0);
        return;   // with both playing, deck 2 plays on
    }
    engine.deck1Player.play();
    if (deck2Plays)
        stopDeckForPlaylist (1);
}

void MainComponent::dropToDeck1 (const juce::File& file)
{
    if (engine.deck2Player.isPlaying())
        stopDeckForPlaylist (1);
    if (core.radio.on)
        stopRadio();
    if (! core.loads.deck1LoadedOnce)
    {
        core.loads.deck1LoadedOnce = true;
        return core.loads.load (0, file, false);   // the first track of the evening is only cued
    }
    if (engine.deck1Player.isPlaying() && core.gestures.vinylStopMode)
        return engine.queueDeck1LoadAfterStop (file.getFullPathName());   // shown when the engine has it in
    core.loads.load (0, file, true);
}

void MainComponent::vinylDropToDeck1 (const juce::File& file)
{
    if (engine.deck2Player.isPlaying())
        stopDeckForPlaylist (1);
    if (core.radio.on)
        stopRadio();
    if (engine.deck1Player.isPlaying())
        return engine.queueDeck1LoadAfterStop (file.getFullPathName());
    core.loads.load (0, file, true);
}

void MainComponent::markPlaylistTrack (int deck, const juce::File& file)
{
    if (playlistPanel == nullptr)
        return;
    const auto path = file.getFullPathName();
    playlistPanel->markTrackLoaded (path, deck);
    if (const auto bpm = playlistPanel->getBpmForPath (path); bpm > 0.0f)
        setEngineTempo (bpm);
}

void MainComponent::setEngineTempo (double bpm)
{
    if (! std::isfinite (bpm))
        return;
    engine.tapTempo.bpm = juce::jlimit (slowestBpm, fastestBpm, bpm);
    if (delayPanel != nullptr)
        delayPanel->updateBpmDisplay();
}
