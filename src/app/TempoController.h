#pragma once

#include "engine/AudioEngine.h"

#include <juce_core/juce_core.h>

#include <functional>

// The program's one tempo without a window: set from the playlist (a track's
// analysed tempo, a tempo typed into the list) and from the delay's SYNC, which
// asks for the tempo of the deck that is playing, estimated from its file off
// the message thread. Whoever shows the tempo listens.
//
// Message thread only. Estimates run on threads of their own; their answers
// come back on the message thread and do nothing once the controller is gone.
class TempoController
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        // The engine's tempo may have changed, or a request ended without one:
        // the tempo readout shows the engine's tempo again. Message thread.
        virtual void tempoChanged() = 0;
    };

    // Estimates `file`'s tempo and later hands it to `onResult` on the message
    // thread (0 when it has none). `onResult` does nothing once its controller
    // has gone.
    using Estimator = std::function<void (const juce::File& file, std::function<void (double bpm)> onResult)>;

    // Works on `engine`'s players and tempo, which outlive it. Files are
    // estimated by `estimator`, by default FileTempoDetection on a thread of
    // its own; tests give their own to answer in any order.
    explicit TempoController (AudioEngine& engine, Estimator estimator = {});
    ~TempoController();

    // Null: nobody hears (the tempo still changes).
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    // A finite tempo becomes the engine's, held to 20..300 BPM, and the listener
    // hears of it; a non-finite one changes nothing.
    void setTempo (double bpm);

    // SYNC: the file of the deck whose tempo counts (deckForRequest) is
    // estimated; only the latest request's answer is applied, and an estimate of
    // 0 or a non-finite one keeps the tempo. A deck without a readable file
    // starts nothing and only tells the listener.
    void requestFromPlayingDeck();

    // 0 or 1: the playing deck, deck 1 (0) when both or neither play.
    static int deckForRequest (bool deck1Playing, bool deck2Playing) noexcept;

private:
    void applyEstimate (double bpm, int request);
    void tellListener();

    AudioEngine& engine;
    Estimator estimator;
    Listener* listener = nullptr;
    int latestRequest = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TempoController)
    JUCE_DECLARE_NON_COPYABLE (TempoController)
};
