// The 100 ms tick, the deck marks and status labels, the totals, and the set's
// track ends.

#include "ui/playlist/PlaylistPanel.h"

#include <utility>

void PlaylistPanel::timerCallback()
{
    drags.endStaleFileDrag();
    setRun.followTrackEnds ({ autoPlay, sirenBetweenTracks });
    // Results of the analysis since the last tick, shown together: the rows in
    // sight they changed (the veil over them is painted with them), and the count.
    if (std::exchange (tableDirty, false))
        table.repaint();
    if (measurements.countMoved())
        repaint (PlaylistPanelFrame::countStrip (table.getBounds()));
    if (std::exchange (list.totalsStale, false))
        showSummary();
    updateDeckStatus();
}

void PlaylistPanel::updateDeckStatus()
{
    status.update();
}

void PlaylistPanel::updateSummary()
{
    list.recount();
    showSummary();
}

void PlaylistPanel::showSummary()
{
    status.showTotal (list.totalSeconds, list.size());
    if (! frame.summaryArea.isEmpty())
        repaint (frame.summaryArea);
}

void PlaylistPanel::setUpSetRun()
{
    setRun.onJudging = [this] {
        buttons.showPlaying (PlaylistDeckLoads::plays (deck1Player), PlaylistDeckLoads::plays (deck2Player));
    };
    setRun.onSirenOpen = [this] {
        if (! onSirenBetweenTracks)
            return false;
        onSirenBetweenTracks();
        return true;
    };
    setRun.onSirenClose = [this] {
        if (onSirenBetweenTracksEnd)
            onSirenBetweenTracksEnd();
    };
    setRun.onEnded = [this] (int endedDeck) { autoAdvance (endedDeck); };
}

void PlaylistPanel::autoAdvance (int endedDeck)
{
    if (! autoPlay || list.isEmpty())
        return;
    const auto next = list.nextEntryIndex (list.currentIndex);
    if (next < 0)
        return;
    decks.loadTrackToDeck (next, endedDeck == 0 ? 1 : 0, true);
    setRun.advanced ({ autoPlay, sirenBetweenTracks });
}
