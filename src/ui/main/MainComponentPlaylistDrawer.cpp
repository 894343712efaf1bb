// The playlist drawer: PLAYLIST and "^" move the one playlist panel from under
// the decks into a wide drawer at the right edge and back once it has slid out.
// The panel has one home at a time: the column, the drawer or the compact player.
#include "ui/main/MainComponent.h"

void MainComponent::togglePlaylistDrawer()
{
    // The compact player holds the panel; the drawer would pull it from there.
    if (playlistPanel == nullptr || playlistInCompactPlayer)
        return;
    if (playlistDrawer == nullptr)
        buildPlaylistDrawer();
    if (playlistDrawer->targetOpen)
    {
        playlistDrawer->close();   // PLAYLIST goes off now, the panel returns after the slide
        return;
    }
    playlistDrawer->setContent (playlistPanel.get());
    playlistPanel->expanded = true;
    playlistPanel->setDrawerMode (true);
    playlistInDrawer = true;
    playlistDrawer->open();
    resized();
    repaint();
}

void MainComponent::buildPlaylistDrawer()
{
    playlistDrawer = std::make_unique<PlaylistDrawer>();
    playlistDrawer->hideHeader();
    playlistDrawer->onClosed = [this] { dockPlaylist(); };
    playlistDrawer->onOpenChanged = [this] (bool open) {
        header.playlistButton.setToggleState (open, juce::dontSendNotification);
    };
    playlistDrawer->setVisible (true);
    addAndMakeVisible (*playlistDrawer);
    playlistDrawer->updateBounds();
    playlistDismissListener = std::make_unique<PlaylistDismissListener> (*this);
    juce::Desktop::getInstance().addGlobalMouseListener (playlistDismissListener.get());
}

void MainComponent::closePlaylistDrawer()
{
    if (playlistDrawer != nullptr && playlistDrawer->targetOpen)
    {
        playlistDrawer->close();
        return;
    }
    playlistInDrawer = false;
    resized();
    repaint();
}

bool MainComponent::playlistDrawerOpen() const { return playlistDrawer != nullptr && playlistDrawer->targetOpen; }

// Runs when the drawer has slid out. A drawer that no longer holds the panel
// (the compact player took it meanwhile) leaves it where it is.
void MainComponent::dockPlaylist()
{
    if (! playlistInDrawer || playlistInCompactPlayer || playlistPanel == nullptr)
        return;
    if (playlistDrawer != nullptr)
        playlistDrawer->setContent (nullptr);
    placePlaylistInColumn();
    playlistPanel->setDrawerMode (false);
    playlistPanel->expanded = playlistExpanded;
    playlistInDrawer = false;
    header.playlistButton.setToggleState (false, juce::dontSendNotification);
    resized();
    repaint();
}

// For a face that takes the panel now: no slide to wait for.
void MainComponent::releasePlaylistFromDrawer()
{
    if (playlistDrawer != nullptr && playlistDrawer->targetOpen)
        playlistDrawer->close();
    dockPlaylist();
}

// Back under the decks, directly above the deck container: an open settings
// drawer, "^" and the compact player stay over it.
void MainComponent::placePlaylistInColumn()
{
    if (playlistPanel == nullptr)
        return;
    if (playlistPanel->getParentComponent() == this)
        removeChildComponent (playlistPanel.get());
    const auto deckIndex = deckContainer != nullptr ? getIndexOfChildComponent (deckContainer.get()) : -1;
    addChildComponent (*playlistPanel, deckIndex + 1);
    playlistPanel->setVisible (true);
}

void MainComponent::handlePlaylistDismissClick (const juce::MouseEvent& event)
{
    if (learnOverlay.midiLearnClickArmed || learnOverlay.keyAssignClickArmed || ! playlistDrawerOpen())
        return;
    if (playlistDrawer->getScreenBounds().contains (event.getScreenPosition()))
        return;
    // PLAYLIST and "^" open and close the drawer themselves.
    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (c == &header.playlistButton || c == &popOutButton)
            return;
    playlistDrawer->close();
}
