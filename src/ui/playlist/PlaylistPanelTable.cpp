// The track table's model: painting through the row painter, the right-click
// row menu, double click, the delete key and the compact player's style.

#include "ui/playlist/PlaylistPanel.h"
#include "platform/PathBytes.h"

namespace
{
// Pixels.
constexpr int tableCompactRowHeight = 22, tableNormalRowHeight = 30;

// Ids start at 1, as 0 is the answer of a dismissed menu.
enum RowMenuItem
{
    loadToDeck1 = 1,
    loadToDeck2 = 2,
    removeRows = 3,
    cuePreview = 4,
    moveUp = 5,
    moveDown = 6,
    addFilesItem = 7,
    clearList = 8
};
}   // namespace

// Table rows and entries differ under a filter, so the row is mapped first; one without an entry
// gives a negative index and is not painted.
void PlaylistPanel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    if (const auto e = entryIndexForRow (row); e >= 0)
        rowPainter.paintBackground (g, entries.getReference (e), row, width, height, selected, fortyPlusMode);
}

void PlaylistPanel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    // The entry's index goes along instead of the row: if row 0 shows entry 5, the painter gets 5.
    if (const auto e = entryIndexForRow (row); e >= 0)
        rowPainter.paintCell (g, entries.getReference (e), e, columnId, width, height, selected, fortyPlusMode);
}

// Built from the selection, so cellClicked must settle that first. Loading and cueing concern a
// single track and are left out when several are selected.
juce::PopupMenu PlaylistPanel::buildRowMenu() const
{
    const auto selected = table.getSelectedRows();
    const auto count = selected.size();
    const auto firstRow = count > 0 ? selected[0] : -1;
    const auto lastRow = count > 0 ? selected[count - 1] : -1;

    juce::PopupMenu menu;
    if (count <= 1)
    {
        menu.addItem (loadToDeck1, "Load to Deck 1");
        menu.addItem (loadToDeck2, "Load to Deck 2");
        menu.addSeparator();
        menu.addItem (cuePreview, "Cue Preview");
        menu.addSeparator();
    }
    const auto rows = search.numRows (entries.size());
    // Moves are off at the list's ends and while filtering, where neighbouring rows need not be
    // neighbouring entries. With 10 rows and rows 3 to 9 selected, Move Down is off because 9 is
    // the last row.
    menu.addItem (moveUp, "Move Up", firstRow != 0 && ! search.isActive());
    menu.addItem (moveDown, "Move Down", lastRow != rows - 1 && ! search.isActive());
    menu.addSeparator();
    menu.addItem (removeRows, count < 2 ? juce::String ("Remove") : "Remove " + juce::String (count) + " tracks");
    menu.addSeparator();
    menu.addItem (addFilesItem, "Add Files...");
    menu.addItem (clearList, "Clear Playlist", ! entries.isEmpty());
    return menu;
}

void PlaylistPanel::cellClicked (int row, int, const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu() || row >= getNumRows())
        return;
    const auto e = entryIndexForRow (row);
    if (e < 0)
        return;
    // A right-click inside a selection keeps it, so Remove covers all its rows; one outside
    // selects just that row.
    if (! table.isRowSelected (row))
        table.selectRow (row);

    // The result finds its entry by path: the list may be sorted or cut meanwhile.
    const auto path = entries.getReference (e).path;
    buildRowMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                  [safe = juce::Component::SafePointer<PlaylistPanel> (this), path] (int result) {
                                      if (safe != nullptr)
                                          safe->handleRowMenuResult (result, path);
                                  });
}

// The list may have changed while the menu was open, so the index is looked up now. Loads use that
// entry; remove and move use the current selection.
void PlaylistPanel::handleRowMenuResult (int result, const juce::String& path)
{
    const auto e = entryIndexForPath (path);
    if (e < 0)
        return;
    switch (result)
    {
        case loadToDeck1: return loadTrackToDeck (e, 0, false);
        case loadToDeck2: return loadTrackToDeck (e, 1, false);
        case removeRows: return removeSelected();
        case moveUp: return moveSelected (-1);
        case moveDown: return moveSelected (1);
        case addFilesItem: return showAddFilesDialog();
        case clearList: return clearPlaylist();
        case cuePreview:
            if (onCuePreview)
                onCuePreview (fileAtPath (path), true);
            // Lights the button without notification, so its click handler does not run for a
            // preview already asked for.
            cueButton.setToggleState (true, juce::dontSendNotification);
            return;
        default:
            return;
    }
}

// An owner that set onLoadToDeck1 takes the file instead, and the panel's own load is skipped.
void PlaylistPanel::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    const auto e = entryIndexForRow (row);
    if (e < 0)
        return;
    if (onLoadToDeck1)
        return onLoadToDeck1 (fileAtPath (entries.getReference (e).path));
    loadTrackToDeck (e, 0, true);   // started once it is in, not before
}

// The row passed in is ignored: the whole selection goes, and an empty one changes nothing.
void PlaylistPanel::deleteKeyPressed (int)
{
    removeSelected();
}

// The compact table has no header and rows of 22 instead of 30. Both heights are set before
// resized(), because the layout is computed from them.
void PlaylistPanel::setCompactStyle (bool compact)
{
    compactStyle = compact;
    table.setHeaderHeight (compact ? 0 : tableHeaderHeight);
    table.getHeader().setVisible (! compact);
    table.setRowHeight (compact ? tableCompactRowHeight : tableNormalRowHeight);
    table.updateContent();
    resized();
    repaint();
}
