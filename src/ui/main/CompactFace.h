#pragma once

#include "app/HubCore.h"
#include "ui/main/MainLayout.h"
#include "ui/main/RecordingDialogs.h"
#include "ui/playlist/CompactPlayerComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class PlayerPanel;
class PlaylistPanel;

// The compact player's side of the window: the player built on the first
// switch (then only hidden, so it keeps its state between visits), its
// callbacks, the window's size and pinning it asks for, its previous / next and
// dropped files, and the one playlist panel moved into it and back into the
// main column. The player is a child of `parent` (the full-control face) and
// covers it while shown, but for the notices' band under it: the window grows
// by that band while there are notices, so none lies over a control.
//
// Works on `parent`, `core`, the window's `column` state and its panels (looked
// up at each use through the owners given: they are built after this object),
// which all outlive it. The hooks below are filled by the owner before the
// first switch.
// Message thread only.
class CompactFace final
{
public:
    CompactFace (juce::Component& parent, HubCore& core, ColumnState& column, const std::unique_ptr<PlayerPanel>& deck1,
                 const std::unique_ptr<PlaylistPanel>& playlist, std::function<RecordingDialogs*()> dialogs);

    // true: the compact player (built on first use) covers everything; false:
    // the full-control layout returns. Ends by telling onModeChanged, then lays
    // the parent out again.
    void setMode (bool compact);
    // The player is built and on screen (the full-control face's header dots do not show).
    bool coversFace() const { return player != nullptr && player->isVisible(); }

    // The owner's part: the playlist drawer lets go of the panel at once; the
    // panel goes back under the decks; the siren slot menu opens at the mouse.
    std::function<void()> releasePlaylistFromDrawer, placePlaylistInColumn, showSirenSlotMenu;
    // After every switch; the main window installs its compact-window geometry here.
    std::function<void (bool compact)> onModeChanged;
    // The parent's children that show on both faces (the learn overlay, the
    // notice strip); every other child is the full-control face, hidden while
    // the player covers it, so none of it paints or works unseen.
    std::function<bool (const juce::Component& child)> showsOnBothFaces;
    // The height the notices need in a band `width` wide; empty or 0: none.
    std::function<int (int width)> noticeHeight;

    static constexpr int noticeMargin = 8, noticeGap = 6;
    // The window's height for the player as it is and the notices under it.
    int windowHeight() const;
    // The player's place and the notices' band in a parent of `bounds`: the
    // band at the bottom, the player above it.
    std::pair<juce::Rectangle<int>, juce::Rectangle<int>> layOut (juce::Rectangle<int> bounds) const;
    // Gives the window windowHeight() (the notices changed).
    void fitWindow();

    // Empty until the first switch to the compact face.
    std::unique_ptr<CompactPlayerComponent> player;
    bool on = false;

private:
    void build();
    void installWindowCallbacks();
    void installDeckCallbacks();
    void showSections();
    void showPlaylist (bool show);
    void returnPlaylist();
    void previous();
    void next();
    void filesDropped (const juce::StringArray& files);
    void resizeWindow (int playerHeight);
    // The notices' band with its margins: 0 without notices.
    int noticeBandHeight() const;
    void hideFullFace();
    void showFullFace();

    juce::Component& parent;
    HubCore& core;
    ColumnState& column;
    const std::unique_ptr<PlayerPanel>& deck1;
    const std::unique_ptr<PlaylistPanel>& playlist;
    std::function<RecordingDialogs*()> dialogs;
    // What hideFullFace() hid, to show again on the way back.
    std::vector<juce::Component::SafePointer<juce::Component>> hiddenFace;

    JUCE_DECLARE_NON_COPYABLE (CompactFace)
};
