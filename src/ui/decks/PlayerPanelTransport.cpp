// The deck's transport row and input buttons: LOAD (its chooser in
// DeckFileLoading), PLAY, RESTART, CUE, NEXT, CLEAR, the microphone and line
// buttons, click-to-seek and the spin gesture, and what a loaded file shows.
// PLAY, CUE, seeks and CLEAR go to the deck's transport, the spin gesture to
// the deck's REWIND; the other buttons only report to the main component.
#include "ui/decks/PlayerPanel.h"

#include "engine/AudioFilePlayer.h"
#include "platform/PathBytes.h"
#include "ui/decks/CallIfSet.h"
#include "ui/decks/QuietShow.h"
#include "ui/look/Palette.h"

void PlayerPanel::wireTransport()
{
    loadButton.onClick = [this] { fileLoading.showChooser(); };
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
void PlayerPanel::transportChanged (const DeckTransport&) { showToggleQuietly (cueButton, transport.cueOn()); }

//==============================================================================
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
    if (radioMode || waveformDisplay == nullptr || ! DeckFileLoading::isUsableFile (juce::File::createFileWithoutCheckingPath (path)))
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
