// The crossover and limiter panels in real windows on the test display: presses
// through the window's peer, and screenshots against stored references in the
// dark theme (0) and the cream theme (5).
#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/effects/CrossoverRig.h"
#include "ui/effects/CrossoverSettingsDialog.h"
#include "ui/effects/MasterLimiterPanel.h"
#include "ui/effects/PanelGestures.h"
#include "ui/effects/PanelShots.h"

#include <gtest/gtest.h>

namespace
{
// A moment of music on the crossover: SUB killed, MID soloed, gains set and
// every band's meter standing at its level (steady levels hold the meters still).
void setScene (BandCrossover& crossover, CrossoverPanel& panel)
{
    const float gains[] = { -6.0f, -3.46f, 0.0f, -12.0f };
    const float levels[] = { 0.0f, 0.7f, 0.35f, 0.1f };
    for (size_t i = 0; i < 4; ++i)
    {
        crossover.bandGainDb[i] = gains[i];
        crossover.bandLevel[i] = levels[i];
    }
    crossover.bandKill[0] = true;
    crossover.bandSolo[2] = true;
    // Both calls are made by hand because the fields above were written directly into the
    // crossover, and the shot must not depend on when the panel's own timer next fires.
    panel.refreshFromEngine();
    panel.timerCallback();
}

class EffectPanelsWindow : public CrossoverPanelTest
{
protected:
    void useTheme (int theme)
    {
        // googletest has already run SetUp once for the test body, so the rig is taken down before
        // it is set up again; the framework's own final TearDown then still has a matching SetUp.
        TearDown();
        SetUp();
        applyTheme (theme);
        // SetUp's panel was built before the theme was applied, so it is replaced here. The new
        // panel is constructed before the assignment destroys the old one, so for a moment both
        // exist on the same controls.
        panel = std::make_unique<CrossoverPanel> (*controls);   // colours are taken when built
    }
};
}   // namespace

TEST_F (EffectPanelsWindow, ExpandBoxSwitchesFacesAndTellsTheOwner)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    int toggles = 0;
    // Starts true, so the false expected below can only have come from the callback, and only if
    // the panel had already changed its state when it called.
    bool expandedWhenTold = true;
    panel->onExpandToggled = [&] {
        ++toggles;
        expandedWhenTold = panel->expanded;
    };
    panel->expanded = true;
    panel->setSize (700, 140);
    test::DesktopHost host (700, 140);
    host.addAndMakeVisible (*panel);

    // Same x as the next press but lower down: while expanded, the box takes presses near the top
    // edge and not at y 40.
    test::peerClick (*panel, { 680, 40 });
    EXPECT_TRUE (panel->expanded);
    EXPECT_EQ (toggles, 0);

    test::peerClick (*panel, { 680, 10 });
    EXPECT_FALSE (panel->expanded);
    EXPECT_EQ (toggles, 1);
    EXPECT_FALSE (expandedWhenTold);
    // The collapse alone has moved the layout over to the collapsed buttons, although the owner's
    // callback here does not resize anything.
    EXPECT_TRUE (panel->bands[0].killButton.getBounds().isEmpty());
    EXPECT_FALSE (panel->collapsedKillButtons[0].getBounds().isEmpty());

    // Collapsed, the box sits in the middle of the height.
    test::peerClick (*panel, { 680, 60 });
    // The panel is still 140 high, because nothing resized it after the collapse, so y 60 falls in
    // the box around the middle at 70.
    EXPECT_TRUE (panel->expanded);
    EXPECT_EQ (toggles, 2);
}

TEST_F (EffectPanelsWindow, PressesOnTheButtonsReachTheEngine)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    panel->setSize (700, 40);
    test::DesktopHost host (700, 140);
    host.addAndMakeVisible (*panel);
    auto& chip = panel->collapsedKillButtons[3];
    test::peerClick (chip, chip.getLocalBounds().getCentre().toFloat());
    // One digit per band, band 0 first, so the chip at index 3 sets the last digit.
    EXPECT_EQ (engineKills(), "0001");

    panel->expanded = true;
    panel->setSize (700, 140);
    auto& solo = panel->bands[1].soloButton;
    test::peerClick (solo, solo.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (engineSolos(), "0100");
    auto& kill = panel->bands[3].killButton;
    // The chip's press must already show on the expanded face's button. If it did not, the next
    // press would switch the kill on instead of releasing it, so the test stops here.
    ASSERT_TRUE (kill.getToggleState());
    test::peerClick (kill, kill.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (engineKills(), "0000");
}

TEST_F (EffectPanelsWindow, CrossoverLooksAsStored)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        useTheme (theme);
        const auto suffix = "-theme" + juce::String (theme) + ".png";
        panel->expanded = true;
        panel->setSize (700, 140);
        setScene (*crossover, *panel);
        EXPECT_TRUE (test::looksAsStored (*panel, "crossover-expanded" + suffix));

        // The scene set for the expanded shot is kept, so both faces are drawn from the same
        // gains, kills and levels.
        panel->expanded = false;
        panel->setSize (700, 40);
        EXPECT_TRUE (test::looksAsStored (*panel, "crossover-collapsed" + suffix));

        // The dialog as the performer sees it: in a call-out pointing at SETTINGS.
        CrossoverSettingsContent dialog (*panel);
        // With no parent given, the call-out goes on the desktop and the rectangle is in screen
        // coordinates. The content is declared before the box, so the box is destroyed first and
        // never outlives what it holds.
        juce::CallOutBox box (dialog, { 1700, 40, 64, 18 }, nullptr);
        EXPECT_TRUE (test::looksAsStored (box, "crossover-dialog" + suffix, box.getPosition()));
    }
}

TEST_F (EffectPanelsWindow, LimiterLooksAsStored)
{
    TWH_REQUIRE_DISPLAY();
    test::DisplayTurn turn;
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // The theme comes before the panel is constructed. Everything below is local to the round,
        // so each theme gets a fresh engine and panel without rebuilding the fixture.
        applyTheme (theme);
        AudioEngine engine;
        engine.limiter.prepare (48000.0);
        MasterControls master (engine);
        MasterLimiterPanel limiter (engine, master);
        test::clickAndWait (limiter.mediumButton);
        limiter.masterKnob.setValue (0.5, juce::sendNotificationSync);
        engine.outputLevelL = 0.89f;
        engine.outputLevelR = 0.5f;
        engine.limiter.gainReduction = 0.3f;
        // Called directly so the meters take up the three values just written before the shot is
        // made.
        limiter.timerCallback();
        EXPECT_TRUE (test::looksAsStored (limiter, "limiter-theme" + juce::String (theme) + ".png"));
    }
}
