// What the deck shows of its transport and its file: CUE as the transport
// holds it, a file loaded through the transport, and the face of a cleared deck.
#include "ui/decks/PlayerPanel.h"

#include "ui/decks/CallIfSet.h"

bool PlayerPanel::isDeckPlaying() const { return transport.isPlaying(); }

// CUE as the transport holds it (lit here, put out by the other deck's, or a session's).
void PlayerPanel::transportChanged (const DeckTransport&) { transportRow.showCue(); }

void PlayerPanel::onLoadFinished (const juce::File& file)
{
    showLoadedFile (file.getFullPathName());
    callIfSet (onFileLoaded, file);
}

void PlayerPanel::clearDeck()
{
    transport.unload();
    titleLine.clear();
    playButton.setToggleState (false, juce::dontSendNotification);
    if (waveformDisplay != nullptr)
        waveformDisplay->repaint();
}
