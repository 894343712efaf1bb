#include "app/HubCore.h"

HubCore::HubCore (StationTable stationTable, ClockMs clock)
    : stations (std::move (stationTable)),
      clockMs (clock ? std::move (clock) : ClockMs ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
    delay.requestTempo = [this] { tempo.requestFromPlayingDeck(); };
    tempo.setListener (&tempoToDelay);
    gestures.sirenSlotHost = &siren;
}

HubCore::~HubCore()
{
    tempo.setListener (nullptr);
}
