// The delay panel in the main column: its place beside the reverb, its fold box
// reaching the section rule through a real window and its meter source. What
// its FEEDBACK knob and bands tell the decks: DelayViewsTest.

#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "ui/effects/DelayPanel.h"
#include "ui/main/SectionRuleCases.h"
#include "support/Services.h"
#include "support/MainUnderTest.h"

namespace
{
using MainDelay = test::MainFaceTest;

void pressDelayFoldBox (MainComponent& main)
{
    auto& panel = *main.delayPanel;
    test::peerClick (panel, { (float) panel.getWidth() - 20.0f, 20.0f });
}
}   // namespace

TEST_F (MainDelay, FoldBoxOpensTheDelayRowAndTheRuleFoldsTheRest)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::StartUpClock clock;
    test::MainUnderTest main { StationTable(), clock.source() };
    ASSERT_TRUE (showOnDisplay (main));
    clock.ms = 1.0e6;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return test::acceptsClicks (main); }, 5000));
    ASSERT_NE (main.delayPanel, nullptr);
    EXPECT_TRUE (main.delayPanel->isVisible());
    EXPECT_FALSE (main.delayPanel->expanded);
    const auto folded = main.delayPanel->getBounds();
    EXPECT_EQ (folded.getHeight(), 40);

    // 800 pixels high with the siren open: the delay row (200) beside it does
    // not fit, so it is left the only open section.
    main.column.sections.siren = true;
    pressDelayFoldBox (main);
    EXPECT_TRUE (main.column.sections.delayReverb);
    EXPECT_TRUE (main.delayPanel->expanded);
    EXPECT_FALSE (main.column.sections.siren);
    EXPECT_GT (main.delayPanel->getHeight(), 40);
    EXPECT_GT (main.delayPanel->timeKnob->getWidth(), 0);
    EXPECT_LT (main.delayPanel->getWidth(), main.getWidth() / 2);   // the reverb takes the other half

    pressDelayFoldBox (main);
    EXPECT_FALSE (main.column.sections.delayReverb);
    EXPECT_FALSE (main.delayPanel->expanded);
    EXPECT_EQ (main.delayPanel->getBounds(), folded);
    EXPECT_EQ (main.delayPanel->timeKnob->getWidth(), 0);
    main.removeFromDesktop();
}

TEST_F (MainDelay, SectionRuleOpensAndFoldsTheDelayPanel)
{
    test::MainUnderTest main;
    main.stopTimer();
    for (const auto& c : test::sectionRuleCases())
    {
        SCOPED_TRACE (c.what);
        main.setSize (MainComponent::initialWidth, c.height);
        main.column.sections.siren = c.before.siren;
        main.column.sections.equaliser = c.before.equaliser;
        main.column.sections.crossover = c.before.crossover;
        main.column.sections.delayReverb = main.delayPanel->expanded = c.before.delayReverb;
        if (c.section == ColumnSection::delayReverb)
            main.delayPanel->expanded = c.expanded;
        main.applySectionRule (c.section, c.expanded);
        EXPECT_EQ (main.delayPanel->expanded, c.after.delayReverb);
        EXPECT_EQ (main.column.sections.delayReverb, c.after.delayReverb);
        EXPECT_EQ (main.delayPanel->timeKnob->getWidth() > 0, c.after.delayReverb);
    }
}

TEST_F (MainDelay, MeterShowsTheEngineDelayLevel)
{
    test::MainUnderTest main;
    main.stopTimer();
    main.engine.delayLevel = 0.37f;
    ASSERT_TRUE (main.delayPanel->levelSource);
    EXPECT_FLOAT_EQ (main.delayPanel->levelSource(), 0.37f);
    main.engine.delayLevel = std::nanf ("");
    EXPECT_EQ (main.delayPanel->currentLevel(), 0.0f);
}
