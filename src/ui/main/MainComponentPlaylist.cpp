// The playlist's way to the decks, the siren and the cue output: its callbacks
// as this component fills them (the deck calls are the core's loads, app/
// DeckLoadController.h), the siren between tracks and the core's tempo; and
// the decks' NEXT, restart and own loads back into the list.
#include "ui/main/MainComponent.h"

void MainComponent::connectPlaylistPanel()
{
    auto& panel = *playlistPanel;
    panel.onPlayDeck1 = [this] { engine.playDeck1(); };
    panel.onPlayDeck2 = [this] { engine.playDeck2(); };
    panel.onStopDeck1 = [this] { core.loads.stopForPlaylist (0, core.gestures.vinylStopMode); };
    panel.onStopDeck2 = [this] { core.loads.stopForPlaylist (1, core.gestures.vinylStopMode); };
    panel.onSwapDecks = [this] { core.loads.swapPlayingDeck (core.gestures.vinylStopMode); };
    panel.onSirenPress = [this] { core.gestures.sirenSlotDown (0); };
    panel.onSirenRelease = [this] { engine.siren.setTrigger (false); };
    panel.onSirenBetweenTracks = [this] { core.gestures.fireRandomSiren(); };
    panel.onSirenBetweenTracksEnd = [this] { engine.siren.setTrigger (false); };
    panel.onRewind = [this] { core.loads.startRewind(); };
    panel.onRewindRelease = [this] { core.loads.releaseRewind(); };
    panel.onLoadToDeck1 = [this] (const juce::File& file) { core.loads.dropToDeck1 (file, core.gestures.vinylStopMode); };
    panel.onDropToDeck1 = [this] (const juce::File& file) { core.loads.vinylDropToDeck1 (file, core.gestures.vinylStopMode); };
    panel.onTrackLoaded = [this] (const juce::File& file, int deck) {
        if (const auto bpm = playlistPanel->getBpmForPath (file.getFullPathName()); bpm > 0.0f)
            core.tempo.setTempo (bpm);
        if (auto* deckPanel = (deck != 0 ? deck2Panel : deck1Panel).get())
            deckPanel->showLoadedFile (file.getFullPathName());
    };
    panel.onBpmChanged = [this] (float bpm) { core.tempo.setTempo (bpm); };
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
    playlistPanel->onCuePreview = [this] (const juce::File& file, bool play) { core.loads.previewOnCue (file, play); };
}

void MainComponent::markPlaylistTrack (int deck, const juce::File& file)
{
    if (playlistPanel == nullptr)
        return;
    const auto path = file.getFullPathName();
    playlistPanel->markTrackLoaded (path, deck);
    if (const auto bpm = playlistPanel->getBpmForPath (path); bpm > 0.0f)
        core.tempo.setTempo (bpm);
}
