// The control-target registry as a whole: every id the main component
// registers is a documented one, with its label and kind, in the documented
// order; every documented id is registered, none twice; a mapping read at start-up
// drives a target whose section is collapsed.

#include "ui/main/MainFaceRig.h"

#include "RegistryTable.h"
#include "TargetTestSupport.h"
#include "platform/AppFolders.h"
#include "support/MessageLoop.h"
#include "support/MainUnderTest.h"

#include <map>

namespace
{
using TargetRegistry = test::MainFaceTest;

TEST_F (TargetRegistry, EveryRegisteredIdIsDocumentedWithItsLabelKindAndPlace)
{
    const auto table = test::registryTable();
    std::map<juce::String, size_t> place;
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_TRUE (place.emplace (table[i].id, i).second) << "twice in the table: " << table[i].id;

    test::MainUnderTest main;
    const auto& order = main.midiMapper.registrationOrder;
    EXPECT_EQ (order.size(), main.midiMapper.targets.size());
    size_t previous = 0;
    for (const auto& id : order)
    {
        const auto found = place.find (id);
        ASSERT_NE (found, place.end()) << "not documented: " << id;
        const auto& row = table[found->second];
        const auto* target = main.midiMapper.findTarget (id);
        EXPECT_EQ (target->displayName, row.label) << id;
        EXPECT_EQ (target->isToggle, row.kind == 'T') << id;
        EXPECT_EQ (target->isMomentary, row.kind == 'M') << id;
        EXPECT_TRUE (target->setter && target->getter) << id;
        EXPECT_GE (found->second, previous) << id << " registered out of order";
        previous = found->second;
    }
}

TEST_F (TargetRegistry, ExactlyTheDocumentedIdsAreRegisteredAndTheConstantGettersReadZero)
{
    test::MainUnderTest main;
    const auto table = test::registryTable();
    EXPECT_EQ (main.midiMapper.targets.size(), table.size());
    EXPECT_EQ (main.midiMapper.registrationOrder.size(), table.size());
    for (const auto& row : table)
    {
        const auto* target = main.midiMapper.findTarget (row.id);
        EXPECT_NE (target, nullptr) << "missing: " << row.id;
        if (target != nullptr && row.constantGetter)
        {
            EXPECT_EQ (target->getter(), 0.0f) << row.id;
        }
    }
}

// The hand-written table agrees with the documented totals.
TEST_F (TargetRegistry, TheTableHoldsTheDocumentedKindsAndConstantGetters)
{
    std::map<char, int> kinds;
    int constants = 0;
    for (const auto& row : test::registryTable())
    {
        ++kinds[row.kind];
        constants += row.constantGetter ? 1 : 0;
    }
    EXPECT_EQ (kinds, (std::map<char, int> { { 'C', 123 }, { 'T', 93 }, { 'M', 16 } }));
    EXPECT_EQ (constants, 22);
}

// The window goes and the core's targets stay: those that reached its view and
// its playlist do nothing and read off, and the others still act on the core.
TEST_F (TargetRegistry, TheCoresTargetsOutliveTheWindow)
{
    HubCore core;
    auto& mapper = core.midiMapper;
    {
        MainComponent main (core);
        ASSERT_TRUE (main.singleDeckView);
        mapper.findTarget ("view_2decks")->setter (1.0f);
        EXPECT_EQ (mapper.findTarget ("view_2decks")->getter(), 1.0f);
        EXPECT_FALSE (main.singleDeckView);
    }
    EXPECT_EQ (mapper.registrationOrder.size(), test::registryTable().size());
    for (const auto* id : { "view_1deck", "view_2decks", "view_playlist", "pl_play1", "pl_load1", "pl_sel_down", "pl_scroll" })
    {
        SCOPED_TRACE (id);
        const auto* target = mapper.findTarget (id);
        ASSERT_NE (target, nullptr);
        target->setter (1.0f);
        target->setter (0.0f);
        EXPECT_EQ (target->getter(), 0.0f);
    }
    const auto* volume = mapper.findTarget ("d1_vol");
    const auto before = core.deck1Controls.volume();
    volume->setter (0.25f);
    EXPECT_NEAR (volume->getter(), 0.25f, 0.01f);
    EXPECT_NE (core.deck1Controls.volume(), before);
}

// The delay and reverb section starts collapsed; its targets work all the same.
TEST_F (TargetRegistry, AMappingReadAtStartDrivesATargetWhosePanelIsCollapsed)
{
    const auto file = getMidiMappingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TarnWickHubMidi>\r\n"
                                       "  <MidiMappings>\r\n    <Map cc=\"21\" ch=\"0\" param=\"delay_time\" mode=\"2\"/>\r\n"
                                       "  </MidiMappings>\r\n  <KeyMappings/>\r\n</TarnWickHubMidi>\r\n"));
    test::MainUnderTest main;
    ASSERT_FALSE (main.column.sections.delayReverb);
    ASSERT_TRUE (main.midiMapper.hasMidiMapping ("delay_time"));
    main.midiMapper.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 21, 127));
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return main.engine.delay.delayMs.load() == 1000.0f; }));
}
}   // namespace
