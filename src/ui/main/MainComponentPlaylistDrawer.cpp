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
    // The panel left its place and "^" moved: each asked for what it uncovered
    // and where it stands now. Repainting the whole window here would paint the
    // decks again that the drawer only starts to cover on its first frame.
    resized();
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
}

// Runs when the drawer has slid out. A drawer that no longer holds the panel
// (the compact player took it meanwhile) leaves it where it is.
void MainComponent::dockPlaylist()
{
    if (! column.playlistInDrawer || column.playlistInCompactPlayer || playlistPanel == nullptr)
        return;
    // Where the drawer slid, at its widest. Each slide frame repainted only the
    // drawer's old and new places, cutting through buttons whose faces then came
    // from their kept pictures: the strip is painted once whole now that it stands still.
    juce::Rectangle<int> crossed;
    if (drawers.playlistDrawer != nullptr)
    {
        crossed = { getWidth() - drawers.playlistDrawer->drawerWidth, 0, drawers.playlistDrawer->drawerWidth, getHeight() };
        drawers.playlistDrawer->setContent (nullptr);
    }
    // Its place in the drawer means nothing here: it shows first where it docks.
    playlistPanel->setBounds ({});
    placePlaylistInColumn();
    playlistPanel->setDrawerMode (false);
    playlistPanel->expanded = column.playlistExpanded;
    column.playlistInDrawer = false;
    header.playlistButton.setToggleState (false, juce::dontSendNotification);
    resized();   // the panel and "^" ask for their old and new places as they move
    repaint (crossed);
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
