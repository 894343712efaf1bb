// The master equaliser in the main column: its place, its fold box reaching the
// section rule through a real window, the rule's cases on the real component,
// and the trims written into the crossover.

#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "ui/main/SectionRuleCases.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"

namespace
{
using MainEqualiser = test::MainFaceTest;

// A press on the equaliser's fold box, through the window's peer.
void pressEqFoldBox (MainComponent& main)
{
    auto& panel = *main.eqPanel;
    test::peerClick (panel, { (float) panel.getWidth() - 20.0f, 20.0f });
}

using test::sectionsOf;
}   // namespace

TEST_F (MainEqualiser, FoldBoxOpensTheEqualiserAtTheFootOfTheColumnAndFoldsItAgain)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::StartUpClock clock;
    test::MainUnderTest main { StationTable(), clock.source() };
    ASSERT_TRUE (showOnDisplay (main));
    clock.ms = 1.0e6;
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return test::acceptsClicks (main); }, 5000));
    EXPECT_EQ (main.eqPanel->getBounds(), juce::Rectangle<int> (8, 620, 1424, 40));
    EXPECT_TRUE (main.eqPanel->isVisible());

    // Opened beside an open siren section in 800 pixels: it does not fit, so it
    // is left the only open section.
    main.column.sections.siren = true;
    pressEqFoldBox (main);
    EXPECT_TRUE (main.column.sections.equaliser);
    EXPECT_TRUE (main.eqPanel->expanded);
    EXPECT_FALSE (main.column.sections.siren);
    EXPECT_EQ (main.eqPanel->getBounds(), juce::Rectangle<int> (8, 440, 1424, 220));
    EXPECT_GT (main.eqPanel->strips[0].gainKnob.getWidth(), 0);

    // Inside the window its arrows act on the press, as every button there does.
    auto& next = main.eqPanel->nextPresetButton;
    const auto centre = next.getLocalBounds().getCentre().toFloat();
    test::peerMove (next, centre);
    test::peerPress (next, centre);
    EXPECT_EQ (main.eqPanel->controls.factoryRow(), 1);   // from no row, the arrow counts from row 0
    test::peerRelease (next, centre);
    EXPECT_EQ (main.eqPanel->controls.factoryRow(), 1);

    pressEqFoldBox (main);
    EXPECT_FALSE (main.column.sections.equaliser);
    EXPECT_FALSE (main.eqPanel->expanded);
    EXPECT_EQ (main.eqPanel->getBounds(), juce::Rectangle<int> (8, 620, 1424, 40));
    EXPECT_EQ (main.eqPanel->strips[0].gainKnob.getWidth(), 0);
    main.removeFromDesktop();
}

TEST_F (MainEqualiser, SectionRuleOnTheMainComponent)
{
    test::MainUnderTest main;
    main.stopTimer();
    for (const auto& c : test::sectionRuleCases())
    {
        SCOPED_TRACE (c.what);
        main.setSize (MainComponent::initialWidth, c.height);
        main.column.sections.siren = c.before.siren;
        main.column.sections.delayReverb = c.before.delayReverb;
        main.column.sections.crossover = c.before.crossover;
        main.column.sections.equaliser = main.eqPanel->expanded = c.before.equaliser;
        if (c.section == ColumnSection::equaliser)
            main.eqPanel->expanded = c.expanded;   // the fold box flips the panel's own flag first
        main.applySectionRule (c.section, c.expanded);

        EXPECT_TRUE (sectionsOf (main) == c.after);
        // The panel shows what its flag says, at the height the column gives it.
        EXPECT_EQ (main.eqPanel->expanded, c.after.equaliser);
        if (c.height >= MainComponent::initialHeight)
        {
            EXPECT_EQ (main.eqPanel->getHeight(), c.after.equaliser ? 220 : 40);
            EXPECT_EQ (main.eqPanel->strips[0].gainKnob.getWidth() > 0, c.after.equaliser);
        }
    }
}

TEST_F (MainEqualiser, TrimsWriteTheCrossoverBandGainsOnly)
{
    test::MainUnderTest main;
    main.stopTimer();
    auto& gains = main.engine.crossover.bandGainDb;
    const float moved[] = { -7.5f, 3.0f, -12.0f, 12.0f };
    for (int band = 0; band < 4; ++band)
    {
        SCOPED_TRACE (band);
        main.eqPanel->trimKnobs[(size_t) band]->getSlider().setValue (moved[band], juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (gains[(size_t) band].load(), moved[band]);
    }
    // A band the crossover does not have writes nothing anywhere.
    main.core.equaliser.setTrim (5, 9.0f);
    main.core.equaliser.setTrim (-1, 9.0f);
    for (int band = 0; band < 4; ++band)
        EXPECT_FLOAT_EQ (gains[(size_t) band].load(), moved[band]);
}

TEST_F (MainEqualiser, OpenColumnFootMatchesTheReferencesInTheDarkAndTheCreamTheme)
{
    TWH_REQUIRE_DISPLAY();
    // From just above the open equaliser to the bottom of the window.
    expectRowsMatchInBothThemes ({ 432, MainComponent::initialHeight }, "ui/main/references/column-equaliser-theme",
                                 [] (MainComponent& main) {
                                     main.eqPanel->applyFactoryPreset (false, 4);
                                     main.eqPanel->expanded = true;
                                     main.applySectionRule (ColumnSection::equaliser, true);
                                 });
}
