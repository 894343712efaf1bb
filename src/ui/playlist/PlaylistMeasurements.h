#pragma once

#include "engine/LaterTurn.h"
#include "engine/TrackAnalyser.h"
#include "ui/playlist/PlaylistEntry.h"
#include "ui/playlist/PlaylistLetGo.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <unordered_set>
#include <vector>

// The measurements of listed tracks: asks the track analyser's worker for each
// entry's length and, for those without one, its tempo and key, and counts the
// analyses outstanding for the "ANALYZING... k / n" overlay. A replaced long
// list is asked for a part a frame (perTurn), so the window answers between
// parts. Results go to onResult as they are delivered; the owner places them.
//
// Message thread only. Destruction joins the analyser's worker; results still
// on their way are dropped.
class PlaylistMeasurements
{
public:
    explicit PlaylistMeasurements (PlaylistLetGo& letGoOnWorker);

    // A part a frame: its requests take a small share of the frame.
    static const int perTurn;

    // WAV, AIFF, FLAC, Ogg, MP3 and what the platform decoder adds.
    juce::AudioFormatManager formatManager;
    // After the formats it reads with: it goes first.
    TrackAnalyser analyser;

    // Each result of the worker, as it is delivered, before its count.
    std::function<void (const juce::String& path, const TrackAnalyser::Result&)> onResult;
    // A result delivered (the worker's come here): onResult hears it, and the last one of a track counts.
    void arrived (const juce::String& path, const TrackAnalyser::Result& result);
    // Requests went out: the overlay came or went (true), or only its count moved.
    std::function<void (bool overlayChanged)> onRequestsSent;
    // Every analysis asked for is in: the overlay goes.
    std::function<void()> onOverlayGone;

    // Entries showing "..." are measured: the length alone for those that know
    // their tempo, the length and then tempo and key for the rest.
    void request (const juce::Array<PlaylistEntry>& added);
    // A replaced list's wants in place of any earlier: asked for a part a turn.
    void requestAll (std::vector<PlaylistMeasurementWant> wanted);
    // The replaced list's measurements not yet asked for.
    bool hasUnasked() const noexcept { return nextUnasked < unasked.size(); }
    int unaskedCount() const noexcept { return static_cast<int> (unasked.size() - nextUnasked); }
    // Asks for the next part of them now (a posted turn does this by itself).
    void requestNextPart();

    // The entry left the list: nothing more is heard of it.
    void forget (const juce::String& path);
    // The list was cleared or replaced: every request is dropped.
    void forgetAll();
    // Requests of the analyser or analyses outstanding.
    bool measuring() const { return analyser.isBusy() || ! awaitingAnalysis.empty(); }

    // Tempo and key of added tracks outstanding: the overlay shows.
    bool isAnalyzing() const noexcept { return analyzing; }
    // "ANALYZING... k / n": analyses done and requested since the overlay showed.
    juce::String progressText() const;
    // The count moved since the overlay last showed it (the tick asks).
    bool countMoved() noexcept;

private:
    PlaylistLetGo& letGo;

    // The paths (keys) whose tempo and key are still to come, and the counts the overlay shows.
    std::unordered_set<juce::String> awaitingAnalysis;
    int analysesRequested = 0, analysesDone = 0, analysesShown = 0;
    int nextRequestNumber = 0;
    bool analyzing = false;
    // A replaced list's entries still to be asked for, a part a turn.
    std::vector<PlaylistMeasurementWant> unasked;
    size_t nextUnasked = 0;
    // The later parts, a turn each, while any is unasked.
    LaterTurn turns { [this] {
        requestNextPart();
        return hasUnasked();
    } };

    void addRequestFor (std::vector<TrackAnalyser::Request>& requests, const juce::String& path, bool tempoToo);
    void send (const std::vector<TrackAnalyser::Request>& requests);
    void endBatchWhenDone();

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlaylistMeasurements)
    JUCE_DECLARE_NON_COPYABLE (PlaylistMeasurements)
};
