#pragma once

#include "midi/ViewTargets.h"
#include "ui/main/FaceParts.h"
#include "ui/playlist/PlaylistPanelRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the view targets reach of the main window: its view (one deck or two,
// the playlist drawer and its PLAYLIST button).
struct PlaylistViewParts
{
    std::function<void (bool single)> showDeckView;   // lights "1 DECK" or "2 DECKS" and lays out
    std::function<bool()> singleDeckView;
    std::function<bool()> playlistDrawerOpen;
    std::function<void()> togglePlaylistDrawer;
    juce::Button& playlistButton;   // "PLAYLIST"
};

// What the full-control face adds to the core's targets (CoreTargets): its
// view as the view targets' host, and its playlist as the list the
// playlist's controls act on. The window attaches it once its panels stand;
// it takes both back when it goes, before the panels do.
// Message thread only.
class MainTargets final : private ViewTargetHost
{
public:
    MainTargets (FaceParts face, PlaylistViewParts playlistView);
    ~MainTargets() override;

    // The core's targets reach the face from here on; the face calls it
    // before the mappings are read.
    void attach();

private:
    void showDeckView (bool single) override { playlistView.showDeckView (single); }
    bool singleDeckView() const override { return playlistView.singleDeckView(); }
    void showPlaylistDrawer (bool open) override;
    bool playlistDrawerOpen() const override { return playlistView.playlistDrawerOpen(); }

    FaceParts face;
    PlaylistViewParts playlistView;
    // The face's playlist as the playlist's controls see their list.
    PlaylistPanelRows playlistRows;

    JUCE_DECLARE_NON_COPYABLE (MainTargets)
};
