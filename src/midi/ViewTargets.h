#pragma once

#include <initializer_list>

class MidiMapper;

// What the view targets move: the main window's view (one deck or two, the
// playlist drawer and its PLAYLIST button). Only a window has one.
// Message thread only.
class ViewTargetHost
{
public:
    virtual ~ViewTargetHost() = default;

    // Lights "1 DECK" or "2 DECKS" and lays out.
    virtual void showDeckView (bool single) = 0;
    virtual bool singleDeckView() const = 0;
    // Opens or closes the drawer unless it already is, then lights PLAYLIST as
    // the drawer shows (one that cannot open, while the compact player holds
    // the panel, leaves it dark).
    virtual void showPlaylistDrawer (bool open) = 0;
    virtual bool playlistDrawerOpen() const = 0;
};

// Where the view targets find the window's host: the window sets it and takes
// it back before it goes. Without one the view targets do nothing and read off.
struct ViewHostSlot
{
    ViewTargetHost* host = nullptr;
};

// Registers the view targets `ids` names ("view_1deck", "view_2decks",
// "view_playlist"), in that order; other ids register nothing. Each is a
// switch that acts only above 0.5.
// Message thread; the targets' setters and getters too.
void registerViewTargets (MidiMapper& mapper, const ViewHostSlot& views, std::initializer_list<const char*> ids);
