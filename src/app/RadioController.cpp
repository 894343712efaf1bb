/*
 * Switches the engine between radio and decks and moves on from a station that fails. Starting by
 * index, stepping and failover all end in startStation, which stops the old stream and both decks
 * before the new one runs. failOver has to be called repeatedly: one call announces the failure, a
 * later one makes the switch.
 */
#include "app/RadioController.h"

RadioController::RadioController (AudioEngine& audioEngine, const StationTable& stationTable,
                                  const std::function<double()>& clock)
    : stations (stationTable), engine (audioEngine), clockMs (clock)
{
}

void RadioController::startStation (int index)
{
    // An index outside the table is clamped to its nearest end; only the step functions wrap
    // around.
    index = juce::jlimit (0, StationTable::numStations - 1, index);
    if (listener != nullptr)
        listener->radioStationStarting();
    engine.radio.stop();
    engine.radioMode = false;

    const auto& station = stations.stationAt (index);
    stationIndex = index;
    on = true;
    failoverPending = false;
    startTime = clockMs();
    failoverRule.restart (startTime);

    stopDeck (engine.deck1Player, engine.deck1TapeStop, engine.deck1VinylStopActive, engine.deck1StopOnVinylEnd);
    stopDeck (engine.deck2Player, engine.deck2TapeStop, engine.deck2VinylStopActive, engine.deck2StopOnVinylEnd);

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
    // Adding the count first keeps the left side from going negative: from station 0 of N this
    // gives N - 1, while -1 % N would stay -1.
    if (on)
        startStation ((stationIndex + StationTable::numStations - 1) % StationTable::numStations);
}

void RadioController::stop()
{
    engine.radio.stop();
    engine.radioMode = false;
    on = false;
    failoverPending = false;
    stationIndex = 0;
    if (listener != nullptr)
        listener->radioStopped();
}

void RadioController::stopDeck (AudioFilePlayer& player, TapeStop& tapeStop, std::atomic<bool>& vinylStopActive,
                                std::atomic<bool>& stopOnVinylEnd)
{
    if (! player.isPlaying())
        return;
    if (engine.vinylStopMode.load())
    {
        // The player is not stopped here in this mode; the tape stop starts and the flags are left
        // raised.
        vinylStopActive = true;
        tapeStop.startStopping();
        stopOnVinylEnd = true;
    }
    else
    {
        player.stop();
    }
}

void RadioController::failOver()
{
    const auto now = clockMs();
    if (failoverPending)
    {
        // Until the notice time is up, calls end here without asking the rule again. A station
        // started by hand meanwhile clears the pending switch.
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
    engine.radioMode = false;
    if (listener != nullptr)
        listener->radioStationFailed (stations.stationAt (stationIndex), stations.stationAt (next), now);
}
