// Loading files into the decks from drops and the playlist: the replace
// question for a playing deck, the load rules of the one- and two-deck views,
// the engine's announcements of the loads it carried out after a vinyl stop,
// and the notice shown when the system refuses the microphone.
#include "ui/main/MainComponent.h"
#include "ui/main/MinutesSeconds.h"

juce::String formatMinutesSeconds (double seconds)
{
    const auto whole = seconds > 0.0 ? (juce::int64) seconds : (juce::int64) 0;
    return juce::String (whole / 60).paddedLeft ('0', 2) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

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
    // A load the engine did after a vinyl stop shows only once the file is in.
    engine.onDeck1Loaded = [this] (const juce::File& file) {
        if (deck1Panel != nullptr)
            deck1Panel->showLoadedFile (file.getFullPathName());
        markPlaylistTrack (0, file);
    };
    engine.onDeck2Loaded = [this] (const juce::File& file) {
        if (deck2Panel != nullptr)
            deck2Panel->showLoadedFile (file.getFullPathName());
        markPlaylistTrack (1, file);
    };
    engine.onInputAccessDenied = [this] { showMicrophoneAccessNotice(); };
}

void MainComponent::requestDeckLoad (int deck, const juce::File& file)
{
    const auto& player = deck == 0 ? engine.deck1Player : engine.deck2Player;
    if (! player.isPlaying())
    {
        loadDeckDirect (deck, file);
        return;
    }
    if (recordingDialogs == nullptr)
        return;
    const auto message = "Deck " + juce::String (deck + 1) + " is currently playing. Load \""
                         + file.getFileNameWithoutExtension() + "\" and replace it?";
    recordingDialogs->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Replace Currently Playing Track?", message,
                                 { { "Replace", 1 }, { "Cancel", 0 } } },
                               [safe = SafePointer<MainComponent> (this), deck, file] (int result) {
                                   if (safe != nullptr && result == 1)
                                       safe->loadDeckDirect (deck, file);
                               });
}

void MainComponent::loadDeckDirect (int deck, const juce::File& file)
{
    auto& player = deck == 0 ? engine.deck1Player : engine.deck2Player;
    auto start = singleDeckView;
    if (singleDeckView && deck == 0 && ! deck1LoadedOnce)
    {
        deck1LoadedOnce = true;
        start = false;   // the first track of the evening is only cued
    }
    else if (singleDeckView && vinylStopMode && player.isPlaying())
    {
        // The engine loads it when the stop ends and announces it then: a file it
        // cannot read never shows as the deck's track.
        if (deck == 0)
            engine.queueDeck1LoadAfterStop (file.getFullPathName());
        else
            engine.queueDeck2LoadAfterStop (file.getFullPathName());
        return;
    }
    player.loadFileAsync (file, [safe = SafePointer<MainComponent> (this), deck, file, start] (bool success) {
        if (safe == nullptr || ! success)
            return;
        if (start)
            (deck == 0 ? safe->engine.deck1Player : safe->engine.deck2Player).play();
        if (auto* panel = (deck == 0 ? safe->deck1Panel : safe->deck2Panel).get())
            panel->showLoadedFile (file.getFullPathName());
        safe->markPlaylistTrack (deck, file);
    });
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
