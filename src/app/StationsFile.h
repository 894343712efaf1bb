#pragma once

#include "platform/AppFolders.h"
#include "engine/StationTable.h"

#include <juce_core/juce_core.h>

// "stations.xml" in the application-data folder: where a deployment gives deck
// 1's three radio stations their stream addresses and support pages without a
// new build. The program only reads it, once at start, and never writes it:
//
//   <TarnWickHubStations>
//     <Station number="1" stream="https://radio.example/live.mp3" support="https://radio.example/give"/>
//   </TarnWickHubStations>
//
// `number` is the station's place in the RADIO menu, 1 to 3; a second row with
// the same number is left out. A station the file
// leaves out, or an attribute it leaves out, keeps the built-in value; names and
// tickers are always the built-in ones. Only http:// and https:// addresses
// are taken (the stream is opened and the page handed to the web browser), and
// only when every character of them can be seen: no control, format or
// separator character, nothing Unicode draws as nothing, no combining mark
// but on a letter or digit.
// Message thread (or any one thread at a time: it shares nothing).

struct StationsRead
{
    StationTable stations;
    // One line for the user about each thing the file asked for and did not get
    // (a refused file, a value not taken); empty when it was missing or all taken.
    juce::StringArray problems;
};

// The built-in stations with what the file gives them, trusting nothing in it:
// a file the guarded reader refuses (XmlFileReader.h; over 64 KiB, nested
// deeper than 4, a DOCTYPE, not UTF-8, ...) or whose root is not
// TarnWickHubStations gives the built-in stations alone. A refused file is
// left where it is, as it is.
StationsRead readStationsFile (const juce::File& file);

// The same for the program's start: each problem is told once (a line on
// standard error each, one notice in the window for them all).
StationTable loadStations (const juce::File& file = getStationsFile());
