/*
 * Keeps two separate drag states for the panel: a hover flag with a time stamp for desktop files,
 * and an insert row for rows dragged within the list. Enter and move calls set them, exit calls
 * clear them, and the two paint methods only read them. A row drop turns the pointer's position
 * into a target index, moves the entry in the list and selects it where it landed.
 */
#include "ui/playlist/PlaylistDrags.h"

#include "ui/look/AudioFileTypes.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
const juce::String rowDescriptionPrefix ("PlaylistRow:");
constexpr juce::uint32 hoverTimeoutMs = 1500;
constexpr juce::uint32 markerGrey = 0xffaaaaaa;
}   // namespace

PlaylistDrags::PlaylistDrags (juce::Component& owner, juce::TableListBox& tableShown, PlaylistTrackList& entries,
                              PlaylistTableModel& tableRows)
    : panel (owner), table (tableShown), list (entries), rows (tableRows)
{
}

bool PlaylistDrags::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One accepted file is enough, so a mixed selection still counts; an empty one does not.
    for (const auto& f : files)
        if (isAcceptedDropFile (f))
            return true;
    return false;
}

void PlaylistDrags::fileDragEnter()
{
    fileDragHover = true;
    lastFileDragTime = clock();
    panel.repaint();
}

void PlaylistDrags::fileDragMove()
{
    fileDragHover = true;
    // Each move renews the stamp; with the entry time alone, endStaleFileDrag would end the
    // highlight after 1500 ms of steady dragging.
    lastFileDragTime = clock();
}

void PlaylistDrags::fileDragExit()
{
    fileDragHover = false;
    panel.repaint();
}

void PlaylistDrags::endStaleFileDrag()
{
    // The unsigned difference stays right when the millisecond counter wraps between the two
    // readings.
    if (fileDragHover && clock() - lastFileDragTime > hoverTimeoutMs)
    {
        fileDragHover = false;
        panel.repaint();
    }
}

bool PlaylistDrags::isInterestedInDragSource (const juce::var& description)
{
    return description.toString().startsWith (rowDescriptionPrefix);
}

// The row a drop at this point lands before: the row under it, or past the
// last row when it is below them or beside the table.
int PlaylistDrags::rowDropTarget (juce::Point<int> panelPosition) const
{
    const auto inTable = table.getLocalPoint (&panel, panelPosition);
    const auto row = juce::isPositiveAndBelow (inTable.x, table.getWidth())
                         ? table.getRowContainingPosition (inTable.x, inTable.y)
                         : -1;
    return row >= 0 ? row : list.size();
}

void PlaylistDrags::itemDragMove (juce::Point<int> panelPosition)
{
    const auto row = rowDropTarget (panelPosition);
    // Moves arrive far more often than the row changes, so only a new row costs a repaint.
    if (row != dropInsertRow)
    {
        dropInsertRow = row;
        panel.repaint();
    }
}

void PlaylistDrags::itemDragExit()
{
    dropInsertRow = -1;
    panel.repaint();
}

void PlaylistDrags::itemDropped (const juce::var& description, juce::Point<int> panelPosition)
{
    const auto text = description.toString();
    if (rows.isFiltering() || ! text.startsWith (rowDescriptionPrefix))
        return;
    // The digits between the prefix and the next colon: "PlaylistRow:12:x" gives "12".
    const auto indexText = text.fromFirstOccurrenceOf (rowDescriptionPrefix, false, false).upToFirstOccurrenceOf (":", false, false);
    // Nine digits at most, since 999999999 still fits an int and ten digits may not.
    if (indexText.isEmpty() || ! indexText.containsOnly ("0123456789") || indexText.length() > 9)
        return;
    const auto source = indexText.getIntValue();
    if (! juce::isPositiveAndBelow (source, list.size()))
        return;

    const auto target = rowDropTarget (panelPosition);
    if (target == source)
        return;
    // Taking the entry out shifts those after it up by one: row 2 dropped on row 5 lands at 4,
    // while row 5 dropped on row 2 lands at 2.
    const auto landing = source < target ? target - 1 : target;
    list.moveEntry (source, landing);
    table.selectRow (rows.rowForEntry (landing));
    dropInsertRow = -1;
    panel.repaint();
}

void PlaylistDrags::paintDropMarker (juce::Graphics& g, bool listShown) const
{
    if (dropInsertRow < 0 || ! listShown)
        return;
    const auto w = static_cast<float> (panel.getWidth());
    const auto scroll = table.getViewport() != nullptr ? table.getViewport()->getViewPositionY() : 0;
    // The top edge of the insert row in panel coordinates: with rows 24 high and the table
    // scrolled by 30, row 3 starts 3 * 24 - 30 = 42 below the header.
    const auto y = static_cast<float> (table.getY() + table.getHeaderHeight() + dropInsertRow * table.getRowHeight() - scroll);
    const auto accent = juce::Colour (Palette::getColour (Palette::accent));
    // The cast picks the 0..255 overload of withAlpha, so 31 is about 12 % opaque.
    g.setColour (accent.withAlpha ((juce::uint8) 31));
    g.fillRect (4.0f, y - 12.0f, w - 8.0f, 24.0f);
    g.setColour (accent);
    g.fillRect (4.0f, y - 2.0f, w - 8.0f, 4.0f);
    g.setColour (towardsWhite (accent, 1.4f));
    g.fillRect (4.0f, y - 1.0f, w - 8.0f, 2.0f);
    g.setColour (juce::Colour (markerGrey));
    juce::Path arrows;
    arrows.addTriangle (4.0f, y - 6.0f, 4.0f, y + 6.0f, 12.0f, y);
    arrows.addTriangle (w - 4.0f, y - 6.0f, w - 4.0f, y + 6.0f, w - 12.0f, y);
    g.fillPath (arrows);
}

void PlaylistDrags::paintFileHover (juce::Graphics& g) const
{
    if (! fileDragHover)
        return;
    const auto bounds = panel.getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xffaaaaaa).withAlpha ((juce::uint8) 0x26));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colour (0xffaaaaaa));
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), 6.0f, 2.5f);
}
