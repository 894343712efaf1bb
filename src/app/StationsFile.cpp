#include "app/StationsFile.h"

#include "platform/Notices.h"
#include "platform/XmlFileReader.h"

#include <unicode/uchar.h>

#include <array>
#include <utility>

namespace
{
constexpr const char* stationsRootTag = "TarnWickHubStations";
constexpr const char* stationTag = "Station";
// Three short rows fit in a few hundred bytes.
const XmlLimits stationsLimits { 64 * 1024, 4 };
constexpr int maxAddressLength = 2048;

// The station a row names: "1" to "3", nothing else ("01" and "1.0" are no station).
int stationIndexOf (const juce::XmlElement& row)
{
    const auto text = row.getStringAttribute ("number");
    if (text.length() != 1 || text[0] < '1' || text[0] >= '1' + StationTable::numStations)
        return -1;
    return text[0] - '1';
}

// Nothing in an address may be unseen or break it: every control (C0, DEL
// and C1, whose 0x85 ends a line), format character (the marks that turn text
// around, U+061C among them, the soft hyphen, the word joiners, U+FFF9, the
// tags of plane 14), separator (blanks of every width, line and paragraph
// separators), surrogate, private or unassigned code point, and every other
// character Unicode says to draw as nothing (U+034F, U+3164, U+180E, the
// variation selectors): each could end a request line early or make the
// address read as another. A combining mark must sit on a letter, a digit or
// another mark: one on '/', '.' or ':' changes how the address reads.
bool isHiddenInAddress (juce::juce_wchar c, juce::juce_wchar before)
{
    const auto character = static_cast<UChar32> (c);
    const auto category = U_GET_GC_MASK (character);
    constexpr auto refused = U_GC_C_MASK | U_GC_Z_MASK;   // controls, formats, surrogates, private, unassigned; separators
    if ((category & refused) != 0 || u_hasBinaryProperty (character, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return true;
    constexpr auto bearers = U_GC_L_MASK | U_GC_N_MASK | U_GC_M_MASK;
    return (category & U_GC_M_MASK) != 0 && (U_GET_GC_MASK (static_cast<UChar32> (before)) & bearers) == 0;
}

// An http:// or https:// address of printable characters without blanks: a line
// break could end the stream request early and add headers of the file's own.
bool isWebAddress (const juce::String& address)
{
    const auto lower = address.toLowerCase();
    if (address.length() > maxAddressLength || ! (lower.startsWith ("http://") || lower.startsWith ("https://")))
        return false;
    juce::juce_wchar before = 0;
    for (const auto c : address)
    {
        if (isHiddenInAddress (c, before))
            return false;
        before = c;
    }
    return address.fromFirstOccurrenceOf ("://", false, false).isNotEmpty();
}

// Takes the row's attribute into `field` when it is a web address; otherwise the
// field keeps its value and the problem is noted.
void takeAddress (const juce::XmlElement& row, const char* attribute, const char* what, int index,
                  juce::String& field, StationsRead& read)
{
    if (! row.hasAttribute (attribute))
        return;
    const auto value = row.getStringAttribute (attribute).trim();
    if (isWebAddress (value))
    {
        field = value;
        return;
    }
    read.problems.add ("station " + juce::String (index + 1) + "'s " + what
                       + " is not an http:// or https:// address; its built-in one stays");
}
}   // namespace

StationsRead readStationsFile (const juce::File& file)
{
    const StationTable builtIn;
    std::array<Station, StationTable::numStations> rows;
    for (int i = 0; i < StationTable::numStations; ++i)
        rows[static_cast<size_t> (i)] = builtIn.stationAt (i);

    StationsRead read;
    const auto xml = readXmlFile (file, stationsLimits);
    if (xml.outcome == XmlReadResult::Outcome::refused)
        read.problems.add ("not used (" + xml.reason + "); the built-in stations stay");
    else if (xml.outcome == XmlReadResult::Outcome::parsed && xml.root->getTagName() != stationsRootTag)
        read.problems.add ("not used (its root element is not " + juce::String (stationsRootTag) + "); the built-in stations stay");
    if (xml.outcome != XmlReadResult::Outcome::parsed || xml.root->getTagName() != stationsRootTag)
        return read;

    std::array<bool, StationTable::numStations> named {};
    for (const auto* row : xml.root->getChildWithTagNameIterator (stationTag))
    {
        const auto index = stationIndexOf (*row);
        if (index < 0)
        {
            read.problems.add ("a Station without a number from 1 to " + juce::String (StationTable::numStations)
                               + " is left out");
            continue;
        }
        // Which of two rows was meant cannot be told: the first stays, as it
        // would have alone, and the file is told of.
        if (std::exchange (named[static_cast<size_t> (index)], true))
        {
            read.problems.add ("a second Station numbered " + juce::String (index + 1) + " is left out; the first is used");
            continue;
        }
        auto& station = rows[static_cast<size_t> (index)];
        takeAddress (*row, "stream", "stream address", index, station.streamUrl, read);
        takeAddress (*row, "support", "support page", index, station.supportPage, read);
    }
    read.stations = StationTable (rows);
    return read;
}

StationTable loadStations (const juce::File& file)
{
    auto read = readStationsFile (file);
    if (read.problems.isEmpty())
        return std::move (read.stations);
    juce::StringArray lines;
    for (const auto& problem : read.problems)
        lines.add ("Tarn Wick Hub: stations file \"" + file.getFullPathName() + "\": " + problem);
    tellPerformer ("Stations file not fully used",
                   "\"" + file.getFileName() + "\" in " + file.getParentDirectory().getFullPathName() + ": "
                       + read.problems.joinIntoString ("; ") + ".",
                   lines.joinIntoString ("\n"));
    return std::move (read.stations);
}
