// Loading files into the decks from drops and the playlist: the replace
// question for a playing deck, what the core's loads tell once a file is in
// (theirs by the view's rules, and the engine's after a vinyl stop), and the
// notice shown when the system refuses the microphone.
#include "ui/main/MainComponent.h"
#include "ui/main/MinutesSeconds.h"

// Minutes are not folded into hours: 125.9 seconds gives "02:05" and 6000 gives "100:00", as the
// padding sets a least width and not a limit.
juce::String formatMinutesSeconds (double seconds)
{
    // The comparison is false for NaN as well, so NaN, zero and negative times all come out as
    // "00:00". The cast drops the fraction.
    const auto whole = seconds > 0.0 ? (juce::int64) seconds : (juce::int64) 0;
    return juce::String (whole / 60).paddedLeft ('0', 2) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

// Both deck panels must exist before this runs, as they are dereferenced unchecked. The playlist
// panel and the dialogs are looked up when a callback runs, so they may come later or be missing.
void MainComponent::wireDeckLoads()
{
    for (const auto deck : { 0, 1 })
    {
        auto& panel = deck == 0 ? *deck1Panel : *deck2Panel;
        panel.onLoadRequested = [this, deck] (const juce::File& file) { requestDeckLoad (deck, file); };
        panel.onFilesForPlaylist = [this] (juce::StringArray& paths) {
            if (playlistPanel != nullptr)
                playlistPanel->addFiles (paths);
        };
        panel.dialogs = [this] { return recordingDialogs.get(); };
    }
    core.loads.setListener (this);
    engine.onInputAccessDenied = [this] { showMicrophoneAccessNotice(); };
}

// Decks count from 0 here. A deck that is not playing loads at once; a playing one loads only
// after the performer agrees.
void MainComponent::requestDeckLoad (int deck, const juce::File& file)
{
    const auto& player = deck == 0 ? engine.deck1Player : engine.deck2Player;
    if (! player.isPlaying())
    {
        loadDeckDirect (deck, file);
        return;
    }
    // With no way to ask, the request is dropped and the playing track stays.
    if (recordingDialogs == nullptr)
        return;
    const auto message = "Deck " + juce::String (deck + 1) + " is currently playing. Load \""
                         + file.getFileNameWithoutExtension() + "\" and replace it?";
    recordingDialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", message,
                                 { { "Replace", 1 }, { "Cancel", 0 } } },
                               [safe = SafePointer<MainComponent> (this), deck, file] (int result) {
                                   // The answer can come after this component is gone, which the
                                   // safe pointer shows as null. Only Replace returns 1.
                                   if (safe != nullptr && result == 1)
                                       safe->loadDeckDirect (deck, file);
                               });
}

void MainComponent::deckFileLoaded (int deck, const juce::File& file)
{
    // A missing panel skips only the display; the playlist is marked either way.
    if (auto* panel = (deck == 0 ? deck1Panel : deck2Panel).get())
        panel->showLoadedFile (file.getFullPathName());
    markPlaylistTrack (deck, file);
}

void MainComponent::showMicrophoneAccessNotice()
{
    if (recordingDialogs == nullptr)
        return;
    recordingDialogs->showBox ({ juce::MessageBoxIconType::WarningIcon, "Microphone access is off",
                                 "Tarn Wick can't use the mic or line input because microphone access is turned off.\n\n"
                                 "Open System Settings > Privacy & Security > Microphone, enable Tarn Wick, then arm the input again.",
                                 { { "OK", 0 } } },
                               [] (int) {});
}
