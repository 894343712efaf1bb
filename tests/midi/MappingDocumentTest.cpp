// The mapping document: the bytes it is written as, a round trip of every
// field, and hostile files read through the guarded reader, each giving a
// mapper whose every mapping still drives its target with finite values.

#include "midi/MapperFixture.h"
#include "midi/MappingDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace
{
using test::MapperFixture;

juce::File scratchFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
}

MidiMapping mappingOf (int number, int channel, const juce::String& id)
{
    MidiMapping m;
    m.number = number;
    m.channel = channel;
    m.param = id;
    return m;
}

TEST (MappingDocument, WrittenBytesAreTheFrameworkDefaultFormatInKeyOrder)
{
    MapperFixture f;
    auto second = mappingOf (60 + 128, 2, "d1_playstop");
    second.mode = 3;
    second.invert = true;
    second.rangeMin = 0.25f;
    second.rangeMax = 0.75f;
    second.setValue = 0.5f;
    second.softTakeover = true;
    f.mapper->midiMappings[midiMappingKey (188, 2)] = second;
    f.mapper->midiMappings[midiMappingKey (7, 0)] = mappingOf (7, 0, "d1_vol");
    f.mapper->keyMappings[97] = "d1_dub";

    const auto text = makeMappingDocument (*f.mapper)->toString();
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
        "<TarnWickHubMidi>\r\n"
        "  <MidiMappings>\r\n"
        "    <Map cc=\"7\" ch=\"0\" param=\"d1_vol\" mode=\"-1\" inv=\"0\" rmin=\"0.0\" rmax=\"1.0\"\r\n"
        "         sval=\"1.0\" st=\"0\"/>\r\n"
        "    <Map cc=\"188\" ch=\"2\" param=\"d1_playstop\" mode=\"3\" inv=\"1\" rmin=\"0.25\"\r\n"
        "         rmax=\"0.75\" sval=\"0.5\" st=\"1\"/>\r\n"
        "  </MidiMappings>\r\n"
        "  <KeyMappings>\r\n"
        "    <Key code=\"97\" param=\"d1_dub\"/>\r\n"
        "  </KeyMappings>\r\n"
        "</TarnWickHubMidi>\r\n";
    EXPECT_EQ (text, expected);

    MapperFixture empty;
    EXPECT_EQ (makeMappingDocument (*empty.mapper)->toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n  <MidiMappings/>\r\n"
               "  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n");
}

TEST (MappingDocument, EveryStoredFieldSurvivesARoundTripAndRunTimeStateStartsClear)
{
    MapperFixture source;
    auto m = mappingOf (60 + 128, 15, "some_future_target");
    m.mode = 1;
    m.invert = true;
    m.rangeMin = 0.125f;
    m.rangeMax = -0.5f;
    m.setValue = 0.3f;
    m.softTakeover = true;
    m.pickedUp = m.havePrevious = m.seen = m.lastPressed = true;
    m.lastSent = m.lastTarget = 0.7f;
    source.mapper->midiMappings[midiMappingKey (188, 15)] = m;
    source.mapper->midiMappings[midiMappingKey (7, -1)] = mappingOf (7, -1, "d2_vol");
    source.mapper->keyMappings[32] = "d1_rewind";

    MapperFixture copy;
    copy.mapper->readFromXml (*makeMappingDocument (*source.mapper));
    ASSERT_EQ (copy.mapper->midiMappings.size(), 2u);
    const auto& back = copy.mapper->midiMappings.at (midiMappingKey (188, 15));
    EXPECT_EQ (back.param, "some_future_target");
    EXPECT_EQ (back.mode, 1);
    EXPECT_TRUE (back.invert);
    EXPECT_EQ (back.rangeMin, 0.125f);
    EXPECT_EQ (back.rangeMax, -0.5f);
    EXPECT_FLOAT_EQ (back.setValue, 0.3f);
    EXPECT_TRUE (back.softTakeover);
    EXPECT_FALSE (back.pickedUp || back.havePrevious || back.seen || back.lastPressed);
    EXPECT_EQ (copy.mapper->midiMappings.at (7).channel, -1);
    EXPECT_EQ (copy.mapper->keyMappings, source.mapper->keyMappings);
    EXPECT_EQ (makeMappingDocument (*copy.mapper)->toString(), makeMappingDocument (*source.mapper)->toString());
}

