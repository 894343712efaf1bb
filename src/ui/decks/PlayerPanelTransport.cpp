// The deck's transport row and input buttons: LOAD with its chooser and
// "Load New Track?" question, PLAY, RESTART, CUE, NEXT, CLEAR, the microphone
// and line buttons, click-to-seek and the spin gesture, and the one path by
// which the panel loads a file into its deck. PLAY, CUE, seeks, loads and
// CLEAR go to the deck's transport, the spin gesture to the deck's REWIND;
// the other buttons only report to the main component.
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
            transport.play();
        else
            transport.pause();
    };
    restartButton.onClick = [this] {
        if (radioMode)
            callIfSet (onPreviousStation);
        else if (onRestart)
            onRestart();
        else
            transport.seek (0.0);
    };
    cueButton.onClick = [this] { transport.setCue (cueButton.getToggleState()); };
    nextButton.onClick = [this] { callIfSet (onLoadNext); };
    micOnButton.onClick = [this] { callIfSet (onMicToggled, micOnButton.getToggleState()); };
    micSetButton.onClick = [this] { callIfSet (onMicSettings); };
    lineSetButton.onClick = [this] { callIfSet (onLineSettings); };
    muteButton.onClick = [this] { callIfSet (onMicMute, muteButton.getToggleState()); };

    waveformDisplay->onSeek = [this] (double seconds) { transport.seek (seconds); };
    waveformDisplay->onSpinStart = [this] { controls.setRewindHeld (true); };
    waveformDisplay->onSpinStop = [this] { controls.setRewindHeld (false); };
}

bool PlayerPanel::isDeckPlaying() const { return transport.isPlaying(); }

// CUE as the transport holds it (lit here, put out by the other deck's, or a session's).
void PlayerPanel::transportChanged (const DeckTransport&) { showToggle (cueButton, transport.cueOn()); }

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

// The transport tells this panel (deckLoaded) once the file is in; of two
// loads only the later one's answer comes.
void PlayerPanel::loadFileAsync (const juce::File& file) { transport.load (file); }

void PlayerPanel::onLoadFinished (const juce::File& file)
{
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
    transport.unload();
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
    controls.setRewindHeld (held);
}
