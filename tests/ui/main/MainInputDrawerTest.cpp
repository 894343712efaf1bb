#include "ui/main/MainFaceRig.h"

#include "ui/windows/PeerMouse.h"
#include "support/Services.h"

// MIC and LINE open the input drawer on the one input panel, in its view.
namespace
{
using MainInputDrawer = test::ReadyMainFaceTest;

void click (juce::Button& button) { test::clickAsPerformer (button); }
}   // namespace

TEST_F (MainInputDrawer, MicAndLineShowTheirViewOfTheOnePanel)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    m.engine.micGain = 2.5f;

    click (m.header.micButton);
    ASSERT_NE (m.drawers.extInputPanel, nullptr);
    auto* panel = m.drawers.extInputPanel.get();
    EXPECT_EQ (panel->viewMode, 1);
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, ExtInputPanel::micViewHeight);
    EXPECT_TRUE (m.drawers.inputDrawer->isParentOf (panel));
    EXPECT_TRUE (panel->micOnButton.isVisible());
    EXPECT_FALSE (panel->line1OnButton.isVisible());
    EXPECT_FLOAT_EQ (m.engine.micGain.load(), 2.5f);   // opening the drawer keeps the live mic's gain
    // Buttons in the drawer act on the press.
    EXPECT_TRUE (panel->gateButton.getTriggeredOnMouseDown());

    ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.drawers.inputDrawer->slidePosition >= 1.0f; }));
    m.drawers.inputDrawer->openedAt = juce::Time::getMillisecondCounter() - 300;
    m.drawers.lastDrawerDismissTime = 0;
    click (m.header.lineButton);
    EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    EXPECT_EQ (m.drawers.extInputPanel.get(), panel);
    EXPECT_EQ (panel->viewMode, 2);
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, ExtInputPanel::lineViewHeight);
    EXPECT_FALSE (panel->micOnButton.isVisible());
    EXPECT_TRUE (panel->line2OnButton.isVisible());

    // A press on GATE inside the drawer reaches the engine and keeps the drawer open.
    ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.drawers.inputDrawer->slidePosition >= 1.0f; }));
    click (m.header.micButton);
    ASSERT_EQ (panel->viewMode, 1);
    test::runMessageLoopFor (100);
    if (panel->gateButton.isShowing())
    {
        test::peerClick (panel->gateButton, panel->gateButton.getLocalBounds().getCentre().toFloat());
        EXPECT_TRUE (m.engine.gateEnabled.load());
        EXPECT_TRUE (m.drawers.inputDrawer->targetOpen);
    }
}
