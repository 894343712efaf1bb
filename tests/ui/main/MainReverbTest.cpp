// The spring reverb panel in the main column: its place beside the delay slot,
// its fold box reaching the section rule through a real window, the rule's
// cases on the real component, and its meter reading the engine.

#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "ui/effects/ReverbPanel.h"
#include "ui/main/SectionRuleCases.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using MainReverb = test::MainFaceTest;

void pressReverbFoldBox (MainComponent& main)
{
    auto& panel = *main.reverbPanel;
    // The box sits in the header row when open, centred on the strip when folded.
    const auto y = panel.expanded ? 20.0f : (float) panel.getHeight() / 2.0f;
    test::peerClick (panel, { (float) panel.getWidth() - 20.0f, y });
}

using test::sectionsOf;

// The right half of the column: x 8 + half of the column's width.
void expectInTheRightHalf (const MainComponent& main, int height)
{
    const auto column = main.getWidth() - 16, half = column / 2;
    const auto bounds = main.reverbPanel->getBounds();
    EXPECT_EQ (bounds.getX(), 8 + half);
    EXPECT_EQ (bounds.getWidth(), column - half);
    EXPECT_EQ (bounds.getHeight(), height);
}
}   // namespace

TEST_F (MainReverb, BuiltOnTheEngineReverbWithItsMeterOnThePublishedLevel)
{
    test::MainUnderTest main;
    main.stopTimer();
    ASSERT_NE (main.reverbPanel, nullptr);
    EXPECT_TRUE (main.reverbPanel->isVisible());
    EXPECT_EQ (&main.reverbPanel->reverb, &main.engine.reverb);
    EXPECT_FLOAT_EQ (main.engine.reverb.roomSize, 0.75f);   // the panel's start row is what plays
    expectInTheRightHalf (main, 40);
    ASSERT_TRUE (main.reverbPanel->levelSource != nullptr);
    for (const auto level : { 0.0f, 0.3f, 1.0f })
    {
        main.engine.reverbLevel = level;
        EXPECT_EQ (main.reverbPanel->levelSource(), level);
    }
}

TEST_F (MainReverb, FoldBoxOpensTheDelayAndReverbRowAndFoldsItAgain)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::StartUpClock clock;
    test::MainUnderTest main { StationTable(), clock.source() };
    ASSERT_TRUE (showOnDisplay (main));
    clock.ms = 1.0e6;
    ASSERT_TRUE (test::runMessageLoopUntil (
        [&] {
            bool self = false, children = false;
            main.getInterceptsMouseClicks (self, children);
            return self && children;
        },
        5000));

    // Opened beside an open siren section in 800 pixels it does not fit, so it
    // is left the only open section.
    main.column.sections.siren = true;
    pressReverbFoldBox (main);
    EXPECT_TRUE (main.column.sections.delayReverb);
    EXPECT_TRUE (main.reverbPanel->expanded);
    EXPECT_FALSE (main.column.sections.siren);
    expectInTheRightHalf (main, 170);
    EXPECT_GT (main.reverbPanel->decayKnob->getWidth(), 0);

    pressReverbFoldBox (main);
    EXPECT_FALSE (main.column.sections.delayReverb);
    EXPECT_FALSE (main.reverbPanel->expanded);
    expectInTheRightHalf (main, 40);
    EXPECT_EQ (main.reverbPanel->decayKnob->getWidth(), 0);
    main.removeFromDesktop();
}

TEST_F (MainReverb, SectionRuleOnTheMainComponent)
{
    test::MainUnderTest main;
    main.stopTimer();
    for (const auto& c : test::sectionRuleCases())
    {
        SCOPED_TRACE (c.what);
        main.setSize (MainComponent::initialWidth, c.height);
        main.column.sections.siren = c.before.siren;
        main.column.sections.equaliser = main.eqPanel->expanded = c.before.equaliser;
        main.column.sections.crossover = c.before.crossover;
        main.column.sections.delayReverb = main.reverbPanel->expanded = c.before.delayReverb;
        if (c.section == ColumnSection::delayReverb)
            main.reverbPanel->expanded = c.expanded;   // the fold box flips the panel's own flag first
        main.applySectionRule (c.section, c.expanded);

        EXPECT_TRUE (sectionsOf (main) == c.after);
        EXPECT_EQ (main.reverbPanel->expanded, c.after.delayReverb);
        if (c.height >= MainComponent::initialHeight)
        {
            EXPECT_EQ (main.reverbPanel->getHeight(), c.after.delayReverb ? 170 : 40);
            EXPECT_EQ (main.reverbPanel->decayKnob->getWidth() > 0, c.after.delayReverb);
        }
    }
}
