// The hand-over from the MIDI thread: a fixed ring that drops and counts when
// full, one posted drain at a time, drains that yield after 4 ms of setter
// time, and a fader flood that costs one setter call per drain.

#include "midi/MapperFixture.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using test::MapperFixture;
using Kind = MapperFixture::Kind;

TEST (MidiEventHandOver, AFloodWithTheLoopStalledKeepsTheRingAndCountsDrops)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::continuous);
    f.map (20, 0, "t");
    constexpr int events = 1000000;
    const auto message = juce::MidiMessage::controllerEvent (1, 20, 99);

    std::size_t allocations = 0;
    {
        test::AllocationGuard guard;
        for (int i = 0; i < events; ++i)
            f.mapper->handleIncomingMidiMessage (nullptr, message);
        allocations = guard.allocations();
    }
    EXPECT_EQ (f.postedCount(), 1u);
    // The one posted drain (its function object and the test's queue slot) and nothing per event.
    EXPECT_LE (allocations, 3u);
    EXPECT_EQ (f.mapper->droppedEvents(), (std::uint64_t) (events - (int) MidiEventQueue::capacity));

    f.pump();
    EXPECT_EQ (t.writes, std::vector<float> ({ 99.0f / 127.0f }));
}

TEST (MidiEventHandOver, SlowTargetsYieldEvery4MsAndEverythingArrivesInOrder)
{
    MapperFixture f;
    f.setterCostMs = 1.0;
    auto& t = f.add ("t", Kind::momentary);
    f.map (60 + 128, 0, "t", MidiMapping::hold);
    for (int i = 0; i < 10; ++i)
    {
        f.noteOn (0, 60, 100);
        f.noteOff (0, 60);
    }

    std::vector<size_t> writesPerDrain;
    while (f.runOne())
        writesPerDrain.push_back (t.writes.size() - (writesPerDrain.empty() ? 0 : std::accumulate (writesPerDrain.begin(), writesPerDrain.end(), size_t (0))));
    EXPECT_EQ (writesPerDrain, std::vector<size_t> ({ 4, 4, 4, 4, 4 }));
    ASSERT_EQ (t.writes.size(), 20u);
    for (size_t i = 0; i < t.writes.size(); ++i)
        EXPECT_EQ (t.writes[i], i % 2 == 0 ? 1.0f : 0.0f);
}

struct CoalesceCase
{
    const char* name;
    Kind kind;
    int number;   // 20: controller, 188: note 60
    int mode;
    bool softTakeover;
    size_t expectedWrites;
};

class MidiEventCoalescing : public testing::TestWithParam<CoalesceCase>
{
};

// 1000 events in one drain: a plain fader takes only the last one; every
// button, note and soft-takeover mapping sees them all.
TEST_P (MidiEventCoalescing, OnlyPlainFadersSkipToTheLastValue)
{
    const auto& c = GetParam();
    MapperFixture f;
    auto& t = f.add ("t", c.kind, 0.0f);
    f.map (c.number, 0, "t", c.mode).softTakeover = c.softTakeover;
    for (int i = 0; i < 500; ++i)
        for (const auto value : { 127, 0 })
        {
            if (c.number < 128)
                f.cc (0, c.number, value == 0 ? i % 64 : 64 + i % 64);
            else if (value > 0)
                f.noteOn (0, c.number - 128, value);
            else
                f.noteOff (0, c.number - 128);
        }
    f.pump();
    EXPECT_EQ (t.writes.size(), c.expectedWrites);
}

INSTANTIATE_TEST_SUITE_P (
    Modes, MidiEventCoalescing,
    testing::Values (CoalesceCase { "DirectFader", Kind::continuous, 20, -1, false, 1 },
                     CoalesceCase { "ToggleFlipsEveryPress", Kind::toggle, 20, -1, false, 500 },
                     CoalesceCase { "HoldSeesPressAndRelease", Kind::momentary, 20, -1, false, 1000 },
                     CoalesceCase { "TriggerFiresEveryPress", Kind::continuous, 20, 3, false, 500 },
                     CoalesceCase { "DirectNoteSeesEveryNoteOn", Kind::continuous, 188, 2, false, 500 },
                     CoalesceCase { "SoftTakeoverSeesEveryMove", Kind::continuous, 20, 2, true, 999 }),
    [] (const testing::TestParamInfo<CoalesceCase>& row) { return std::string (row.param.name); });

TEST (MidiEventHandOver, NoteOnAndOffInOneDrainWriteOneThenZero)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::momentary);
    f.map (60 + 128, 0, "t");
    f.noteOn (0, 60, 100);
    f.noteOff (0, 60);
    f.pump();
    EXPECT_EQ (t.writes, std::vector<float> ({ 1.0f, 0.0f }));
}

TEST (MidiEventHandOver, WhileLearningEveryEventIsSeen)
{
    MapperFixture f;
    f.add ("t", Kind::continuous);
    f.map (20, 0, "t");
    f.mapper->startLearn ("t");
    f.cc (0, 21, 0);
    f.cc (0, 22, 5);
    f.cc (0, 22, 9);
    f.pump();
    EXPECT_EQ (f.mapper->getMappingLabel ("t"), "[CC 22 Ch 1]");
}
}   // namespace
