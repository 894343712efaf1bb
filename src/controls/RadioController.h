#pragma once

#include "engine/AudioEngine.h"
#include "engine/RadioDecoder.h"
#include "engine/StationTable.h"

#include <functional>

// Deck 1's radio: starting and stopping a station, and the switch to the next
// station when one fails, without a window. Whoever shows the radio listens.
//
// Message thread only. The engine's streamer does the network work on its own
// thread; nothing here waits for it.
class RadioController
{
public:
    // Told in this order around every start, and after every stop and failure.
    // Message thread; called from inside the controller's own calls.
    struct Listener
    {
        virtual ~Listener() = default;
        // A station is about to take deck 1's output: a running recording would
        // carry the cut, so it ends here.
        virtual void radioStationStarting() = 0;
        virtual void radioStationStarted (const Station& station) = 0;
        virtual void radioStopped() = 0;
        // `failed` gave way; `next` starts once the notice has stood (at `nowMs`
        // plus failoverNoticeMs of the clock).
        virtual void radioStationFailed (const Station& failed, const Station& next, double nowMs) = 0;
    };

    // How long the "STATION UNAVAILABLE" notice stands before the next station starts.
    static constexpr double failoverNoticeMs = 6500.0;

    // Plays `stations` on `engine`'s streamer and judges them by `clockMs`; all
    // three outlive it.
    RadioController (AudioEngine& engine, const StationTable& stations, const std::function<double()>& clockMs);

    // Null: nobody hears (the radio still starts, stops and fails over).
    void setListener (Listener* newListener) noexcept { listener = newListener; }

    // Plays row `index` (clamped to 0..2) on deck 1 from "Connecting...", the
    // current station included. A playing deck stops as its transport button
    // would: with a vinyl stop in vinyl-stop mode, else with the player's fade.
    void startStation (int index);
    // Deck 1's station steps: the station after or before the current one,
    // wrapping round the table; nothing while the radio is off.
    void startNextStation();
    void startPreviousStation();
    // Leaves radio mode; returns at once, and is harmless when no station plays.
    void stop();
    // Every timer tick in radio mode: gives a failed, silent or unreachable
    // station way to the next one after the notice.
    void failOver();
    // The station's level (deck 1's VOLUME while it shows the radio), limited
    // to 0..1; a value that is not a number changes nothing.
    void setVolume (float volume);

    const StationTable& stations;

    // Deck 1 plays a radio station; only starting and stopping the radio write it.
    bool on = false;
    // The current station row, 0..2.
    int stationIndex = 0;
    // Failover state, in milliseconds of the clock.
    double startTime = 0.0;
    bool failoverPending = false;
    double failoverTime = 0.0;
    int failoverStation = 0;

private:
    // Stops deck `deckIndex` (0 or 1) when it plays.
    void stopDeck (int deckIndex);

    AudioEngine& engine;
    const std::function<double()>& clockMs;
    RadioFailoverRule failoverRule;
    Listener* listener = nullptr;
};
