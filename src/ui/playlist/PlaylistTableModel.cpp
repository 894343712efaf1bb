/*
 * Joins the table to the list by way of the search. A row number is turned into an entry index
 * before the list is read, and -1 (no such row) ends the paint, click or drag there. searchFor()
 * reads the first part of a search at once, and later turns read the rest and refresh the table
 * after each part. Menu choices, double clicks and the delete key go out through the callbacks,
 * while a header click sorts the list directly.
 */
#include "ui/playlist/PlaylistTableModel.h"

#include "ui/look/Palette.h"

namespace
{
constexpr int tableCompactRowHeight = 22, tableNormalRowHeight = 30;
const juce::String rowDragPrefix ("PlaylistRow:"), rowDragExtraPart ("|extra:");
}   // namespace

PlaylistTableModel::PlaylistTableModel (juce::TableListBox& tableShown, PlaylistTrackList& entries)
    : table (tableShown), list (entries)
{
    table.setModel (this);
    table.setMultipleSelectionEnabled (true);
    // Rows are selected when the button is released, so pressing on one of several selected rows
    // to drag them does not first reduce the selection to that row.
    table.setRowSelectedOnMouseDown (false);
    table.setOutlineThickness (1);
    table.setRowHeight (tableNormalRowHeight);
    table.setColour (juce::ListBox::backgroundColourId, Palette::colour (Palette::bg));
    table.setColour (juce::ListBox::outlineColourId, Palette::colour (Palette::border));

    auto& header = table.getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, Palette::colour (Palette::panel2));
    header.setColour (juce::TableHeaderComponent::textColourId, Palette::colour (Palette::text));
    header.setColour (juce::TableHeaderComponent::outlineColourId, Palette::colour (Palette::border));
    struct Column
    {
        const char* title;
        int id, width, minimum, maximum;
    };
    // The ids given here come back as columnId in paintCell() and sortOrderChanged(). The numbers
    // after them are width, minimum and maximum.
    for (const auto& c : { Column { "#", PlaylistColumn::number, 30, 30, 60 },
                           Column { "Status", PlaylistColumn::status, 58, 46, 90 },
                           Column { "Name", PlaylistColumn::name, 300, 100, 9999 },
                           Column { "BPM", PlaylistColumn::bpm, 56, 40, 120 },
                           Column { "Key", PlaylistColumn::key, 50, 30, 100 },
                           Column { "Duration", PlaylistColumn::duration, 72, 50, 150 } })
        header.addColumn (c.title, c.id, c.width, c.minimum, c.maximum);
    header.setStretchToFitActive (false);
    // Read while the header still shows: setCompact() sets the height to 0 and needs this value to
    // bring it back.
    headerHeight = table.getHeaderHeight();
}

PlaylistTableModel::~PlaylistTableModel()
{
    // The table outlives this model and would otherwise go on calling it through a dangling
    // pointer.
    table.setModel (nullptr);
}

int PlaylistTableModel::selectedEntryIndex() const
{
    const auto row = table.getSelectedRow (0);
    return row < 0 ? -1 : entryIndexForRow (row);
}

void PlaylistTableModel::selectEntryRow (int index)
{
    const auto row = rowForEntry (index);
    // An entry that is filtered out has no row; the selection then stays as it was.
    if (row < 0)
        return;
    table.scrollToEnsureRowIsOnscreen (row);
    table.selectRow (row);
}

// While filtering, finding the entry's row would read the matches: it may show.
bool PlaylistTableModel::isShown (int entryIndex) const
{
    if (search.isActive())
        return true;
    // At least 1, since the next line divides by it.
    const auto rowHeight = juce::jmax (1, table.getRowHeight());
    const auto firstRow = table.getViewport()->getViewPositionY() / rowHeight;
    // Without a filter, row and entry index are the same. The extra row covers one cut off at the
    // bottom edge: scrolled to 95 pixels with rows of 30 and 10 on screen, entries 3 to 14 count
    // as shown.
    return entryIndex >= firstRow && entryIndex <= firstRow + table.getNumRowsOnScreen() + 1;
}

void PlaylistTableModel::searchFor (const juce::String& text)
{
    search.start (text);
    // The first part is read before the table is refreshed, so a search that ends within one part
    // shows its full result at once. An inactive search has nothing to read.
    if (search.isActive())
        searchNextPart();
    table.updateContent();
    table.repaint();
}

// Reading a hundred thousand names takes more than a frame (each lies in a
// block of its own): a long list is searched a part a turn, its rows showing
// as they are found.
void PlaylistTableModel::searchNextPart()
{
    search.readNextPart (list.all());
    if (isSearching())
        searchTurns.post();   // an unfinished search goes on, a restarted one from its start
}

