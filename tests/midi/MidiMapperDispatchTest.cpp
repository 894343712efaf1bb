// Controller events reaching targets through the five modes, the channel
// lookup and soft takeover, decoded from real MIDI messages and handed over
// through the mapper's queue as the MIDI thread does it.

#include "midi/MapperFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using test::MapperFixture;
using Kind = MapperFixture::Kind;

// One event to send. The value is a controller value or a note-on velocity; for a note-off it is
// not used.
struct DispatchStep
{
    enum Type
    {
        cc,
        noteOn,
        noteOff
    } type;
    int value;
};

// One row of the table: a mapping, the target's starting value, the events sent and the complete
// list of writes they must cause. The mode is a plain int so that rows can also hold numbers
// outside the known modes, such as 7 and -5.
struct DispatchCase
{
    const char* name;
    Kind kind;
    bool note;   // the mapping is on note 60, else on controller 20
    int mode;
    bool invert;
    float rangeMin, rangeMax, setValue;
    float startValue;
    std::vector<DispatchStep> steps;
    std::vector<float> expected;
};

// DirectInvertedRange: controller 0 inverts to 1 and lands on 0.2 + 1 * 0.6 = 0.8, while 127
// inverts to 0 and lands on 0.2. ToggleFlipsOncePerCrossing: the first 127 writes 1, then 100 and
// 127 stay above the threshold and write nothing; 63 drops below it, so the last 127 counts as a
// new crossing and writes 0.
const std::vector<DispatchCase> dispatchCases {
    { "Cc64PressesAnd63Releases", Kind::momentary, false, -1, false, 0, 1, 1, 0, { { DispatchStep::cc, 64 }, { DispatchStep::cc, 63 } }, { 1, 0 } },
    { "NoteVelocityOnePresses", Kind::momentary, true, -1, false, 0, 1, 1, 0, { { DispatchStep::noteOn, 1 }, { DispatchStep::noteOff, 0 } }, { 1, 0 } },
    { "ToggleFlipsOncePerCrossing", Kind::toggle, false, -1, false, 0, 1, 1, 0, { { DispatchStep::cc, 0 }, { DispatchStep::cc, 127 }, { DispatchStep::cc, 100 }, { DispatchStep::cc, 127 }, { DispatchStep::cc, 63 }, { DispatchStep::cc, 127 } }, { 1, 0 } },
    { "HoldIgnoresANoteOffBeforeAnyNoteOn", Kind::momentary, true, 1, false, 0, 1, 1, 0, { { DispatchStep::noteOff, 0 }, { DispatchStep::noteOn, 90 }, { DispatchStep::noteOff, 0 } }, { 1, 0 } },
    { "TriggerAboveOneWritesOne", Kind::continuous, false, 3, false, 0, 1, 1.5f, 0, { { DispatchStep::cc, 127 }, { DispatchStep::cc, 0 } }, { 1 } },
    { "TriggerBelowZeroWritesZero", Kind::continuous, false, 3, false, 0, 1, -0.2f, 0.5f, { { DispatchStep::cc, 127 } }, { 0 } },
    { "DirectInvertedRange", Kind::continuous, false, 2, true, 0.2f, 0.8f, 1, 0, { { DispatchStep::cc, 0 }, { DispatchStep::cc, 127 } }, { 0.8f, 0.2f } },
    { "DirectNoteWritesRangeMaxAndIgnoresNoteOff", Kind::continuous, true, 2, false, 0, 0.7f, 1, 0, { { DispatchStep::noteOn, 127 }, { DispatchStep::noteOff, 0 } }, { 0.7f } },
    { "ModeSevenActsAsDirect", Kind::toggle, false, 7, false, 0, 1, 1, 0, { { DispatchStep::cc, 127 }, { DispatchStep::cc, 0 } }, { 1, 0 } },
    { "ModeMinusFiveActsAsAuto", Kind::toggle, false, -5, false, 0, 1, 1, 0, { { DispatchStep::cc, 127 }, { DispatchStep::cc, 0 } }, { 1 } },
    { "ToggleWithoutGetterDoesNothing", Kind::noGetter, false, 0, false, 0, 1, 1, 0, { { DispatchStep::cc, 127 } }, {} },
    { "RangeBeyondOneIsClamped", Kind::continuous, false, 2, false, -3, 5, 1, 0, { { DispatchStep::cc, 0 }, { DispatchStep::cc, 127 } }, { 0, 1 } },
};

class MidiDispatch : public testing::TestWithParam<DispatchCase>
{
};

TEST_P (MidiDispatch, WritesWhatTheModeSays)
{
    const auto& c = GetParam();
    MapperFixture f;
    auto& target = f.add ("t", c.kind, c.startValue);
    // The settings below go straight into the stored mapping through this reference, so they must
    // be in place before the first event is pumped.
    auto& m = f.map (c.note ? 60 + 128 : 20, 0, "t", c.mode);
    m.invert = c.invert;
    m.rangeMin = c.rangeMin;
    m.rangeMax = c.rangeMax;
    m.setValue = c.setValue;

    for (const auto& step : c.steps)
    {
        if (step.type == DispatchStep::cc)
            f.cc (0, 20, step.value);
        else if (step.type == DispatchStep::noteOn)
            f.noteOn (0, 60, step.value);
        else
            f.noteOff (0, 60);
        f.pump();   // one drain per event: every step is seen on its own
    }

    // The count must match exactly, so an extra write fails as well as a missing one. It is an
    // ASSERT because the loop below indexes writes by the expected size.
    ASSERT_EQ (target.writes.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_NEAR (target.writes[i], c.expected[i], 1.0e-6f) << "write " << i;
}

// Row names become test names, so each must be unique and made of letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P (Modes, MidiDispatch, testing::ValuesIn (dispatchCases),
                          [] (const testing::TestParamInfo<DispatchCase>& row) { return std::string (row.param.name); });

