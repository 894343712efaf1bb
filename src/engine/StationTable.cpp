/*
 * Joins each station's name and ticker text with the address row of the same index, once at
 * construction; afterwards the table is only read, through a lookup that accepts any index.
 */
#include "engine/StationTable.h"

namespace
{
// Where each station streams from and its web page. Deployments fill these in;
// the program itself carries none.
struct StationAddresses
{
    const char* streamUrl;
    const char* supportPage;
};

// Rows pair with the builtIn() calls by position, so reordering one list means reordering the
// other.
constexpr std::array<StationAddresses, StationTable::numStations> deploymentAddresses { {
    { "", "" },
    { "", "" },
    { "", "" },
} };

// Built during static initialisation, so a StationTable that is itself a global in another source
// file could be constructed before this string exists.
const juce::String tickerEnd (juce::String::repeatedString (" ", 10));

Station builtIn (int row, const char* name, const char* ticker)
{
    const auto& where = deploymentAddresses[static_cast<size_t> (row)];
    return { juce::String (where.streamUrl), juce::String (name), juce::String (where.supportPage),
             juce::String (ticker) + tickerEnd };
}
}   // namespace

StationTable::StationTable()
    : stations { {
        builtIn (0, "Alpha Boys School Radio",
                 ">>  You are listening to Alpha Boys School Radio  --  Kingston, Jamaica  --  Ska, Reggae, Jazz & Dub  --  24/7 Live"),
        builtIn (1, "Real Roots Radio",
                 ">>  You are listening to Real Roots Radio  --  Reggae, Dub, Ska, Roots & Culture  --  24/7 Live"),
        builtIn (2, "Scratch Radio",
                 ">>  You are listening to Scratch Radio  --  mento  |  ska  |  rocksteady  |  reggae  |  dub  --  24/7 Live"),
    } }
{
}

const Station& StationTable::stationAt (int index) const noexcept
{
    // Clamped before the cast, since -1 as size_t would be huge: -1 gives row 0, 7 gives row 2.
    return stations[static_cast<size_t> (juce::jlimit (0, numStations - 1, index))];
}
