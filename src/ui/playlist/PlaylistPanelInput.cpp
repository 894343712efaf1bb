// Keys, mouse and menus: the space key, the corner's collapse toggle, S1 and
// REWIND held down, the AUTO options, ADD FILES, the row menu's items, and the
// drops the panel takes as a target.

#include "ui/playlist/PlaylistPanel.h"

namespace
{
// Menu ids start at 1 because a menu dismissed without a choice answers 0.
constexpr int sirenBetweenTracksItem = 1;

// The collapse toggle: 24 x 26 px at the right edge, beside the "-"/"+" glyph.
constexpr int toggleRightInset = 30, toggleRightEnd = 6, toggleHeight = 26, toggleTopExpanded = 6;
}   // namespace

// Takes clicks on the panel itself and those of the buttons it listens to, told apart by
// eventComponent. The AUTO, S1 and REWIND branches return early, so just a click on the panel's
// own surface reaches the toggle test.
void PlaylistPanel::mouseDown (const juce::MouseEvent& event)
{
    auto& b = buttons;
    if (event.eventComponent == &b.autoButton)
    {
        // A left click does nothing here and is left to the button's own toggle handling. The menu
        // is asynchronous, so the panel may be gone when the answer comes, hence the SafePointer.
        if (event.mods.isRightButtonDown())
            buildAutoMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&b.autoButton),
                                           [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (int result) {
                                               if (safe != nullptr)
                                                   safe->handleAutoMenuResult (result);
                                           });
        return;
    }
    if (event.eventComponent == &b.s1Button || event.eventComponent == &b.rewindButton)
    {
        // Called on the press rather than on a full click, so the action can last as long as the
        // button is held; mouseUp sends the matching release.
        const auto& callback = event.eventComponent == &b.s1Button ? onSirenPress : onRewind;
        if (callback)
            callback();
        return;
    }
    // Positions are relative to the component that got the event, so a child's coordinates must
    // not be tested against the panel's toggle area.
    if (event.eventComponent != this)
        return;

    // In a panel 300 wide the toggle covers x 270 to 293. Expanded, it covers y 6 to 31; collapsed
    // at height 40 it is centred, with top (40 - 26) / 2 = 7.
    const auto top = expanded ? toggleTopExpanded : (getHeight() - toggleHeight) / 2;
    const auto x = event.getMouseDownX(), y = event.getMouseDownY();
    if (x >= getWidth() - toggleRightInset && x < getWidth() - toggleRightEnd && y >= top && y < top + toggleHeight)
    {
        expanded = ! expanded;
        if (onLayoutChanged)
            onLayoutChanged();
        // Laid out again even if the owner kept the size: JUCE calls resized() by itself just when
        // the size changes, and here the face has.
        resized();
        repaint();
    }
}

// JUCE sends the release to the component that took the press, so it arrives even when the pointer
// has slid off the button.
void PlaylistPanel::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &buttons.s1Button && onSirenRelease)
        onSirenRelease();
    if (event.eventComponent == &buttons.rewindButton && onRewindRelease)
        onRewindRelease();
}

juce::PopupMenu PlaylistPanel::buildAutoMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Auto-Play Options");
    menu.addItem (sirenBetweenTracksItem, "Siren between tracks", true, sirenBetweenTracks);
    return menu;
}

// Flips the flag that the tick hands to setRun, so the change counts from the next tick without
// further notice.
void PlaylistPanel::handleAutoMenuResult (int result)
{
    if (result != sirenBetweenTracksItem)
        return;
    sirenBetweenTracks = ! sirenBetweenTracks;
    repaint();
}

bool PlaylistPanel::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Returning false passes the key on, so Space with Shift, Ctrl or Alt stays free for other
    // handlers.
    if (key.getKeyCode() != juce::KeyPress::spaceKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;
    decks.spacePressed();
    return true;
}

void PlaylistPanel::showAddFilesDialog()
{
    dialogs->chooseFilesToOpen ("Add Audio Files", "*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg;*.m4a", true,
                                [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (
                                    const juce::Array<juce::File>& chosen) {
                                    // A cancelled dialog comes back as an empty choice.
                                    if (safe == nullptr || chosen.isEmpty())
                                        return;
                                    juce::StringArray paths;
                                    for (const auto& file : chosen)
                                        paths.add (file.getFullPathName());
                                    safe->addFiles (paths);
                                });
}

// Loads and the cue preview act on the entry found by path, while remove and move act on the
// table's selection as it is now. A path no longer in the list ends the call, whatever was chosen.
void PlaylistPanel::handleRowMenuResult (int result, const juce::String& path)
{
    const auto e = list.entryIndexForPath (path);
    if (e < 0)
        return;
    switch (result)
    {
        case PlaylistTableModel::loadToDeck1: return decks.loadTrackToDeck (e, 0, false);
        case PlaylistTableModel::loadToDeck2: return decks.loadTrackToDeck (e, 1, false);
        case PlaylistTableModel::removeRows: return removeSelected();
        case PlaylistTableModel::moveUp: return moveSelected (-1);
        case PlaylistTableModel::moveDown: return moveSelected (1);
        case PlaylistTableModel::addFilesItem: return showAddFilesDialog();
        case PlaylistTableModel::clearList: return clearPlaylist();
        case PlaylistTableModel::cuePreview: return decks.cuePreview (path);
        default: return;
    }
}

// The drop position is ignored: addFiles sorts the files by name and appends them to the list.
void PlaylistPanel::filesDropped (const juce::StringArray& paths, int, int)
{
    drags.filesDropped();
    addFiles (paths);
    if (! expanded)
    {
        expanded = true;
        if (onLayoutChanged)
            onLayoutChanged();
        // addFiles has already laid the panel out, but still as collapsed; the open face needs its
        // own pass.
        resized();
    }
    repaint();
}
