// MIDI learn: what completes it, what it replaces, and which events can never
// complete or bypass it (those queued before it started, after it was
// cancelled, or after the mapper is gone).

#include "midi/MapperFixture.h"

#include <gtest/gtest.h>

namespace
{
using test::MapperFixture;
using Kind = MapperFixture::Kind;

// Holds the last learn report and how many came in. The -1 defaults tell "nothing learned" from
// controller 0 on channel 0, both of which are valid.
struct Learned
{
    juce::String id;
    int number = -1, channel = -1;
    int calls = 0;
};

// The callback keeps a reference to `learned`, so that object must live as long as events may
// still be pumped. The old count is read before the assignment replaces the whole struct, so calls
// adds up across reports.
void listen (MapperFixture& f, Learned& learned)
{
    f.mapper->onLearned = [&learned] (const juce::String& id, int number, int channel) {
        learned = { id, number, channel, learned.calls + 1 };
    };
}

TEST (MidiLearn, ZeroValueKeepsItArmedAndTheNextValueCompletesOnItsChannel)
{
    MapperFixture f;
    Learned learned;
    listen (f, learned);
    f.add ("t", Kind::continuous);
    f.mapper->startLearn ("t");

    f.cc (4, 11, 0);
    f.noteOff (4, 60);
    f.pump();
    EXPECT_TRUE (f.mapper->learning);
    EXPECT_EQ (learned.calls, 0);

    // Channels count from 0 in the mapper and from 1 in the label, so channel 4 is reported as 4
    // but shown as "Ch 5".
    f.cc (4, 11, 1);
    f.pump();
    EXPECT_FALSE (f.mapper->learning);
    EXPECT_EQ (learned.calls, 1);
    EXPECT_EQ (learned.id, "t");
    EXPECT_EQ (learned.number, 11);
    EXPECT_EQ (learned.channel, 4);
    EXPECT_EQ (f.mapper->getMappingLabel ("t"), "[CC 11 Ch 5]");
    EXPECT_EQ (f.mapper->getShortMappingLabel ("t"), "CC11");
}

TEST (MidiLearn, AnArmedLearnTakesTheControlInsteadOfDrivingItsTarget)
{
    MapperFixture f;
    auto& a = f.add ("a", Kind::continuous);
    auto& b = f.add ("b", Kind::continuous);
    f.map (7, 0, "a");
    f.map (9, 0, "b");
    f.mapper->startLearn ("b");

    f.cc (0, 7, 100);   // A's controller, moved while armed: learned for B
    f.pump();
    EXPECT_TRUE (a.writes.empty());
    EXPECT_TRUE (b.writes.empty());
    // One entry is left of two: controller 7 now belongs to b in place of a, and b's earlier entry
    // for controller 9 is gone, so a target does not keep its old control after a learn.
    ASSERT_EQ (f.mapper->midiMappings.size(), 1u);
    EXPECT_EQ (f.mapper->midiMappings.at (midiMappingKey (7, 0)).param, "b");
    EXPECT_FALSE (f.mapper->hasMidiMapping ("a"));
}

TEST (MidiLearn, RelearnResetsTheMappingsSettings)
{
    MapperFixture f;
    f.add ("t", Kind::continuous);
    auto& m = f.map (7, 0, "t", MidiMapping::trigger);
    m.invert = true;
    m.rangeMin = 0.3f;
    m.rangeMax = 0.4f;
    m.setValue = 0.2f;
    m.softTakeover = true;
    f.mapper->startLearn ("t");
    f.cc (0, 7, 90);
    f.pump();

    // Looked up again by key, because the learn may have replaced the entry that `m` refers to.
    const auto& learned = f.mapper->midiMappings.at (midiMappingKey (7, 0));
    EXPECT_EQ (learned.mode, MidiMapping::autoMode);
    EXPECT_FALSE (learned.invert);
    EXPECT_EQ (learned.rangeMin, 0.0f);
    EXPECT_EQ (learned.rangeMax, 1.0f);
    EXPECT_EQ (learned.setValue, 1.0f);
    EXPECT_FALSE (learned.softTakeover);
}

TEST (MidiLearn, EventsQueuedBeforeTheLearnOrBeforeACancelAreDropped)
{
    MapperFixture f;
    Learned learned;
    listen (f, learned);
    auto& t = f.add ("t", Kind::continuous);
    f.map (7, 0, "t");

    // Sending only queues the event; it is handled in pump(). Controller 7 is mapped to t, so
    // without the drop this event would either complete the learn or write to t.
    f.cc (0, 7, 100);   // arrives, then the learn is armed before it is handled
    f.mapper->startLearn ("t");
    f.pump();
    EXPECT_TRUE (f.mapper->learning);
    EXPECT_EQ (learned.calls, 0);

    f.cc (0, 8, 100);   // would complete the learn, but the learn is cancelled first
    f.mapper->cancelLearn();
    f.pump();
    EXPECT_EQ (learned.calls, 0);
    EXPECT_TRUE (t.writes.empty());
    // Fails only if t ends up on another control, such as the cancelled CC 8. Having no mapping
    // and still having the first one both pass.
    EXPECT_FALSE (f.mapper->hasMidiMapping ("t") && f.mapper->getMappingLabel ("t") != "[CC 7 Ch 1]");
}

TEST (MidiLearn, UnknownTargetDoesNotArm)
{
    MapperFixture f;
    f.mapper->startLearn ("nothing_here");
    EXPECT_FALSE (f.mapper->learning);
    // A refused learn leaves the generation at 0, so it does not count as a new learn.
    EXPECT_EQ (f.mapper->learnGeneration.load(), 0);
}

TEST (MidiLearn, EventsQueuedWhenTheMapperGoesDoNothing)
{
    MapperFixture f;
    auto& t = f.add ("t", Kind::continuous);
    f.map (7, 0, "t");
    f.cc (0, 7, 100);
    // Only the mapper is destroyed. The fixture still holds the target, so its writes can be read
    // afterwards.
    f.mapper.reset();
    f.pump();   // the posted drain runs after the mapper is gone
    EXPECT_TRUE (t.writes.empty());
}

TEST (MidiLearn, LabelsOfUnmappedAndAnyChannelTargets)
{
    MapperFixture f;
    f.add ("t", Kind::continuous);
    EXPECT_EQ (f.mapper->getMappingLabel ("t"), "");
    // Notes share the number space with controllers, shifted by 128: note 60 is stored as 188.
    // Channel -1 stands for any channel, and the label's usual plus one turns it into "Ch 0".
    f.map (60 + 128, -1, "t");
    EXPECT_EQ (f.mapper->getMappingLabel ("t"), "[Note 60 Ch 0]");
    EXPECT_EQ (f.mapper->getShortMappingLabel ("t"), "N60");
}
}   // namespace
