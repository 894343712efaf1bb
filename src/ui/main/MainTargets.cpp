/*
 * Lends the core this window's view and playlist in attach(), and withdraws both on destruction so
 * no pointer to them outlives this object.
 */
#include "ui/main/MainTargets.h"

#include "app/HubCore.h"

MainTargets::MainTargets (FaceParts faceParts, PlaylistViewParts playlistAndView)
    : face (std::move (faceParts)),
      playlistView (std::move (playlistAndView)),
      playlistRows ([&playlist = face.panels.playlist] { return playlist.get(); })
{
}

MainTargets::~MainTargets()
{
    face.core.targets.setViewHost (nullptr);
    face.core.playlist.setList (nullptr);
}

void MainTargets::attach()
{
    face.core.playlist.setList (&playlistRows);
    face.core.targets.setViewHost (this);
}

void MainTargets::showPlaylistDrawer (bool open)
{
    // The drawer can only be toggled, so a request for its present state must not reach it.
    if (open != playlistView.playlistDrawerOpen())
        playlistView.togglePlaylistDrawer();
    // The state is read back after the toggle, and set silently so that the button's listeners
    // don't run.
    playlistView.playlistButton.setToggleState (playlistView.playlistDrawerOpen(), juce::dontSendNotification);
}
