/*
 * Writes the program's tempo into engine.tapTempo.bpm, either straight through setTempo or by way
 * of an estimate. A request picks a deck, resolves its file and starts the estimator; the answer
 * comes back through applyEstimate, which compares its number with latestRequest before it may
 * reach setTempo.
 */
#include "app/TempoController.h"

#include "app/FileTempoDetection.h"
#include "platform/PathBytes.h"

#include <cmath>

namespace
{
constexpr double slowestBpm = 20.0, fastestBpm = 300.0;
}   // namespace

TempoController::TempoController (AudioEngine& engineToUse, Estimator estimatorToUse)
    : engine (engineToUse),
      estimator (estimatorToUse ? std::move (estimatorToUse) : Estimator (&FileTempoDetection::start))
{
}

TempoController::~TempoController() = default;

void TempoController::setTempo (double bpm)
{
    if (! std::isfinite (bpm))
        return;
    // Out-of-range values are clamped, not rejected: 400 becomes 300 and 5 becomes 20.
    engine.tapTempo.bpm = juce::jlimit (slowestBpm, fastestBpm, bpm);
    tellListener();
}

int TempoController::deckForRequest (bool deck1Playing, bool deck2Playing) noexcept
{
    // Deck 2 is chosen only when it plays alone: (false, true) gives 1, (true, true) and (false,
    // false) give 0.
    return deck1Playing || ! deck2Playing ? 0 : 1;
}

void TempoController::requestFromPlayingDeck()
{
    const auto deck = deckForRequest (engine.deck1Player.isPlaying(), engine.deck2Player.isPlaying());
    const auto path = (deck == 0 ? engine.deck1Player : engine.deck2Player).getCurrentPath();
    const auto file = juce::File::isAbsolutePath (path) ? fileAtPath (path) : juce::File();
    if (! file.existsAsFile())
    {
        // latestRequest is untouched on this path, so an estimate already under way can still be
        // applied.
        tellListener();
        return;
    }
    const auto request = ++latestRequest;
    estimator (file, [weak = juce::WeakReference<TempoController> (this), request] (double bpm) {
        if (auto* controller = weak.get())
            controller->applyEstimate (bpm, request);
    });
}

// An older request answering after a newer one is dropped, so two quick
// requests never end on the first one's tempo; an estimate of 0 keeps the tempo.
void TempoController::applyEstimate (double bpm, int request)
{
    if (request != latestRequest)
        return;
    if (std::isfinite (bpm) && bpm > 0.0)
        setTempo (bpm);
    else
        tellListener();
}

void TempoController::tellListener()
{
    if (listener != nullptr)
        listener->tempoChanged();
}
