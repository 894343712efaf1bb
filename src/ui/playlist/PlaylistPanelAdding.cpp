// Adding tracks and handing them to the analyser: the list grows at once, the
// worker measures each file's length and then its tempo and key, and each
// result updates its entry, found by path, for the next tick to show.

#include "ui/playlist/PlaylistPanel.h"

#include "platform/RegularFile.h"
#include "ui/look/AudioFileTypes.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>
#include <utility>

namespace
{
const juce::String pendingText ("..."), unknown ("--"), unknownLength ("--:--");
}

// A part a frame: its requests take a small share of the frame, beside the
// answers' part and the paint of the same tick (500 took 1.1 ms of the message
// thread's time on a busy machine).
const int PlaylistPanel::measurementsPerTurn = 500;

void PlaylistPanel::addFiles (const juce::StringArray& paths)
{
    // Letter case ignored (A.wav, b.wav, z.wav); names equal but for it in code-point order.
    auto sorted = paths;
    std::sort (sorted.begin(), sorted.end(), [] (const juce::String& a, const juce::String& b) {
        const auto c = a.compareIgnoreCase (b);
        return c != 0 ? c < 0 : a.compare (b) < 0;
    });
    addFilesInOrder (sorted);
}

void PlaylistPanel::addFilesInOrder (const juce::StringArray& paths, MissingFiles missingFiles)
{
    // A whole index grows with the batch. While a long list's is being made
    // afresh, one pass over the list finds which of these it holds.
    const auto indexKept = ! pathIndex.isStale() || ! isLongList();
    if (indexKept)
        entryIndexForPath ({});   // a short list's index is made now
    auto seen = indexKept ? std::unordered_set<juce::String>() : PlaylistPathIndex::listedAmong (entries, paths);
    juce::Array<PlaylistEntry> added;
    for (const auto& path : paths)
    {
        // Cheapest first; the file system is asked last, and nothing is opened.
        if (! isAcceptedDropFile (path) || ! isAbsoluteFilePath (path))
            continue;
        const auto key = playlistPathKey (path);
        if (indexKept ? pathIndex.contains (key) : ! seen.insert (key).second)
            continue;
        const auto there = isRegularFile (path);
        if (! there && missingFiles == MissingFiles::leaveOut)
            continue;
        auto entry = there ? PlaylistEntry::forPath (path) : PlaylistEntry::missingFile (path);
        if (there)
            entry.durationText = entry.bpmText = entry.keyText = pendingText;
        entries.add (entry);
        if (indexKept)
            pathIndex.add (key, entries.size() - 1);   // later paths of this batch see it
        added.add (std::move (entry));
    }
    if (! added.isEmpty())
    {
        listChanged (indexKept ? PathIndex::kept : PathIndex::remade);
        requestMeasurements (added);
    }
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
    forgetSort();   // a read list shows in its own order
    forgetAllMeasurements();
    entries.swapWith (newEntries);
    currentIndex = -1;
    // The old index goes with the old list; without a new one, one is made afresh.
    const auto indexGiven = ! index.empty() || entries.isEmpty();
    index = pathIndex.adopt (std::move (index));
    if (! indexGiven)
        pathIndex.markStale();
    listChanged (indexGiven ? PathIndex::kept : PathIndex::remade);

    unasked.swap (wanted);   // the list left behind by forgetAllMeasurements() is empty
    // Made while the analyser holds no request: growing later would move them all in one turn.
    if (unasked.size() > static_cast<size_t> (measurementsPerTurn))
        analyser.reserveRequests (unasked.size());
    // Each that wants its tempo joins the awaited analyses: the set is made its
    // full size now, as growing would hash every path in it again in one turn.
    awaitingAnalysis.reserve (static_cast<size_t> (std::count_if (
        unasked.begin(), unasked.end(), [] (const PlaylistMeasurementWant& want) { return want.tempoToo; })));
    requestNextMeasurements();

    // A pass over a hundred thousand entries takes longer than a frame: a list
    // just read has its totals with it and no deck marks to clear.
    if (readTotals)
    {
        markDecksOnUnmarkedList();
        totalSeconds = readTotals->seconds;
        playedCount = readTotals->played;
        summaryStale = false;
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
    // Freeing a long list takes longer than a frame: the worker's thread lets go of it.
    letGoOnWorker (std::move (newEntries));
    letGoOnWorker (std::move (index));
}

void PlaylistPanel::requestNextMeasurements()
{
    if (! hasUnaskedMeasurements())
        return;
    std::vector<TrackAnalyser::Request> requests;
    const auto end = std::min (unasked.size(), nextUnasked + static_cast<size_t> (measurementsPerTurn));
    requests.reserve (end - nextUnasked);
    for (; nextUnasked < end; ++nextUnasked)
        addRequestFor (requests, unasked[nextUnasked].path, unasked[nextUnasked].tempoToo);
    sendRequests (requests);
    if (hasUnaskedMeasurements())
        return measurementTurns.post();
    // All asked for.
    letGoOnWorker (std::exchange (unasked, {}));
    nextUnasked = 0;
}

// Entries showing "..." are measured: the length alone for those that know
// their tempo, the length and then tempo and key for the rest.
void PlaylistPanel::requestMeasurements (const juce::Array<PlaylistEntry>& added)
{
    std::vector<TrackAnalyser::Request> requests;
    for (const auto& want : playlistMeasurementsWanted (added))
        addRequestFor (requests, want.path, want.tempoToo);
    sendRequests (requests);
}

void PlaylistPanel::addRequestFor (std::vector<TrackAnalyser::Request>& requests, const juce::String& path, bool tempoToo)
{
    requests.push_back ({ path, ++nextRequestNumber,
                          tempoToo ? TrackAnalyser::Want::lengthAndAnalysis : TrackAnalyser::Want::lengthOnly });
    if (tempoToo && awaitingAnalysis.insert (playlistPathKey (path)).second)
        ++analysesRequested;
}

void PlaylistPanel::sendRequests (const std::vector<TrackAnalyser::Request>& requests)
{
    if (requests.empty())
        return;
    const auto wasAnalyzing = std::exchange (analyzing, analysesDone < analysesRequested);
    analyser.analyseAsync (requests, formatManager,
                           [safe = juce::Component::SafePointer<PlaylistPanel> (this)] (
                               const juce::String& path, const TrackAnalyser::Result& result) {
                               if (safe != nullptr)
                                   safe->measurementArrived (path, result);
                           });
    // The veil comes or goes over the whole table; while it stays, only its
    // count moved. A long list is asked for a part a frame: the whole panel
    // painted each frame for that took more of the frame than the parts did.
    if (analyzing != wasAnalyzing)
        repaint (table.getBounds());
    else if (analyzing)
        repaint (analysisCountStrip());
}

// The band across the table where "ANALYZING... k / n" stands, on its plate.
juce::Rectangle<int> PlaylistPanel::analysisCountStrip() const
{
    constexpr int plateHeight = 20;
    return table.getBounds().withSizeKeepingCentre (table.getWidth(), plateHeight);
}

void PlaylistPanel::measurementArrived (const juce::String& path, const TrackAnalyser::Result& result)
{
    if (const auto index = entryIndexForPath (path); index >= 0)
    {
        auto& e = entries.getReference (index);
        if (! result.readerOpened)
        {
            e.durationText = unknownLength;   // not audio this program reads
            e.bpmText = e.keyText = unknown;
            lengthChanged (std::exchange (e.seconds, 0.0), 0.0);
        }
        else if (result.stage == TrackAnalyser::Result::Stage::length)
        {
            lengthChanged (std::exchange (e.seconds, result.lengthSeconds), result.lengthSeconds);
            e.durationText = PlaylistTexts::formatDuration (result.lengthSeconds);
        }
        else
        {
            result.writeInto (e);
        }
        // Most answers of a long list are for rows out of sight: those need no paint.
        tableDirty = tableDirty || isShown (index);
    }
    if (result.isLast && awaitingAnalysis.erase (playlistPathKey (path)) > 0)
        ++analysesDone;
    endBatchWhenDone();
}

// The entry's row lies in the table's view (while filtering, it may: finding
// its row would read the matches).
bool PlaylistPanel::isShown (int entryIndex) const
{
    if (search.isActive())
        return true;
    const auto rowHeight = juce::jmax (1, table.getRowHeight());
    const auto firstRow = table.getViewport()->getViewPositionY() / rowHeight;
    return entryIndex >= firstRow && entryIndex <= firstRow + table.getNumRowsOnScreen() + 1;
}

// The entry left the list: nothing more is heard of it.
void PlaylistPanel::forgetMeasurement (const juce::String& path)
{
    analyser.cancel (path);
    if (awaitingAnalysis.erase (playlistPathKey (path)) > 0)
        --analysesRequested;
    endBatchWhenDone();
}

// The list was cleared or replaced: every request is dropped.
void PlaylistPanel::forgetAllMeasurements()
{
    letGoOnWorker (std::exchange (unasked, {}));
    nextUnasked = 0;
    analyser.cancelAll();
    letGoOnWorker (std::exchange (awaitingAnalysis, {}));
    analysesDone = analysesRequested;
    endBatchWhenDone();
}

// Every requested analysis is in (or gone): the overlay goes, and the next
// batch counts from zero.
void PlaylistPanel::endBatchWhenDone()
{
    if (analysesDone < analysesRequested)
        return;
    analysesRequested = analysesDone = 0;
    if (analyzing)
    {
        analyzing = false;
        repaint();
    }
}

juce::String PlaylistPanel::analysisProgressText() const
{
    return "ANALYZING... " + juce::String (analysesDone) + " / " + juce::String (analysesRequested);
}

void PlaylistPanel::paintOverChildren (juce::Graphics& g)
{
    if (analyzing && ! table.getBounds().isEmpty())
    {
        const auto area = table.getBounds();
        const auto veil = juce::Colour (Palette::getColour (Palette::bg)).withAlpha ((juce::uint8) 0x99);
        g.setColour (veil);
        g.fillRect (area);
        // On a plate of the background's colour, so it reads over rows of any shade.
        const auto font = makeMonoFont (12.0f, true);
        const auto text = analysisProgressText();
        const auto ground = juce::Colour (Palette::getColour (Palette::bg));
        const auto strip = analysisCountStrip();
        const auto plate = strip.withSizeKeepingCentre (juce::jmin (strip.getWidth(), font.getStringWidth (text) + 16), strip.getHeight());
        g.setColour (ground);
        g.fillRoundedRectangle (plate.toFloat(), 4.0f);
        g.setColour (readableOn (juce::Colour (Palette::getColour (Palette::accent)).withAlpha ((juce::uint8) 0xd9), ground));
        g.setFont (font);
        g.drawText (text, area, juce::Justification::centred, true);
    }
    if (fileDragHover)
    {
        const auto bounds = getLocalBounds().toFloat();
        g.setColour (juce::Colour (0xffaaaaaa).withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (bounds, 6.0f);
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                juce::jmax (0.0f, bounds.getHeight() - 1.0f), 6.0f, 2.5f);
    }
}