//==============================================================================
std::string wrap (const std::string& maps, const std::string& keys = "", const std::string& root = "TarnWickHubMidi",
                  const std::string& mapsTag = "MidiMappings")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + "><" + mapsTag + ">" + maps + "</" + mapsTag
           + "><KeyMappings>" + keys + "</KeyMappings></" + root + ">";
}

std::string repeat (const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::string manyKeys()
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
    size_t midiMappings, keyMappings;
    std::function<void (const MidiMapper&)> check;
};

const MidiMapping& only (const MidiMapper& mapper) { return mapper.midiMappings.begin()->second; }

const std::vector<HostileCase> hostileCases {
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
          EXPECT_EQ (m.midiMappings.begin()->first, 7);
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
          EXPECT_TRUE (only (m).invert);
          EXPECT_TRUE (makeMappingDocument (m)->toString().contains ("inv=\"1\""));
      } },
    { "NonFiniteAndHugeValues", [] { return wrap ("<Map cc=\"7\" param=\"t\" rmin=\"nan\" rmax=\"1e999\" sval=\"-1e38\"/><Map cc=\"8\" param=\"t\" rmin=\"1e38\" rmax=\"-inf\" sval=\"NaN\"/>"); }, false, 2, 0,
      [] (const MidiMapper& m) {
          for (const auto& [key, mapping] : m.midiMappings)
              for (const auto value : { mapping.rangeMin, mapping.rangeMax, mapping.setValue })
              {
                  EXPECT_TRUE (std::isfinite (value));
                  EXPECT_LE (std::abs (value), 1000.0f);
              }
      } },
    { "DuplicateKeysSecondWins", [] { return wrap ("<Map cc=\"7\" ch=\"3\" param=\"first\"/><Map cc=\"7\" ch=\"3\" param=\"t\"/>"); }, false, 1, 0,
      [] (const MidiMapper& m) { EXPECT_EQ (only (m).param, "t"); } },
    { "KeyCodeZeroSkipped", [] { return wrap ("", "<Key code=\"0\" param=\"t\"/><Key code=\"97\" param=\"\"/><Key code=\"98\" param=\"t\"/>"); }, false, 0, 1, {} },
    { "TenThousandKeysKeepTheFirst512", [] { return wrap ("", manyKeys()); }, false, 0, 512, {} },
};

class HostileMappingFile : public testing::TestWithParam<HostileCase>
{
};

TEST_P (HostileMappingFile, GivesDefaultsOrTheSoundPartAndEveryMappingStaysFinite)
{
    const auto& c = GetParam();
    const auto file = scratchFile ("mappings.xml");
    if (c.folder)
        ASSERT_TRUE (file.createDirectory());
    else
    {
        const auto bytes = c.content();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    MapperFixture f;
    for (const auto* id : { "t", "first", "no_such_target" })
        if (juce::String (id) != "no_such_target")
            f.add (id, MapperFixture::Kind::continuous);
    if (const auto root = readMappingDocument (file))
        f.mapper->readFromXml (*root);
    EXPECT_EQ (f.mapper->midiMappings.size(), c.midiMappings);
    EXPECT_EQ (f.mapper->keyMappings.size(), c.keyMappings);
    if (c.check)
        c.check (*f.mapper);

    // Random controller moves on every mapping keep every write within 0..1.
    std::mt19937 random (52);
    for (int i = 0; i < 2000; ++i)
        for (const auto& [key, m] : f.mapper->midiMappings)
            f.cc (juce::jmax (0, m.channel), m.number & 127, (int) (random() % 128));
    f.pump();
    for (const auto& [id, target] : f.recorded)
        for (const auto value : target.writes)
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << id << " " << value;
}

INSTANTIATE_TEST_SUITE_P (Files, HostileMappingFile, testing::ValuesIn (hostileCases),
                          [] (const testing::TestParamInfo<HostileCase>& row) { return std::string (row.param.name); });
} // namespace
