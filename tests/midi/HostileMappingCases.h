/*
 * Builds broken, oversized and odd mapping documents as text and pairs each with what must be left
 * of it after reading. The small helpers assemble the markup, and the table calls them from
 * lambdas, so a large document is built only when its case asks for it. A case goes from its
 * content, or a folder in place of a file, through a reader into a mapper, whose two counts are
 * compared before the optional check looks at single fields. Both function fields can be empty,
 * and calling an empty one throws, so test them first.
 */
#pragma once

#include "midi/MappingDocument.h"
#include "midi/MidiMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Mapping documents a hostile or broken writer might leave: each with the
// number of MIDI and key mappings a sound reader keeps from it. Shared by every
// reader of mapping documents (the mapping file, presets, imports).
namespace test
{
// Both bodies go in unescaped, so callers pass finished markup and can break it on purpose. The
// root and the tag of the MIDI list can be renamed to test how strictly names are matched. The key
// list is written even when it is empty.
inline std::string wrap (const std::string& maps, const std::string& keys = "", const std::string& root = "TarnWickHubMidi",
                         const std::string& mapsTag = "MidiMappings")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><" + mapsTag + ">" + maps + "</" + mapsTag
           + "><KeyMappings>" + keys + "</KeyMappings></" + root + ">";
}

inline std::string repeat (const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Codes start at 1, because code 0 is skipped by the reader, and they all differ, so none replaces
// another. What cuts 10000 down to 512 is then the limit alone.
inline std::string manyKeys()
{
    std::string keys;
    for (int code = 1; code <= 10000; ++code)
        keys += "<Key code=\"" + std::to_string (code) + "\" param=\"d1_dub\"/>";
    return keys;
}

struct HostileCase
{
    const char* name;
    std::function<std::string()> content;   // ignored when folder
    bool folder;
    // The counts are what the mapper holds after reading, not what the document lists: two entries
    // for the same number and channel count as one.
    size_t midiMappings, keyMappings;
    std::function<void (const MidiMapper&)> check;
};

// The map must hold an entry, so compare the count first: dereferencing begin() of an empty map is
// undefined. With several entries this is the one with the lowest key.
inline const MidiMapping& only (const MidiMapper& mapper) { return mapper.midiMappings.begin()->second; }

inline const std::vector<HostileCase> hostileCases {
    { "NotXml", [] { return std::string ("this is no xml <<<"); }, false, 0, 0, {} },
    { "Empty", [] { return std::string(); }, false, 0, 0, {} },
    { "Doctype", [] { return "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]>" + wrap ("<Map cc=\"7\" param=\"t\"/>").substr (22); }, false, 0, 0, {} },
    { "DeepNesting", [] { return "<TarnWickHubMidi>" + repeat ("<a>", 50000) + repeat ("</a>", 50000) + "</TarnWickHubMidi>"; }, false, 0, 0, {} },
    { "TwoMegabytes", [] { return wrap ("<Map cc=\"7\" param=\"t\"/><!--" + std::string (2 * 1024 * 1024, 'x') + "-->"); }, false, 0, 0, {} },
    { "Folder", {}, true, 0, 0, {} },
    { "LowerCaseRootRefused", [] { return wrap ("<Map cc=\"7\" param=\"t\"/>", "", "tarnwickhubmidi"); }, false, 0, 0, {} },
    { "LowerCaseChildRead", [] { return wrap ("<Map cc=\"7\" param=\"t\"/>", "", "TarnWickHubMidi", "midimappings"); }, false, 1, 0, {} },
    { "NoChannelIsAnyChannel", [] { return wrap ("<Map cc=\"7\" param=\"t\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) {
          // Without a channel the map's key is the controller number itself, here 7.
          EXPECT_EQ (m.midiMappings.begin()->first, 7);
          // Attributes left out take their defaults: -1 is the automatic mode, and the upper range
          // and the set value are 1.
          EXPECT_EQ (only (m).mode, -1);
          EXPECT_EQ (only (m).rangeMax, 1.0f);
          EXPECT_EQ (only (m).setValue, 1.0f);
      } },
    { "NumbersOutsideTheirRange", [] { return wrap ("<Map cc=\"-1\" param=\"t\"/><Map cc=\"300\" param=\"t\"/><Map cc=\"7\" ch=\"16\" param=\"t\"/><Map cc=\"7\" ch=\"-2\" param=\"t\"/>"); }, false, 0, 0, {} },
    { "EmptyParamSkippedUnknownKept", [] { return wrap ("<Map cc=\"7\" param=\"\"/><Map cc=\"8\" param=\"no_such_target\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).param, "no_such_target"); } },
    { "HugeModeReadsDirect", [] { return wrap ("<Map cc=\"7\" param=\"t\" mode=\"2147483647\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).mode, 2); } },
    { "ModeBelowAutoReadsAuto", [] { return wrap ("<Map cc=\"7\" param=\"t\" mode=\"-5\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).mode, -1); } },
    { "ModeSevenReadsDirect", [] { return wrap ("<Map cc=\"7\" param=\"t\" mode=\"7\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).mode, 2); } },
    { "InvertTwoIsWrittenAsOne", [] { return wrap ("<Map cc=\"7\" param=\"t\" inv=\"2\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) {
          // Any nonzero number may stand for true on reading, as 2 does here, but writing settles
          // on 1.
          EXPECT_TRUE (only (m).invert);
          EXPECT_TRUE (makeMappingDocument (m)->toString().contains ("inv=\"1\""));
      } },
    { "NonFiniteAndHugeValues", [] { return wrap ("<Map cc=\"7\" param=\"t\" rmin=\"nan\" rmax=\"1e999\" sval=\"-1e38\"/><Map cc=\"8\" param=\"t\" rmin=\"1e38\" rmax=\"-inf\" sval=\"NaN\"/>"); }, false, 2, 0,
      [] (const MidiMapper& m) {
          for (const auto& [key, mapping] : m.midiMappings)
              for (const auto value : { mapping.rangeMin, mapping.rangeMax, mapping.setValue })
              {
                  // Two separate checks are needed: 1e999 is past the range of a double and tests
                  // finiteness, while -1e38 is finite in a float and only the limit of 1000
                  // catches it.
                  EXPECT_TRUE (std::isfinite (value));
                  EXPECT_LE (std::abs (value), 1000.0f);
              }
      } },
    { "DuplicateKeysSecondWins", [] { return wrap ("<Map cc=\"7\" ch=\"3\" param=\"first\"/><Map cc=\"7\" ch=\"3\" param=\"t\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).param, "t"); } },
    { "KeyCodeZeroSkipped", [] { return wrap ("", "<Key code=\"0\" param=\"t\"/><Key code=\"97\" param=\"\"/><Key code=\"98\" param=\"t\"/>"); }, false, 0, 1, {} },
    { "TenThousandKeysKeepTheFirst512", [] { return wrap ("", manyKeys()); }, false, 0, 512, {} },
};
}   // namespace test
