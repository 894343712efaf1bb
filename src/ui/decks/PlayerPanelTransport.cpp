// The deck's transport row and input buttons: LOAD with its chooser and
// "Load New Track?" question, PLAY, RESTART, CUE, NEXT, CLEAR, the microphone
// and line buttons, click-to-seek and the spin gesture, and the one path by
// which the panel loads a file into its player. Most buttons only report to the
// main component; PLAY falls back to the player when nobody listens.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "platform/PathBytes.h"
#include "ui/look/Palette.h"

namespace
{
const juce::String loadPatterns { "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg;*.m4a" };

// Runs `callback` with its argument when it is set.
template <typename Callback, typename... Args>
void callIfSet (const Callback& callback, Args&&... args)
{
    if (callback)
        callback (std::forward<Args> (args)...);
}

// An existing file, not a folder; a relative path is never resolved against the
// working directory.
bool isUsableFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && file.existsAsFile();
}
}   // namespace

void PlayerPanel::wireTransport()
{
    loadButton.onClick = [this] { showLoadChooser(); };
    clearButton.onClick = [this] { clearDeck(); };
    playButton.onClick = [this] {
        if (playButton.getToggleState())
            onPlay ? onPlay() : player.play();
        else
            onPause ? onPause() : player.stop();
    };
    restartButton.onClick = [this] {
        if (radioMode)
            callIfSet (onPreviousStation);
        else if (onRestart)
            onRestart();
        else
            player.seek (0.0);
    };
    cueButton.onClick = [this] { callIfSet (onCue, cueButton.getToggleState()); };
    nextButton.onClick = [this] { callIfSet (onLoadNext); };
    micOnButton.onClick = [this] { callIfSet (onMicToggled, micOnButton.getToggleState()); };
    micSetButton.onClick = [this] { callIfSet (onMicSettings); };
    lineSetButton.onClick = [this] { callIfSet (onLineSettings); };
    muteButton.onClick = [this] { callIfSet (onMicMute, muteButton.getToggleState()); };

    waveformDisplay->onSeek = [this] (double seconds) { player.seek (seconds); };
    waveformDisplay->onSpinStart = [this] { callIfSet (onRewindStart); };
    waveformDisplay->onSpinStop = [this] { callIfSet (onRewindStop); };
}

bool PlayerPanel::isDeckPlaying() const
{
    return ! player.stopped.load() && ! player.paused.load() && player.isTransportRunning();
}

//==============================================================================
void PlayerPanel::showLoadChooser()
{
    auto* shown = dialogs ? dialogs() : nullptr;
    if (shown == nullptr)
        return;
    shown->chooseFilesToOpen ("Open Audio File", loadPatterns, false,
                              [safe = juce::Component::SafePointer<PlayerPanel> (this)] (const juce::Array<juce::File>& chosen) {
                                  if (safe != nullptr && ! chosen.isEmpty())
                                      safe->handleChosenFile (chosen.getFirst());
                              });
}

void PlayerPanel::handleChosenFile (const juce::File& file)
{
    if (! isUsableFile (file))
        return;
    if (isDeckPlaying())
        askThenLoad (file);
    else
        loadFileAsync (file);
}

void PlayerPanel::askThenLoad (const juce::File& file)
{
    auto* shown = dialogs ? dialogs() : nullptr;
    if (shown == nullptr)
        return;
    shown->showBox ({ juce::MessageBoxIconType::QuestionIcon, "Load New Track?", "The deck is currently playing. Load the new track anyway?", { { "Load", 1 }, { "Cancel", 0 } } },
                    [safe = juce::Component::SafePointer<PlayerPanel> (this), file] (int result) {
                        if (safe != nullptr && result == 1)
                            safe->loadFileAsync (file);
                    });
}

void PlayerPanel::takeDroppedFile (const juce::File& file)
{
    if (onLoadRequested)
        onLoadRequested (file);
    else if (! isDeckPlaying())
        loadFileAsync (file);
    else
        askThenLoad (file);
}

void PlayerPanel::loadFileAsync (const juce::File& file)
{
    // The player drops the completion of a load a newer one overtook.
    player.loadFileAsync (file, [safe = juce::Component::SafePointer<PlayerPanel> (this), file] (bool success) {
        if (safe != nullptr)
            safe->onLoadFinished (success, file);
    });
}

void PlayerPanel::onLoadFinished (bool success, const juce::File& file)
{
    if (! success)
        return;
    showLoadedFile (file.getFullPathName());
    callIfSet (onFileLoaded, file);
}

//==============================================================================
void PlayerPanel::showLoadedFile (const juce::String& path)
{
    // The name as the file system splits it: a backslash is an ordinary character here.
    loadedFileName = readableFileName (path);
    fileNameLabel.setText (loadedFileName, juce::dontSendNotification);
    if (waveformDisplay != nullptr)
        waveformDisplay->startColourAnalysis (path, player.getFormatManager());
}

void PlayerPanel::showLoadedFileIfChanged (const juce::String& path)
{
    if (radioMode || waveformDisplay == nullptr || ! isUsableFile (juce::File::createFileWithoutCheckingPath (path)))
        return;
    if (! waveformDisplay->hasAnalysis() || readableFileName (path) != loadedFileName)
        showLoadedFile (path);
}

void PlayerPanel::clearDeck()
{
    player.unload();
    loadedFileName.clear();
    playButton.setToggleState (false, juce::dontSendNotification);
    fileNameLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::getColour (Palette::text)));
    if (waveformDisplay != nullptr)
        waveformDisplay->repaint();
}

void PlayerPanel::setRewind (bool held)
{
    rewindButton.setToggleState (held, juce::dontSendNotification);
    rewindButton.repaint();
    callIfSet (held ? onRewindStart : onRewindStop);
}
