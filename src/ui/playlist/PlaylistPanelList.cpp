// The list's changes as the panel shows them: adding, replacing, measurements
// placed in their entries, moving, removing and clearing.

#include "ui/playlist/PlaylistPanel.h"

#include <algorithm>
#include <utility>

namespace
{
const juce::String pendingText ("...");
}

// Every change of the entries: the marks, the filter and the rows follow.
void PlaylistPanel::listChanged()
{
    status.marks.markStale();
    if (rows.isFiltering())
        applySearchFilter();
    table.updateContent();
    // Without its index a long list finds an entry by reading it, a hundred
    // thousand paths for each answer: the analyser's answers wait for the index
    // instead, so each is placed by one look-up.
    measurements.analyser.holdAnswers (list.indexPending());
}

void PlaylistPanel::setPlayed (int index)
{
    if (! juce::isPositiveAndBelow (index, list.size()))
        return;
    decks.markPlayed (list.at (index));
    table.repaint();
}

void PlaylistPanel::addFiles (const juce::StringArray& paths)
{
    addFilesInOrder (PlaylistTrackList::sortedByName (paths));
}

void PlaylistPanel::addFilesInOrder (const juce::StringArray& paths, MissingFiles missingFiles)
{
    if (const auto added = list.append (paths, missingFiles, pendingText); ! added.isEmpty())
        measurements.request (added);
    resized();
    updateSummary();
    repaint();
}

void PlaylistPanel::replaceEntries (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index)
{
    auto wanted = playlistMeasurementsWanted (newEntries);
    swapIn (std::move (newEntries), std::move (index), std::move (wanted), std::nullopt);
}

void PlaylistPanel::replaceEntries (PlaylistFile::ReadResult read)
{
    swapIn (std::move (read.entries), std::move (read.pathIndex), std::move (read.wanted), read.totals);
}

void PlaylistPanel::swapIn (juce::Array<PlaylistEntry> newEntries, std::unordered_map<juce::String, int> index,
                            std::vector<PlaylistMeasurementWant> wanted, std::optional<PlaylistTotals> readTotals)
{
    list.forgetSort();   // a read list shows in its own order
    measurements.forgetAll();
    list.replace (std::move (newEntries), std::move (index));
    measurements.requestAll (std::move (wanted));

    // A pass over a hundred thousand entries takes longer than a frame: a list
    // just read has its totals with it and no deck marks to clear.
    if (readTotals)
    {
        status.markUnmarkedList();
        list.setTotals (*readTotals);
        showSummary();
        updateDeckStatus();
    }
    else
    {
        updateDeckStatus();
        updateSummary();
    }
    resized();
    repaint();
}

// The veil comes or goes over the whole table; while it stays, only its
// count moved. A long list is asked for a part a frame: the whole panel
// painted each frame for that took more of the frame than the parts did.
void PlaylistPanel::measurementsSent (bool overlayChanged)
{
    if (overlayChanged)
        repaint (table.getBounds());
    else
        repaint (PlaylistPanelFrame::countStrip (table.getBounds()));
}

void PlaylistPanel::moveSelected (int delta)
{
    const auto selected = table.getSelectedRows();
    if (rows.isFiltering() || (delta != -1 && delta != 1) || selected.isEmpty())
        return;
    std::vector<int> moving;
    for (int i = 0; i < selected.size(); ++i)
        moving.push_back (selected[i]);   // ascending
    if (delta > 0 ? moving.back() >= list.size() - 1 : moving.front() <= 0)
        return;

    juce::SparseSet<int> moved;
    for (const auto r : moving)
        moved.addRange ({ r + delta, r + delta + 1 });
    list.moveRows (std::move (moving), delta);
    table.setSelectedRows (moved, juce::dontSendNotification);
    repaint();
}

void PlaylistPanel::removeSelected()
{
    const auto selected = table.getSelectedRows();
    if (selected.isEmpty())
        return;
    std::vector<bool> removing (static_cast<size_t> (list.size()), false);
    auto removedCount = 0;
    for (int r = 0; r < selected.getNumRanges(); ++r)
        for (auto row = selected.getRange (r).getStart(); row < selected.getRange (r).getEnd(); ++row)
            if (const auto e = rows.entryIndexForRow (row); e >= 0 && ! removing[static_cast<size_t> (e)])
            {
                removing[static_cast<size_t> (e)] = true;
                ++removedCount;
            }
    if (removedCount == 0)
        return;
    table.deselectAllRows();
    if (removedCount == list.size())
        return clearPlaylist();   // the same end, with the whole list let go of at once

    // Only what is still to be measured is called off, one entry at a time.
    std::function<void (const juce::String&)> forget;
    if (measurements.measuring())
        forget = [this] (const juce::String& path) { measurements.forget (path); };
    list.remove (removing, removedCount, forget);
    updateDeckStatus();
    updateSummary();
    repaint();
}

void PlaylistPanel::clearPlaylist()
{
    list.forgetSort();
    measurements.forgetAll();
    list.clear();
    updateDeckStatus();
    updateSummary();
    repaint();
}
