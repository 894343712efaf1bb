// Loading files into the decks from drops and the playlist: the replace
// question for a playing deck, what the core's loads tell once a file is in
// (theirs by the view's rules, and the engine's after a vinyl stop), the notice
// shown when the system refuses the microphone; and the playlist's way to the
// decks, the siren and the cue output (its deck calls are the core's loads,
// app/DeckLoadController.h), with the decks' NEXT, restart and own loads back
// into the list.
#include "ui/main/DeckWiring.h"

#include "app/HubCore.h"
#include "platform/PathBytes.h"
#include "ui/decks/DeckContainer.h"
#include "ui/main/RadioFaceControl.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/PlaylistPanel.h"

void DeckWiring::wireLoads()
{
    for (const auto deck : { 0, 1 })
    {
        auto& panel = *panelOf (deck);
        panel.onLoadRequested = [this, deck] (const juce::File& file) { requestDeckLoad (deck, file); };
        panel.onFilesForPlaylist = [this] (juce::StringArray& paths) {
            if (face.panels.playlist != nullptr)
                face.panels.playlist->addFiles (paths);
        };
        panel.dialogs = window.dialogs;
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
    auto* dialogs = window.dialogs();
    if (dialogs == nullptr)
        return;
    const auto message = "Deck " + juce::String (deck + 1) + " is currently playing. Load \""
                         + readableFileName (file.getFullPathName(), true) + "\" and replace it?";
    // This object goes with the window: while the window is there, so is it.
    dialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", message, { { "Replace", 1 }, { "Cancel", 0 } } },
                      [safe = juce::Component::SafePointer<juce::Component> (&face.window), this, deck, file] (int result) {
                          if (safe != nullptr && result == 1)
                              loadDeckDirect (deck, file);
                      });
}

void DeckWiring::loadDeckDirect (int deck, const juce::File& file)
{
    core.loads.loadByView (deck, file, window.singleDeckView, core.gestures.vinylStopMode);
}

void DeckWiring::deckFileLoaded (int deck, const juce::File& file)
{
    if (auto* panel = panelOf (deck))
        panel->showLoadedFile (file.getFullPathName());
    markPlaylistTrack (deck, file);
}

void DeckWiring::showMicrophoneAccessNotice()
{
    auto* dialogs = window.dialogs();
    if (dialogs == nullptr)
        return;
    dialogs->showBox (
        { juce::MessageBoxIconType::WarningIcon, "Microphone access is off", "Tarn Wick can't use the mic or line input because microphone access is turned off.\n\n"
                                                                             "Open System Settings > Privacy & Security > Microphone, enable Tarn Wick, then arm the input again.",
          { { "OK", 0 } } },
        [] (int) {});
}

//==============================================================================
void DeckWiring::connectPlaylistPanel()
{
    auto& panel = *face.panels.playlist;
    panel.onPlayDeck1 = [this] { core.deck1Transport.takeOver(); };
    panel.onPlayDeck2 = [this] { core.deck2Transport.takeOver(); };
    panel.onStopDeck1 = [this] { core.deck1Transport.stop(); };
    panel.onStopDeck2 = [this] { core.deck2Transport.stop(); };
    panel.onSwapDecks = [this] { core.loads.swapPlayingDeck (core.gestures.vinylStopMode); };
    panel.onSirenPress = [this] { core.gestures.sirenSlotDown (0); };
    panel.onSirenRelease = [this] { core.gestures.endSiren(); };
    panel.onSirenBetweenTracks = [this] { core.gestures.fireRandomSiren(); };
    panel.onSirenBetweenTracksEnd = [this] { core.gestures.endSiren(); };
    panel.onRewind = [this] { core.loads.startRewind(); };
    panel.onRewindRelease = [this] { core.loads.releaseRewind(); };
    panel.onLoadToDeck1 = [this] (const juce::File& file) { core.loads.dropToDeck1 (file, core.gestures.vinylStopMode); };
    panel.onDropToDeck1 = [this] (const juce::File& file) { core.loads.vinylDropToDeck1 (file, core.gestures.vinylStopMode); };
    panel.onTrackLoaded = [this] (const juce::File& file, int deck) {
        if (const auto bpm = face.panels.playlist->getBpmForPath (file.getFullPathName()); bpm > 0.0f)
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
    face.panels.deck1->onLoadNext = [this] {
        if (core.radio.on)
            core.radio.startNextStation();
        else if (face.panels.playlist != nullptr)
            face.panels.playlist->selectNext (0);
    };
    face.panels.deck2->onLoadNext = [this] {
        if (face.panels.playlist != nullptr)
            face.panels.playlist->selectNext (1);
    };
    face.panels.deck1->onRestart = [this] {
        if (face.panels.playlist != nullptr)
            face.panels.playlist->previousOrRestart();
        else
            core.deck1Transport.seek (0.0);
    };
    for (const auto deck : { 0, 1 })
        panelOf (deck)->onFileLoaded = [this, deck] (const juce::File& file) { markPlaylistTrack (deck, file); };
    face.panels.playlist->onCuePreview = [this] (const juce::File& file, bool play) { core.loads.previewOnCue (file, play); };
}

void DeckWiring::markPlaylistTrack (int deck, const juce::File& file)
{
    if (face.panels.playlist == nullptr)
        return;
    const auto path = file.getFullPathName();
    face.panels.playlist->markTrackLoaded (path, deck);
    if (const auto bpm = face.panels.playlist->getBpmForPath (path); bpm > 0.0f)
        core.tempo.setTempo (bpm);
}
