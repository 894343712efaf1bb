// Loading files into the decks from drops and the playlist: the replace
// question for a playing deck, what the core's loads tell once a file is in
// (theirs by the view's rules, and the engine's after a vinyl stop), the notice
// shown when the system refuses the microphone; and the playlist's way to the
// decks, the siren and the cue output (its deck calls are the core's loads,
// app/DeckLoadController.h), with the decks' NEXT, restart and own loads back
// into the list.
#include "ui/main/DeckWiring.h"

#include "ui/main/MainComponent.h"

void DeckWiring::wireLoads()
{
    for (const auto deck : { 0, 1 })
    {
        auto& panel = *panelOf (deck);
        panel.onLoadRequested = [this, deck] (const juce::File& file) { requestDeckLoad (deck, file); };
        panel.onFilesForPlaylist = [this] (juce::StringArray& paths) {
            if (main.playlistPanel != nullptr)
                main.playlistPanel->addFiles (paths);
        };
        panel.dialogs = [this] { return main.recordingDialogs.get(); };
    }
    core.loads.setListener (this);
    engine.onInputAccessDenied = [this] { showMicrophoneAccessNotice(); };
}

void DeckWiring::requestDeckLoad (int deck, const juce::File& file)
{
    const auto& player = deck == 0 ? engine.deck1Player : engine.deck2Player;
    if (! player.isPlaying())
    {
        loadDeckDirect (deck, file);
        return;
    }
    if (main.recordingDialogs == nullptr)
        return;
    const auto message = "Deck " + juce::String (deck + 1) + " is currently playing. Load \""
                         + file.getFileNameWithoutExtension() + "\" and replace it?";
    main.recordingDialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", message,
                                      { { "Replace", 1 }, { "Cancel", 0 } } },
                                    [safe = juce::Component::SafePointer<MainComponent> (&main), deck, file] (int result) {
                                        if (safe != nullptr && result == 1)
                                            safe->deckWiring.loadDeckDirect (deck, file);
                                    });
}

void DeckWiring::loadDeckDirect (int deck, const juce::File& file)
{
    core.loads.loadByView (deck, file, main.singleDeckView, core.gestures.vinylStopMode);
}

void DeckWiring::deckFileLoaded (int deck, const juce::File& file)
{
    if (auto* panel = panelOf (deck))
        panel->showLoadedFile (file.getFullPathName());
    markPlaylistTrack (deck, file);
}

void DeckWiring::showMicrophoneAccessNotice()
{
    if (main.recordingDialogs == nullptr)
        return;
    main.recordingDialogs->showBox (
        { juce::MessageBoxIconType::WarningIcon, "Microphone access is off",
          "Tarn Wick can't use the mic or line input because microphone access is turned off.\n\n"
          "Open System Settings > Privacy & Security > Microphone, enable Tarn Wick, then arm the input again.",
          { { "OK", 0 } } },
        [] (int) {});
}

//==============================================================================
void DeckWiring::connectPlaylistPanel()
{
    auto& panel = *main.playlistPanel;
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
        if (const auto bpm = main.playlistPanel->getBpmForPath (file.getFullPathName()); bpm > 0.0f)
            core.tempo.setTempo (bpm);
        if (auto* deckPanel = panelOf (deck != 0 ? 1 : 0))
            deckPanel->showLoadedFile (file.getFullPathName());
    };
    panel.onBpmChanged = [this] (float bpm) { core.tempo.setTempo (bpm); };
}

// NEXT on either deck, deck 1's restart, what the decks load themselves and
// the cue preview; the radio keeps deck 1's NEXT and restart while it plays.
void DeckWiring::connectDecksToPlaylist()
{
    main.deck1Panel->onLoadNext = [this] {
        if (core.radio.on)
            core.radio.startNextStation();
        else if (main.playlistPanel != nullptr)
            main.playlistPanel->selectNext (0);
    };
    main.deck2Panel->onLoadNext = [this] {
        if (main.playlistPanel != nullptr)
            main.playlistPanel->selectNext (1);
    };
    main.deck1Panel->onRestart = [this] {
        if (main.playlistPanel != nullptr)
            main.playlistPanel->previousOrRestart();
        else
            engine.deck1Player.seek (0.0);
    };
    for (const auto deck : { 0, 1 })
        panelOf (deck)->onFileLoaded = [this, deck] (const juce::File& file) { markPlaylistTrack (deck, file); };
    main.playlistPanel->onCuePreview = [this] (const juce::File& file, bool play) { core.loads.previewOnCue (file, play); };
}

void DeckWiring::markPlaylistTrack (int deck, const juce::File& file)
{
    if (main.playlistPanel == nullptr)
        return;
    const auto path = file.getFullPathName();
    main.playlistPanel->markTrackLoaded (path, deck);
    if (const auto bpm = main.playlistPanel->getBpmForPath (path); bpm > 0.0f)
        core.tempo.setTempo (bpm);
}
