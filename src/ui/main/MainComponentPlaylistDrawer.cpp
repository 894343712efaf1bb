// The playlist drawer: PLAYLIST and "^" move the one playlist panel from under
// the decks into a wide drawer at the right edge and back once it has slid out.
// The panel has one home at a time: the column, the drawer or the compact player.
#include "ui/main/MainComponent.h"

void MainComponent::togglePlaylistDrawer()
{
    // The compact player holds the panel; the drawer would pull it from there.
    if (playlistPanel == nullptr || column.playlistInCompactPlayer)
        return;
    if (drawers.playlistDrawer == nullptr)
        drawers.buildPlaylistDrawer();
    if (drawers.playlistDrawer->targetOpen)
    {
        drawers.playlistDrawer->close();   // PLAYLIST goes off now, the panel returns after the slide
        return;
    }
    drawers.playlistDrawer->setContent (playlistPanel.get());
    playlistPanel->expanded = true;
    playlistPanel->setDrawerMode (true);
    column.playlistInDrawer = true;
    drawers.playlistDrawer->open();
    resized();
    repaint();
}

void MainComponent::closePlaylistDrawer()
{
    if (drawers.playlistDrawer != nullptr && drawers.playlistDrawer->targetOpen)
    {
        drawers.playlistDrawer->close();
        return;
    }
    column.playlistInDrawer = false;
    resized();
    repaint();
}

// Runs when the drawer has slid out. A drawer that no longer holds the panel
// (the compact player took it meanwhile) leaves it where it is.
void MainComponent::dockPlaylist()
{
    if (! column.playlistInDrawer || column.playlistInCompactPlayer || playlistPanel == nullptr)
        return;
    if (drawers.playlistDrawer != nullptr)
        drawers.playlistDrawer->setContent (nullptr);
    placePlaylistInColumn();
    playlistPanel->setDrawerMode (false);
    playlistPanel->expanded = column.playlistExpanded;
    column.playlistInDrawer = false;
    header.playlistButton.setToggleState (false, juce::dontSendNotification);
    resized();
    repaint();
}

// For a face that takes the panel now: no slide to wait for.
void MainComponent::releasePlaylistFromDrawer()
{
    if (drawers.playlistDrawer != nullptr && drawers.playlistDrawer->targetOpen)
        drawers.playlistDrawer->close();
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
