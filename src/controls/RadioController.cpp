/*
 * Moves deck 1 between three states: radio off, station playing, and failover pending. Every start
 * goes through startStation, whether it comes from a direct pick, a step or a failover. failOver
 * must be called repeatedly, because it stops a failed station on one tick and starts the next on
 * a later one, once the clock reaches the deadline kept in between.
 */
#include "controls/RadioController.h"

#include <cmath>

RadioController::RadioController (AudioEngine& audioEngine, const StationTable& stationTable,
                                  const std::function<double()>& clock)
    : stations (stationTable), engine (audioEngine), clockMs (clock)
{
}

void RadioController::startStation (int index)
{
    index = juce::jlimit (0, StationTable::numStations - 1, index);
    if (listener != nullptr)
        listener->radioStationStarting();
    engine.radio.stop();
    engine.radioMode = false;

    const auto& station = stations.stationAt (index);
    stationIndex = index;
    on = true;
    // Cancels a switch still waiting, so a station picked during the notice is not replaced when
    // the old deadline passes.
    failoverPending = false;
    startTime = clockMs();
    failoverRule.restart (startTime);

    stopDeck (0);
    stopDeck (1);

    engine.requestRadioLoudnessReset();
    engine.radioMode = true;
    engine.radio.start (station);   // from "Connecting...", with an empty ring and clear flags

    if (listener != nullptr)
        listener->radioStationStarted (station);
}

void RadioController::startNextStation()
{
    if (on)
        startStation ((stationIndex + 1) % StationTable::numStations);
}

void RadioController::startPreviousStation()
{
    if (on)
        startStation ((stationIndex + StationTable::numStations - 1) % StationTable::numStations);
}

void RadioController::stop()
{
    engine.radio.stop();
    engine.radioMode = false;
    on = false;
    // Without this, a later failOver call could start the waiting station after the radio was
    // left.
    failoverPending = false;
    stationIndex = 0;
    if (listener != nullptr)
        listener->radioStopped();
}

// The engine's own vinyl stop: the deck winds down as its transport button
// would stop it, and the track end it may reach meanwhile is the stop's, never
// one the playlist's AUTO would follow with its next entry over the radio.
void RadioController::stopDeck (int deckIndex)
{
    auto& player = deckIndex == 0 ? engine.deck1Player : engine.deck2Player;
    if (! player.isPlaying())
        return;
    if (engine.vinylStopMode.load())
        engine.startVinylStop (deckIndex);
    else
        player.stop();
}

void RadioController::failOver()
{
    const auto now = clockMs();
    if (failoverPending)
    {
        // A failure seen at 10000 ms sets the deadline to 16500 ms, and the first tick at or after
        // it starts the station. Until then the health rule is not consulted.
        if (now >= failoverTime)
        {
            failoverPending = false;
            startStation (failoverStation);
        }
        return;
    }
    if (! failoverRule.shouldFailOver (engine.radio.health(), now))
        return;

    const auto next = (stationIndex + 1) % StationTable::numStations;
    failoverStation = next;
    failoverPending = true;
    failoverTime = now + failoverNoticeMs;
    engine.radio.stop();
    // Only the engine's flag drops here: `on` stays true and stationIndex stays on the failed row,
    // so the station steps still work during the notice.
    engine.radioMode = false;
    if (listener != nullptr)
        listener->radioStationFailed (stations.stationAt (stationIndex), stations.stationAt (next), now);
}

void RadioController::setVolume (float volume)
{
    // jlimit would pass a NaN through, since both its comparisons are false, hence the test before
    // it.
    if (std::isfinite (volume))
        engine.radioVolume.store (juce::jlimit (0.0f, 1.0f, volume));
}
