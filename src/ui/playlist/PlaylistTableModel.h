#pragma once

#include "engine/LaterTurn.h"
#include "ui/playlist/PlaylistRowPainter.h"
#include "ui/playlist/PlaylistSearch.h"
#include "ui/playlist/PlaylistTrackList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The playlist's table: its rows (all entries, or the matches of the search
// text), their paint through the row painter, its columns and look, header
// clicks that sort the list, the right-click row menu, double click and the
// delete key, and the description a row drag carries. Rows out of range map to
// entry -1.
//
// Message thread only. The table and the list are borrowed and outlive this.
class PlaylistTableModel final : public juce::TableListBoxModel
{
public:
    PlaylistTableModel (juce::TableListBox& tableShown, PlaylistTrackList& entries);
    ~PlaylistTableModel() override;

    // Row menu item ids.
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
    // The item chosen in the row menu for the entry with this path.
    std::function<void (int item, const juce::String& path)> onRowMenuResult;
    std::function<void (int entry)> onDoubleClick;
    std::function<void()> onDeleteKey;

    //==========================================================================
    // Rows and entries.
    int getNumRows() override { return search.numRows (list.size()); }
    int entryIndexForRow (int row) const { return search.entryIndexForRow (row, list.size()); }
    int rowForEntry (int entryIndex) const { return search.rowForEntry (entryIndex, list.size()); }
    // The entry of the first selected row; -1 none.
    int selectedEntryIndex() const;
    // The entry's row scrolled into sight and selected (none while filtered out).
    void selectEntryRow (int index);
    // The entry's row lies in the table's view (while filtering, it may).
    bool isShown (int entryIndex) const;

    //==========================================================================
    // The search. The rows become the entries whose name holds the text
    // (letter case ignored). A list longer than entriesPerTurn is searched a
    // part a frame, the matches showing as they are found; a newer search or a
    // change of the list (search again) starts again.
    void searchFor (const juce::String& text);
    bool isFiltering() const noexcept { return search.isActive(); }
    const juce::Array<int>& getFilteredRows() const noexcept { return search.matches(); }
    // Parts of the search still to come.
    bool isSearching() const noexcept { return search.isUnfinished (list.size()); }

    //==========================================================================
    // Faces: 40+ rows, and the compact player's rows without a header.
    bool bigRows = false;
    void setCompact (bool compact);

    // The right-click menu for the selected rows (RowMenuItem ids).
    juce::PopupMenu buildRowMenu() const;

    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent&) override;
    void deleteKeyPressed (int lastRowSelected) override;
    // Sorts the list itself (PlaylistTrackList::sort).
    void sortOrderChanged (int columnId, bool isForwards) override;
    // "PlaylistRow:<entry>:<path>" and "|extra:<entry>,..." for more rows.
    juce::var getDragSourceDescription (const juce::SparseSet<int>& selectedRows) override;

private:
    juce::TableListBox& table;
    PlaylistTrackList& list;
    PlaylistRowPainter rowPainter;
    PlaylistSearch search;
    int headerHeight = 28;   // the header's height while it shows

    void searchNextPart();
    // The later parts of a search, a turn each, while one is unfinished.
    LaterTurn searchTurns { [this] {
        searchNextPart();
        table.updateContent();
        table.repaint();
        return isSearching();
    } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaylistTableModel)
    JUCE_DECLARE_NON_COPYABLE (PlaylistTableModel)
};
