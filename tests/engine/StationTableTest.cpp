/*
 * Checks the table's names and ticker texts row by row, and what it returns for a row number it
 * does not have.
 */
#include "engine/StationTable.h"

#include <gtest/gtest.h>

TEST (StationTable, BuiltInStationsInMenuOrderWithTickersAndNoAddresses)
{
    const StationTable table;
    const char* names[] = { "Alpha Boys School Radio", "Real Roots Radio", "Scratch Radio" };
    for (int row = 0; row < StationTable::numStations; ++row)
    {
        const auto& station = table.stationAt (row);
        EXPECT_EQ (station.name, names[row]);
        // Built from the station's own name, so name and ticker cannot drift apart; only the two
        // ends are compared here, and the middle is spelled out for row 2 below.
        EXPECT_TRUE (station.ticker.startsWith (">>  You are listening to " + station.name + "  --  ")) << station.ticker;
        EXPECT_TRUE (station.ticker.endsWith ("24/7 Live          ")) << station.ticker;
        EXPECT_TRUE (station.streamUrl.isEmpty());
        EXPECT_TRUE (station.supportPage.isEmpty());
    }
    EXPECT_EQ (table.stationAt (2).ticker,
               ">>  You are listening to Scratch Radio  --  mento  |  ska  |  rocksteady  |  reggae  |  dub  --  24/7 Live          ");
}

TEST (StationTable, IndicesOutsideTheTableTakeTheNearestRow)
{
    const StationTable table;
    EXPECT_EQ (table.stationAt (-1).name, "Alpha Boys School Radio");
    // Three rows make 2 the last index, so 3 is the first one past the end.
    EXPECT_EQ (table.stationAt (3).name, "Scratch Radio");
    EXPECT_EQ (table.stationAt (1000).name, "Scratch Radio");
}
