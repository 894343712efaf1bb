// Drags: audio files dragged in from the desktop (highlighted while they hover,
// added when dropped), and rows dragged within the list to reorder it, or out
// of it to a deck, carrying a "PlaylistRow:" description.

#include "ui/playlist/PlaylistPanel.h"

#include "ui/look/AudioFileTypes.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

namespace
{
const juce::String rowPrefix ("PlaylistRow:"), extraPart ("|extra:");
constexpr juce::uint32 hoverTimeoutMs = 1500;
constexpr juce::uint32 markerGrey = 0xffaaaaaa;
}   // namespace

// One accepted file is enough to take the whole drag; filesDropped then hands the full list to
// addFiles, other names included.
bool PlaylistPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& f : files)
        if (isAcceptedDropFile (f))
            return true;
    return false;
}

void PlaylistPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    fileDragHover = true;
    lastFileDragTime = clock();
    repaint();
}

void PlaylistPanel::fileDragMove (const juce::StringArray&, int, int)
{
    fileDragHover = true;
    // Each move puts off the timeout in endStaleFileDrag, which counts from this moment.
    lastFileDragTime = clock();
}

void PlaylistPanel::fileDragExit (const juce::StringArray&)
{
    fileDragHover = false;
    repaint();
}

void PlaylistPanel::filesDropped (const juce::StringArray& files, int, int)
{
    fileDragHover = false;
    addFiles (files);
    // The flag is set before onLayoutChanged, so a handler that looks at it sees the open panel.
    // The explicit resized() is needed because JUCE calls it by itself only when the size really
    // changes.
    if (! expanded)
    {
        expanded = true;
        if (onLayoutChanged)
            onLayoutChanged();
        resized();
    }
    repaint();
}

// Every tick: a drag that left without an exit notice does not keep the highlight.
void PlaylistPanel::endStaleFileDrag()
{
    if (fileDragHover && clock() - lastFileDragTime > hoverTimeoutMs)
    {
        fileDragHover = false;
        repaint();
    }
}

// Builds text such as "PlaylistRow:3:/music/a.wav|extra:5,7": the entry index and path of the
// first selected row, then the indices of the others. Rows are turned into entry indices here, so
// a receiver need not know how the table shows them.
juce::var PlaylistPanel::getDragSourceDescription (const juce::SparseSet<int>& selectedRows)
{
    const auto first = selectedRows.isEmpty() ? -1 : entryIndexForRow (selectedRows[0]);
    // An empty description makes JUCE start no drag.
    if (first < 0)
        return {};
    auto description = rowPrefix + juce::String (first) + ":" + entries.getReference (first).path;
    juce::StringArray others;
    for (int i = 1; i < selectedRows.size(); ++i)
        if (const auto e = entryIndexForRow (selectedRows[i]); e >= 0)
            others.add (juce::String (e));
    if (! others.isEmpty())
        description << extraPart << others.joinIntoString (",");
    return description;
}

bool PlaylistPanel::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString().startsWith (rowPrefix);
}

// The row a drop at this point lands before: the row under it, or past the
// last row when it is below them or beside the table.
int PlaylistPanel::rowDropTarget (juce::Point<int> panelPosition) const
{
    const auto inTable = table.getLocalPoint (this, panelPosition);
    const auto row = juce::isPositiveAndBelow (inTable.x, table.getWidth())
                         ? table.getRowContainingPosition (inTable.x, inTable.y)
                         : -1;
    return row >= 0 ? row : entries.size();
}

void PlaylistPanel::itemDragMove (const SourceDetails& details)
{
    const auto row = rowDropTarget (details.localPosition);
    // Moves arrive far more often than the target changes, so the panel repaints only when the
    // marker shifts.
    if (row != dropInsertRow)
    {
        dropInsertRow = row;
        repaint();
    }
}

void PlaylistPanel::itemDragExit (const SourceDetails&)
{
    dropInsertRow = -1;
    repaint();
}

void PlaylistPanel::itemDropped (const SourceDetails& details)
{
    const auto text = details.description.toString();
    // The target below is a row number used as an entry index, which needs rows and entries to be
    // numbered alike; a search may show fewer rows.
    if (search.isActive() || ! text.startsWith (rowPrefix))
        return;
    const auto indexText = text.fromFirstOccurrenceOf (rowPrefix, false, false).upToFirstOccurrenceOf (":", false, false);
    // The empty case is asked separately because containsOnly accepts it and it would read as
    // entry 0. Nine digits, at most 999999999, still fit an int.
    if (indexText.isEmpty() || ! indexText.containsOnly ("0123456789") || indexText.length() > 9)
        return;
    const auto source = indexText.getIntValue();
    if (! juce::isPositiveAndBelow (source, entries.size()))
        return;

    const auto target = rowDropTarget (details.localPosition);
    if (target == source)
        return;
    // The move shifts indices, so the current entry is remembered by path and looked up again
    // afterwards. With currentIndex at -1, operator[] gives a default entry rather than failing.
    const auto currentPath = entries[currentIndex].path;
    // Taking the source out first shifts everything after it up by one. Moving entry 2 before row
    // 5 lands it at 4; moving entry 5 before row 2 lands it at 2. A drop past the end of 8 entries
    // has target 8 and lands at 7.
    const auto landing = source < target ? target - 1 : target;
    entries.move (source, landing);
    listChanged();
    currentIndex = currentPath.isEmpty() ? -1 : entryIndexForPath (currentPath);
    table.selectRow (rowForEntry (landing));
    dropInsertRow = -1;
    repaint();
}

void PlaylistPanel::paintDropMarker (juce::Graphics& g)
{
    if (dropInsertRow < 0 || ! expanded)
        return;
    const auto w = static_cast<float> (getWidth());
    const auto scroll = table.getViewport() != nullptr ? table.getViewport()->getViewPositionY() : 0;
    // The upper edge of the target row in panel coordinates. With the table at 40, a header of 24,
    // rows of 20 and a scroll of 10, row 3 gives 40 + 24 + 60 - 10 = 114.
    const auto y = static_cast<float> (table.getY() + table.getHeaderHeight() + dropInsertRow * table.getRowHeight() - scroll);
    const auto accent = juce::Colour (Palette::getColour (Palette::accent));
    // Painted from the widest to the narrowest, all centred on y: a faint 24 pixel band, a 4 pixel
    // line and its lighter 2 pixel core, each covering the middle of the last.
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
