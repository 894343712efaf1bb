// The playlist drawer: PLAYLIST and "^" move the one playlist panel from under
// the decks into a wide drawer at the right edge and back once it has slid out.
// The panel has one home at a time: the column, the drawer or the compact player.
#include "ui/main/PlaylistHome.h"

#include "ui/decks/DeckContainer.h"
#include "ui/main/DrawerHost.h"
#include "ui/playlist/PlaylistPanel.h"

PlaylistHome::PlaylistHome (Parts homeParts) : parts (std::move (homeParts)) {}

void PlaylistHome::showDocked (const bool* vinylStopMode)
{
    auto& panel = parts.panel;
    panel.expanded = parts.column.playlistExpanded;
    // The "-" / "+" corner and a drop on the collapsed strip open or close the
    // list: the column is laid out again around its new height.
    panel.onLayoutChanged = [this] {
        parts.column.playlistExpanded = parts.panel.expanded;
        parts.layOut();
        parts.window.repaint();
    };
    panel.setVinylStopModeFlag (vinylStopMode);
    parts.window.addAndMakeVisible (panel);
}

void PlaylistHome::toggleDrawer()
{
    // The compact player holds the panel; the drawer would pull it from there.
    if (parts.column.playlistInCompactPlayer)
        return;
    if (parts.drawers.playlistDrawer == nullptr)
        parts.drawers.buildPlaylistDrawer();
    if (parts.drawers.playlistDrawer->targetOpen)
    {
        parts.drawers.playlistDrawer->close();   // PLAYLIST goes off now, the panel returns after the slide
        return;
    }
    parts.drawers.playlistDrawer->setContent (&parts.panel);
    parts.panel.expanded = true;
    parts.panel.setDrawerMode (true);
    parts.column.playlistInDrawer = true;
    parts.drawers.playlistDrawer->open();
    // The panel left its place and "^" moved: each asked for what it uncovered
    // and where it stands now. Repainting the whole window here would paint the
    // decks again that the drawer only starts to cover on its first frame.
    parts.layOut();
}

void PlaylistHome::closeDrawer()
{
    if (parts.drawers.playlistDrawer != nullptr && parts.drawers.playlistDrawer->targetOpen)
    {
        parts.drawers.playlistDrawer->close();
        return;
    }
    parts.column.playlistInDrawer = false;
    parts.layOut();
}

// Runs when the drawer has slid out. A drawer that no longer holds the panel
// (the compact player took it meanwhile) leaves it where it is.
void PlaylistHome::dock()
{
    if (! parts.column.playlistInDrawer || parts.column.playlistInCompactPlayer)
        return;
    // Where the drawer slid, at its widest. Each slide frame repainted only the
    // drawer's old and new places, cutting through buttons whose faces then came
    // from their kept pictures: the strip is painted once whole now that it stands still.
    juce::Rectangle<int> crossed;
    if (parts.drawers.playlistDrawer != nullptr)
    {
        crossed = { parts.window.getWidth() - parts.drawers.playlistDrawer->drawerWidth, 0, parts.drawers.playlistDrawer->drawerWidth, parts.window.getHeight() };
        parts.drawers.playlistDrawer->setContent (nullptr);
    }
    // Its place in the drawer means nothing here: it shows first where it docks.
    parts.panel.setBounds ({});
    placeInColumn();
    parts.panel.setDrawerMode (false);
    parts.panel.expanded = parts.column.playlistExpanded;
    parts.column.playlistInDrawer = false;
    parts.playlistButton.setToggleState (false, juce::dontSendNotification);
    parts.layOut();   // the panel and "^" ask for their old and new places as they move
    parts.window.repaint (crossed);
}

// For a face that takes the panel now: no slide to wait for.
void PlaylistHome::releaseFromDrawer()
{
    if (parts.drawers.playlistDrawer != nullptr && parts.drawers.playlistDrawer->targetOpen)
        parts.drawers.playlistDrawer->close();
    dock();
}

// Back under the decks, directly above the deck container: an open settings
// drawer, "^" and the compact player stay over it.
void PlaylistHome::placeInColumn()
{
    if (parts.panel.getParentComponent() == &parts.window)
        parts.window.removeChildComponent (&parts.panel);
    const auto deckIndex = parts.window.getIndexOfChildComponent (&parts.deckContainer);
    parts.window.addChildComponent (parts.panel, deckIndex + 1);
    parts.panel.setVisible (true);
}

// A collapsed docked playlist opens to show what arrived.
void PlaylistHome::addFiles (const juce::StringArray& files)
{
    parts.panel.addFiles (files);
    if (! parts.panel.expanded)
    {
        parts.panel.expanded = true;
        parts.column.playlistExpanded = true;
        parts.layOut();
        parts.window.repaint();
    }
}
