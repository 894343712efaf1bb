// The siren panel in the full-control window: built with its slots filled, its
// sends reaching the engine, its expand box opening and closing its section.

#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/ScreenCapture.h"
#include "support/MainUnderTest.h"
#include "support/Services.h"
#include "ui/effects/SirenPanel.h"
#include "ui/effects/SirenPanelLayout.h"

namespace
{
using MainSiren = test::MainFaceTest;

// Clicks count from the first turn of the message loop: the core's clock
// jumps past the 2.5 s in which clicks are ignored as soon as the component
// stands.
std::unique_ptr<MainComponent> makeMain()
{
    auto startUpMs = std::make_shared<double> (0.0);
    auto main = std::make_unique<test::MainUnderTest> (StationTable(), [startUpMs] { return *startUpMs; });
    *startUpMs = 1.0e7;
    return main;
}
}   // namespace

TEST_F (MainSiren, PanelIsAChildWithFourSlotsAndTheEnginesSends)
{
    const auto main = makeMain();
    ASSERT_NE (main->sirenPanel, nullptr);
    EXPECT_EQ (main->sirenPanel->getParentComponent(), main.get());
    EXPECT_TRUE (main->sirenPanel->isVisible());
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE (main->sirenPanel->controls.isSlotStored (slot)) << slot;
    EXPECT_EQ (main->sirenPanel->delaySendKnob->valueLabel.getText(), "50%");
    EXPECT_EQ (main->sirenPanel->reverbSendKnob->valueLabel.getText(), "0%");

    main->sirenPanel->delaySendKnob->getSlider().setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (main->engine.sirenDelaySend.load(), 0.25f);
    main->sirenPanel->reverbSendKnob->getSlider().setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (main->engine.sirenReverbSend.load(), 0.4f);
}

TEST_F (MainSiren, ExpandBoxOpensAndClosesTheSection)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const auto main = makeMain();
    ASSERT_TRUE (showOnDisplay (*main));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        bool self = false, children = false;
        main->getInterceptsMouseClicks (self, children);
        return self;
    },
                                            3000));
    auto& siren = *main->sirenPanel;
    ASSERT_EQ (siren.getHeight(), 40);

    for (const auto opens : { true, false })
    {
        const auto box = SirenPanelLayout::toggleBox (siren.getWidth(), siren.getHeight(), siren.expanded);
        test::peerClick (siren, box.getCentre().toFloat());
        EXPECT_EQ (siren.expanded, opens);
        EXPECT_EQ (main->column.sections.siren, opens);
        EXPECT_EQ (siren.getHeight(), opens ? 240 : 40);
    }
    main->removeFromDesktop();
}

// Opening the siren where the column cannot hold it beside an open section
// leaves the siren the only open one.
TEST_F (MainSiren, OpeningWhatDoesNotFitClosesTheOthers)
{
    const auto main = makeMain();
    main->setSize (1440, 800);
    main->column.sections.equaliser = true;
    main->column.sections.crossover = true;
    main->sirenPanel->expanded = true;
    main->sirenPanel->onExpandToggled();
    EXPECT_TRUE (main->column.sections.siren);
    EXPECT_FALSE (main->column.sections.equaliser);
    EXPECT_FALSE (main->column.sections.crossover);
    EXPECT_EQ (main->sirenPanel->getHeight(), 240);
}
