#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The built-in radio stations of deck 1, in menu order. Stream addresses and
// support pages are deployment data and ship empty; a station without an address
// fails at once and the usual failover moves on. Any thread (read-only).
struct Station
{
    juce::String streamUrl;
    juce::String name;
    juce::String supportPage;
    juce::String ticker;   // scrolls on the radio screen; ends in ten blanks
};

class StationTable
{
public:
    static constexpr int numStations = 3;

    // The built-in stations.
    StationTable();
    // Any rows (tests use loopback addresses); every row must be given.
    explicit StationTable (std::array<Station, numStations> rows) : stations (std::move (rows)) {}

    // Row 0 for a negative index, the last row for one beyond the end.
    const Station& stationAt (int index) const noexcept;

private:
    std::array<Station, numStations> stations;
};
