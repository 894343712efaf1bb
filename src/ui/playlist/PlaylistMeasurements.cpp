// Handing listed tracks to the analyser and counting what is outstanding.

#include "ui/playlist/PlaylistMeasurements.h"

#include "engine/AudioFormats.h"

#include <algorithm>
#include <utility>

// 500 took 1.1 ms of the message thread's time on a busy machine, beside the
// answers' part and the paint of the same tick.
const int PlaylistMeasurements::perTurn = 500;

PlaylistMeasurements::PlaylistMeasurements (PlaylistLetGo& letGoOnWorker) : letGo (letGoOnWorker)
{
    registerAudioFormats (formatManager);
}

void PlaylistMeasurements::request (const juce::Array<PlaylistEntry>& added)
{
    std::vector<TrackAnalyser::Request> requests;
    for (const auto& want : playlistMeasurementsWanted (added))
        addRequestFor (requests, want.path, want.tempoToo);
    send (requests);
}

void PlaylistMeasurements::requestAll (std::vector<PlaylistMeasurementWant> wanted)
{
    unasked.swap (wanted);   // the list left behind by forgetAll() is empty
    // Made while the analyser holds no request: growing later would move them all in one turn.
    if (unasked.size() > static_cast<size_t> (perTurn))
        analyser.reserveRequests (unasked.size());
    // Each that wants its tempo joins the awaited analyses: the set is made its
    // full size now, as growing would hash every path in it again in one turn.
    awaitingAnalysis.reserve (static_cast<size_t> (std::count_if (
        unasked.begin(), unasked.end(), [] (const PlaylistMeasurementWant& want) { return want.tempoToo; })));
    requestNextPart();
}

void PlaylistMeasurements::requestNextPart()
{
    if (! hasUnasked())
        return;
    std::vector<TrackAnalyser::Request> requests;
    const auto end = std::min (unasked.size(), nextUnasked + static_cast<size_t> (perTurn));
    requests.reserve (end - nextUnasked);
    for (; nextUnasked < end; ++nextUnasked)
        addRequestFor (requests, unasked[nextUnasked].path, unasked[nextUnasked].tempoToo);
    send (requests);
    if (hasUnasked())
        return turns.post();
    // All asked for.
    letGo (std::exchange (unasked, {}));
    nextUnasked = 0;
}

void PlaylistMeasurements::addRequestFor (std::vector<TrackAnalyser::Request>& requests, const juce::String& path,
                                          bool tempoToo)
{
    requests.push_back ({ path, ++nextRequestNumber,
                          tempoToo ? TrackAnalyser::Want::lengthAndAnalysis : TrackAnalyser::Want::lengthOnly });
    if (tempoToo && awaitingAnalysis.insert (playlistPathKey (path)).second)
        ++analysesRequested;
}

void PlaylistMeasurements::send (const std::vector<TrackAnalyser::Request>& requests)
{
    if (requests.empty())
        return;
    const auto wasAnalyzing = std::exchange (analyzing, analysesDone < analysesRequested);
    analyser.analyseAsync (requests, formatManager,
                           [weak = juce::WeakReference<PlaylistMeasurements> (this)] (const juce::String& path,
                                                                                      const TrackAnalyser::Result& result) {
                               if (auto* self = weak.get())
                                   self->arrived (path, result);
                           });
    if ((analyzing != wasAnalyzing || analyzing) && onRequestsSent)
        onRequestsSent (analyzing != wasAnalyzing);
}

void PlaylistMeasurements::arrived (const juce::String& path, const TrackAnalyser::Result& result)
{
    if (onResult)
        onResult (path, result);
    if (result.isLast && awaitingAnalysis.erase (playlistPathKey (path)) > 0)
        ++analysesDone;
    endBatchWhenDone();
}

void PlaylistMeasurements::forget (const juce::String& path)
{
    analyser.cancel (path);
    if (awaitingAnalysis.erase (playlistPathKey (path)) > 0)
        --analysesRequested;
    endBatchWhenDone();
}

void PlaylistMeasurements::forgetAll()
{
    letGo (std::exchange (unasked, {}));
    nextUnasked = 0;
    analyser.cancelAll();
    letGo (std::exchange (awaitingAnalysis, {}));
    analysesDone = analysesRequested;
    endBatchWhenDone();
}

// Every requested analysis is in (or gone): the overlay goes, and the next
// batch counts from zero.
void PlaylistMeasurements::endBatchWhenDone()
{
    if (analysesDone < analysesRequested)
        return;
    analysesRequested = analysesDone = 0;
    if (analyzing)
    {
        analyzing = false;
        if (onOverlayGone)
            onOverlayGone();
    }
}

juce::String PlaylistMeasurements::progressText() const
{
    return "ANALYZING... " + juce::String (analysesDone) + " / " + juce::String (analysesRequested);
}

bool PlaylistMeasurements::countMoved() noexcept
{
    return analyzing && std::exchange (analysesShown, analysesDone) != analysesDone;
}
