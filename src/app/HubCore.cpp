#include "app/HubCore.h"

HubCore::HubCore (StationTable stationTable, ClockMs clock)
    : stations (std::move (stationTable)),
      clockMs (clock ? std::move (clock) : ClockMs ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
    delay.requestTempo = [this] { tempo.requestFromPlayingDeck(); };
    deck1Transport.pairWith (deck2Transport);
    deck2Transport.pairWith (deck1Transport);
    // REWIND held on either deck's controls spins that deck back.
    for (const auto deck : { 0, 1 })
        deckControls (deck).rewindDrives = [this, deck] (bool held) {
            held ? engine.startDeckRewind (deck) : engine.releaseDeckRewind (deck);
        };
    tempo.setListener (&tempoToDelay);
    gestures.sirenSlotHost = &siren;
    // First of the gestures' listeners: the controls have moved before any view is told.
    gestures.addListener (&gesturesToControls);
    engine.deviceManager.addChangeListener (&deviceToEcho);
}

HubCore::~HubCore()
{
    engine.deviceManager.removeChangeListener (&deviceToEcho);
    gestures.removeListener (&gesturesToControls);
    tempo.setListener (nullptr);
}
