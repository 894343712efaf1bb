// The mapping document: the bytes it is written as, a round trip of every
// field, and hostile files read through the guarded reader, each giving a
// mapper whose every mapping still drives its target with finite values.

#include "midi/MapperFixture.h"
#include "midi/HostileMappingCases.h"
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

// Everything not set here keeps its default, which the first Map element expected below spells
// out: mode -1, range 0 to 1, set value 1, no inversion or soft takeover.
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
    // Stored before controller 7 but expected after it, so the output must follow the keys and not
    // the order of insertion.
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
    // Compared byte for byte, CRLF line ends and attribute wrapping included. The longer param of
    // the second Map pushes its line break forward, so it falls before rmax and not before sval.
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

    // With nothing mapped, both section elements are still written, each closed in its own tag.
    MapperFixture empty;
    EXPECT_EQ (makeMappingDocument (*empty.mapper)->toString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n  <MidiMappings/>\r\n"
               "  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n");
}

TEST (MappingDocument, EveryStoredFieldSurvivesARoundTripAndRunTimeStateStartsClear)
{
    MapperFixture source;
    // No target of this name is registered in either fixture: a mapping to an unknown target must
    // be kept, not dropped on reading.
    auto m = mappingOf (60 + 128, 15, "some_future_target");
    m.mode = 1;
    m.invert = true;
    m.rangeMin = 0.125f;
    // Below rangeMin and below zero on purpose. It has to come back as -0.5, so reading keeps a
    // finite range as stored, even a reversed one.
    m.rangeMax = -0.5f;
    m.setValue = 0.3f;
    m.softTakeover = true;
    // State of a running mapping, which the document does not carry; the flags must read back as
    // false although they are true here.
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
    // 0.125 and -0.5 are exact in binary and can be compared exactly; 0.3 is not, so setValue gets
    // the tolerant comparison.
    EXPECT_EQ (back.rangeMin, 0.125f);
    EXPECT_EQ (back.rangeMax, -0.5f);
    EXPECT_FLOAT_EQ (back.setValue, 0.3f);
    EXPECT_TRUE (back.softTakeover);
    EXPECT_FALSE (back.pickedUp || back.havePrevious || back.seen || back.lastPressed);
    // The key of a mapping on channel -1 is its bare number, here 7.
    EXPECT_EQ (copy.mapper->midiMappings.at (7).channel, -1);
    EXPECT_EQ (copy.mapper->keyMappings, source.mapper->keyMappings);
    // Writing the copy again and comparing the texts covers the stored fields of both mappings,
    // including those not checked one by one above.
    EXPECT_EQ (makeMappingDocument (*copy.mapper)->toString(), makeMappingDocument (*source.mapper)->toString());
}

//==============================================================================
using test::hostileCases;
using test::HostileCase;

class HostileMappingFile : public testing::TestWithParam<HostileCase>
{
};

// Each case puts its bytes, or a folder, where the mapping file belongs, reads it, and compares
// the number of surviving mappings with the case's own counts. What survived is then driven with
// controller moves.
TEST_P (HostileMappingFile, GivesDefaultsOrTheSoundPartAndEveryMappingStaysFinite)
{
    const auto& c = GetParam();
    const auto file = scratchFile ("mappings.xml");
    // A folder at the file's path stands for a path that exists but cannot be read as a document.
    if (c.folder)
        ASSERT_TRUE (file.createDirectory());
    else
    {
        const auto bytes = c.content();
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
    }

    MapperFixture f;
    // The third id is skipped, so a mapping that names it has no target to drive.
    for (const auto* id : { "t", "first", "no_such_target" })
        if (juce::String (id) != "no_such_target")
            f.add (id, MapperFixture::Kind::continuous);
    // Without a root the mapper is left as built, so such a case must expect no mappings.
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
    // Sending only queues the events; the setters run here, before their writes are checked.
    f.pump();
    for (const auto& [id, target] : f.recorded)
        for (const auto value : target.writes)
            ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << id << " " << value;
}

// The case name becomes part of the test name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P (Files, HostileMappingFile, testing::ValuesIn (hostileCases),
                          [] (const testing::TestParamInfo<HostileCase>& row) { return std::string (row.param.name); });
}   // namespace