void PlaylistTableModel::setCompact (bool compact)
{
    table.setHeaderHeight (compact ? 0 : headerHeight);
    table.getHeader().setVisible (! compact);
    table.setRowHeight (compact ? tableCompactRowHeight : tableNormalRowHeight);
    table.updateContent();
}

void PlaylistTableModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    if (const auto e = entryIndexForRow (row); e >= 0)
        rowPainter.paintBackground (g, list.all().getReference (e), row, width, height, selected, bigRows);
}

void PlaylistTableModel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    if (const auto e = entryIndexForRow (row); e >= 0)
        rowPainter.paintCell (g, list.all().getReference (e), e, columnId, width, height, selected, bigRows);
}

juce::PopupMenu PlaylistTableModel::buildRowMenu() const
{
    const auto selected = table.getSelectedRows();
    const auto count = selected.size();
    // The selected set is in ascending order, so its first and last items are the topmost and
    // bottommost rows; -1 stands for no selection.
    const auto firstRow = count > 0 ? selected[0] : -1;
    const auto lastRow = count > 0 ? selected[count - 1] : -1;

    juce::PopupMenu menu;
    // Loading and previewing concern a single track, so these items are left out when several rows
    // are selected.
    if (count <= 1)
    {
        menu.addItem (loadToDeck1, "Load to Deck 1");
        menu.addItem (loadToDeck2, "Load to Deck 2");
        menu.addSeparator();
        menu.addItem (cuePreview, "Cue Preview");
        menu.addSeparator();
    }
    const auto rows = search.numRows (list.size());
    // Moving is off while searching, because neighbouring matches need not be neighbours in the
    // list. It is also off at the list's ends: with rows 3 and 4 of 5 selected, lastRow equals
    // rows - 1 and Move Down is greyed.
    menu.addItem (moveUp, "Move Up", firstRow != 0 && ! search.isActive());
    menu.addItem (moveDown, "Move Down", lastRow != rows - 1 && ! search.isActive());
    menu.addSeparator();
    menu.addItem (removeRows, count < 2 ? juce::String ("Remove") : "Remove " + juce::String (count) + " tracks");
    menu.addSeparator();
    menu.addItem (addFilesItem, "Add Files...");
    menu.addItem (clearList, "Clear Playlist", ! list.isEmpty());
    return menu;
}

void PlaylistTableModel::cellClicked (int row, int, const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu() || row >= getNumRows())
        return;
    const auto e = entryIndexForRow (row);
    if (e < 0)
        return;
    // A right click outside the selection selects that row alone, so the menu's items concern it.
    // A click inside keeps a multiple selection whole.
    if (! table.isRowSelected (row))
        table.selectRow (row);

    // The result finds its entry by path: the list may be sorted or cut meanwhile.
    const auto path = list.all().getReference (e).path;
    buildRowMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                                  [weak = juce::WeakReference<PlaylistTableModel> (this), path] (int result) {
                                      // The menu returns at once and answers later, when this
                                      // model may be gone, hence the weak reference. A menu
                                      // dismissed without a choice gives 0, which is no
                                      // RowMenuItem, and is passed on too.
                                      if (auto* self = weak.get(); self != nullptr && self->onRowMenuResult)
                                          self->onRowMenuResult (result, path);
                                  });
}

void PlaylistTableModel::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    if (const auto e = entryIndexForRow (row); e >= 0 && onDoubleClick)
        onDoubleClick (e);
}

void PlaylistTableModel::deleteKeyPressed (int)
{
    if (onDeleteKey)
        onDeleteKey();
}

void PlaylistTableModel::sortOrderChanged (int columnId, bool isForwards)
{
    list.sort (columnId, isForwards);
}

// Carries entry indices, not rows, so a drag from a filtered table names the right entries. Rows
// showing entries 4, 7 and 9, the first at /a/b.wav, give "PlaylistRow:4:/a/b.wav|extra:7,9". An
// empty result means no drag starts.
juce::var PlaylistTableModel::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    const auto first = selectedRows.isEmpty() ? -1 : entryIndexForRow (selectedRows[0]);
    if (first < 0)
        return {};
    auto description = rowDragPrefix + juce::String (first) + ":" + list.all().getReference (first).path;
    juce::StringArray others;
    for (int i = 1; i < selectedRows.size(); ++i)
        if (const auto e = entryIndexForRow (selectedRows[i]); e >= 0)
            others.add (juce::String (e));
    if (! others.isEmpty())
        description << rowDragExtraPart << others.joinIntoString (",");
    return description;
}