TEST (MidiDispatch, AnyChannelMappingServesOnlyChannelsWithoutTheirOwn)
{
    MapperFixture f;
    auto& any = f.add ("any", Kind::continuous);
    auto& own = f.add ("own", Kind::continuous);
    f.map (7, -1, "any");
    f.map (7, 1, "own");

    // Channel 1 has its own entry, so 127 reaches `own` as 1.0 and not `any`. Channel 2 has none
    // and falls back to the any-channel entry, which writes 0.0.
    f.cc (1, 7, 127);
    f.cc (2, 7, 0);
    f.pump();
    EXPECT_EQ (own.writes, std::vector<float> ({ 1.0f }));
    EXPECT_EQ (any.writes, std::vector<float> ({ 0.0f }));
}

TEST (MidiDispatch, UnknownTargetIsIgnoredAndKept)
{
    MapperFixture f;
    f.map (7, 0, "nothing_here");
    f.cc (0, 7, 100);
    f.pump();
    ASSERT_EQ (f.mapper->midiMappings.size(), 1u);
    // An event without a target to drive must not mark the mapping as seen, and the entry itself
    // stays in the map.
    EXPECT_FALSE (f.mapper->midiMappings.begin()->second.seen);
}

TEST (MidiDispatch, SoftTakeoverWaitsForTheControllerToReachTheTargetAndLetsGoAfterAMouseMove)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::continuous, 0.5f);
    f.map (20, 0, "t", MidiMapping::direct).softTakeover = true;

    for (const auto value : { 13, 30, 50 })   // 0.10 .. 0.39: below the target
    {
        f.cc (0, 20, value);
        f.pump();
    }
    EXPECT_TRUE (t.writes.empty());

    // 50 / 127 = 0.39 lies below the target and 70 / 127 = 0.55 above it, so the two steps enclose
    // 0.5 although no event hits it exactly. The catching event itself writes, which makes the
    // next one, 80, the second write.
    f.cc (0, 20, 70);   // passes 0.5: caught
    f.pump();
    f.cc (0, 20, 80);
    f.pump();
    ASSERT_EQ (t.writes.size(), 2u);
    EXPECT_NEAR (t.writes[1], 80.0f / 127.0f, 1.0e-6f);

    // Setting the value directly bypasses the mapper, so it no longer matches what the controller
    // last wrote. 90 / 127 = 0.71 is far from 0.1, and the control must not jump there.
    t.value = 0.1f;   // the mouse moves the control
    f.cc (0, 20, 90);
    f.pump();
    EXPECT_EQ (t.writes.size(), 2u);
}

TEST (MidiDispatch, NonFiniteGetterCountsAsZero)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::toggle);
    // NaN read as 0 means "off", so the toggle goes on and writes 1.
    t.value = std::numeric_limits<float>::quiet_NaN();
    f.map (20, 0, "t");
    f.cc (0, 20, 127);
    f.pump();
    EXPECT_EQ (t.writes, std::vector<float> ({ 1.0f }));
}

TEST (MidiDispatch, EventsFromAStandInMidiThreadArriveInOrder)
{
    MapperFixture f;
    auto& t = f.add ("t", MapperFixture::Kind::momentary);
    f.map (60 + 128, 3, "t", MidiMapping::hold);
    constexpr int presses = 1500;

    // The events are queued on this thread while the test's own thread drains them, so both ends
    // of the queue run at the same time.
    std::thread midiThread ([&] {
        for (int i = 0; i < presses; ++i)
        {
            f.noteOn (3, 60, 100);
            f.noteOff (3, 60);
        }
    });
    // A thread stays joinable until join() is called, even after its function has returned, so the
    // loop ends through the break alone: all 3000 writes have arrived, or an event was dropped and
    // the full count can no longer be reached.
    while (midiThread.joinable())
    {
        f.pump();
        if (f.recorded["t"].writes.size() == 2 * presses || f.mapper->droppedEvents() > 0)
            break;
        std::this_thread::yield();
    }
    midiThread.join();
    // Drains what was still queued if the loop ended early on a drop.
    f.pump();

    EXPECT_EQ (f.mapper->droppedEvents(), 0u);
    ASSERT_EQ (t.writes.size(), (size_t) 2 * presses);
    // Presses land on even indices and releases on odd ones, so one lost or swapped event shows at
    // its first wrong index.
    for (size_t i = 0; i < t.writes.size(); ++i)
        ASSERT_EQ (t.writes[i], i % 2 == 0 ? 1.0f : 0.0f) << i;
}

TEST (MidiDispatch, OtherMessagesDriveNothing)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::continuous);
    f.map (20, 0, "t");
    // The library counts channels from 1, so these messages are on the mapping's channel 0, and
    // most also carry its number 20. Only their type can keep them out.
    f.send (juce::MidiMessage::programChange (1, 20));
    f.send (juce::MidiMessage::pitchWheel (1, 9000));
    f.send (juce::MidiMessage::aftertouchChange (1, 20, 100));
    f.send (juce::MidiMessage::channelPressureChange (1, 20));
    f.pump();
    EXPECT_TRUE (t.writes.empty());
    // Nothing was even posted: such messages are turned away before the queue, not ignored in the
    // drain.
    EXPECT_EQ (f.postedCount(), 0u);
}
}   // namespace
