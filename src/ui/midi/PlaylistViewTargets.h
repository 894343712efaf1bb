#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>

class MidiMapper;

// What the view targets reach: the main window's view (one deck or two, the
// playlist drawer and its PLAYLIST button). The playlist's own targets call
// the playlist's controls (src/midi/PlaylistTargets).
struct PlaylistViewParts
{
    std::function<void (bool single)> showDeckView;   // lights "1 DECK" or "2 DECKS" and lays out
    std::function<bool()> singleDeckView;
    std::function<bool()> playlistDrawerOpen;
    std::function<void()> togglePlaylistDrawer;
    juce::Button& playlistButton;   // "PLAYLIST"
};

// Registers the view targets `ids` names ("view_1deck", "view_2decks",
// "view_playlist"), in that order; other ids register nothing. Each is a
// switch that acts only above 0.5.
// Message thread; the targets' setters and getters too.
void registerPlaylistViewTargets (MidiMapper& mapper, const PlaylistViewParts& parts,
                                  std::initializer_list<const char*> ids);
