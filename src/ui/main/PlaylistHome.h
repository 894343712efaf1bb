#pragma once

#include "ui/main/MainLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class DeckContainer;
class DrawerHost;
class PlaylistPanel;

// The one playlist panel's home: docked under the decks, in the playlist
// drawer at the right edge, or in the compact player, one at a time. PLAYLIST
// and "^" move it between the column and the drawer; files dropped on the
// window go into it.
//
// Works on the window (the panel's parent while docked), the panel, the deck
// box it stacks above, the column's state, the drawers and the header's
// PLAYLIST button, which all outlive it; `layOut` lays the window out anew.
// Message thread only.
class PlaylistHome final
{
public:
    struct Parts
    {
        juce::Component& window;
        PlaylistPanel& panel;
        DeckContainer& deckContainer;
        ColumnState& column;
        DrawerHost& drawers;
        juce::Button& playlistButton;
        std::function<void()> layOut;
    };

    explicit PlaylistHome (Parts parts);

    // Construction step: the panel docked, its fold corner laying the column
    // out anew, STOP's vinyl mode read from `vinylStopMode`.
    void showDocked (const bool* vinylStopMode);

    void toggleDrawer();
    void closeDrawer();
    // The playlist drawer's slid-out callback: the panel back under the decks,
    // only while the drawer still holds it.
    void dock();
    // Closes the playlist drawer and docks the panel at once, for a face that
    // takes the panel now (the compact player).
    void releaseFromDrawer();
    // Back under the decks, directly above the deck container.
    void placeInColumn();
    // The whole list goes to the playlist; a collapsed docked playlist opens.
    void addFiles (const juce::StringArray& files);

private:
    Parts parts;

    JUCE_DECLARE_NON_COPYABLE (PlaylistHome)
};
