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
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, panel->neededHeight());
    EXPECT_TRUE (m.drawers.inputDrawer->isParentOf (panel));
    EXPECT_TRUE (panel->micOnButton.isVisible());
    EXPECT_FALSE (panel->line1.onButton.isVisible());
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
    EXPECT_EQ (m.drawers.inputDrawer->contentHeight, panel->neededHeight());
    EXPECT_FALSE (panel->micOnButton.isVisible());
    EXPECT_TRUE (panel->line2.onButton.isVisible());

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

// Each view asks its drawer for the height its rows need (both lines' notices
// included, the tallest the LINE view gets): in the 800-pixel window both fit
// and no scroll bar shows; in a shorter one they scroll, up and down only,
// beside the scroll bar.
TEST_F (MainInputDrawer, AViewScrollsOnlyWhenTallerThanTheWindow)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    ASSERT_TRUE (showAndAcceptClicks());
    auto& m = *main;
    struct Case
    {
        const char* view;
        int windowHeight;
        bool scrolls;
    };
    const Case cases[] = { { "LINE", 800, false }, { "MIC", 800, false }, { "LINE", 600, true }, { "MIC", 600, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.view) + " at " + juce::String (c.windowHeight));
        m.setSize (MainComponent::initialWidth, c.windowHeight);
        m.drawers.lastDrawerDismissTime = 0;
        auto& button = juce::String (c.view) == "LINE" ? m.header.lineButton : m.header.micButton;
        if (! button.getToggleState())
            click (button);
        auto* panel = m.drawers.extInputPanel.get();
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (test::runMessageLoopUntil ([&m] { return m.drawers.inputDrawer->slidePosition >= 1.0f; }));
        ASSERT_EQ (panel->viewMode, juce::String (c.view) == "LINE" ? 2 : 1);
        ASSERT_GT (panel->neededHeight(), 600);
        ASSERT_LE (panel->neededHeight(), 800);

        auto& viewport = m.drawers.inputDrawer->viewport;
        EXPECT_EQ (viewport.getVerticalScrollBar().isVisible(), c.scrolls) << panel->neededHeight();
        EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());
        EXPECT_EQ (panel->getWidth() + (c.scrolls ? viewport.getScrollBarThickness() : 0), viewport.getWidth());
        EXPECT_EQ (panel->getHeight(), std::max (panel->neededHeight(), viewport.getHeight()));
        m.drawers.inputDrawer->openedAt = juce::Time::getMillisecondCounter() - 300;
    }
}
