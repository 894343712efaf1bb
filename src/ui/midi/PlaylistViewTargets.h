#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <memory>

class MidiMapper;
class PlaylistPanel;

// What the playlist and view targets reach: the one playlist panel (wherever it
// sits: docked, in the drawer, in the compact player or hidden) and the main
// window's view. The panel is looked up at each call through its owner; without
// it the playlist targets do nothing and read 0.
struct PlaylistViewParts
{
    const std::unique_ptr<PlaylistPanel>& playlist;
    std::function<void (bool single)> showDeckView;   // lights "1 DECK" or "2 DECKS" and lays out
    std::function<bool()> singleDeckView;
    std::function<bool()> playlistDrawerOpen;
    std::function<void()> togglePlaylistDrawer;
    juce::Button& playlistButton;                      // "PLAYLIST"
};

// Registers the playlist and view targets `ids` names ("pl_load_next",
// "view_1deck", ...), in that order; other ids register nothing. Every one but
// "pl_scroll" is a switch or a one-shot action that acts only above 0.5.
// Message thread; the targets' setters and getters too.
void registerPlaylistViewTargets (MidiMapper& mapper, const PlaylistViewParts& parts,
                                  std::initializer_list<const char*> ids);

// The table's page for the page targets: one row less than fits, at least one;
// 8 when the row height is unknown.
int playlistPageRows (int tableHeight, int rowHeight);
// The row a scroll value x (0..1) picks among numRows (> 0): the nearest.
int playlistScrollRow (int numRows, float x);
