// The equaliser panel in a real window on the test display: presses delivered
// through the window's peer, and what the display shows in two themes.

#include "ui/effects/EqPanelRig.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
// The three faces a performer sees, stacked: expanded parametric with a few
// bands moved, expanded graphic with a factory row, folded with its summary.
class EqFaces final : public juce::Component
{
public:
    EqFaces()
    {
        for (auto& p : panels)
            addAndMakeVisible (*p);
        panels[0]->expanded = true;
        // Bands 0, 3 and 5 are moved and the others stay as built. The synchronous notification
        // runs the knobs' listeners inside setValue, so nothing is left waiting for a message loop
        // when the picture is taken.
        for (auto [band, gain, hz] : { std::tuple (0, 4.0, 45.0), std::tuple (3, -6.0, 180.0), std::tuple (5, 7.5, 3300.0) })
        {
            panels[0]->strips[(size_t) band].gainKnob.setValue (gain, juce::sendNotificationSync);
            panels[0]->strips[(size_t) band].freqKnob.setValue (hz, juce::sendNotificationSync);
        }
        panels[0]->trimKnobs[1]->getSlider().setValue (-4.5, juce::sendNotificationSync);
        panels[1]->expanded = true;
        panels[1]->applyFactoryPreset (true, 3);
        panels[2]->applyFactoryPreset (false, 4);
        // Comes last because a change of size calls resized(), which places panels that by now
        // have their final fold state. The height of 480 is the sum of the three strips laid out
        // there: 220, 220 and 40.
        setSize (1424, 220 + 220 + 40);
    }

    void resized() override
    {
        panels[0]->setBounds (0, 0, 1424, 220);
        panels[1]->setBounds (0, 220, 1424, 220);
        panels[2]->setBounds (0, 440, 1424, 40);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::bg))); }

private:
    // The order of these members matters: each array is initialised from the ones above it, and
    // destruction runs upwards, so the panels go before the controls and engines they were built
    // on.
    std::array<ParametricEqualiser, 3> engines;
    std::array<BandCrossover, 3> crossovers;
    std::array<CrossoverControls, 3> crossoverControls { CrossoverControls { crossovers[0] }, CrossoverControls { crossovers[1] },
                                                         CrossoverControls { crossovers[2] } };
    std::array<EqControls, 3> controls { EqControls { engines[0], crossoverControls[0] },
                                         EqControls { engines[1], crossoverControls[1] },
                                         EqControls { engines[2], crossoverControls[2] } };
    std::array<std::unique_ptr<EQPanel>, 3> panels { std::make_unique<EQPanel> (controls[0]),
                                                     std::make_unique<EQPanel> (controls[1]),
                                                     std::make_unique<EQPanel> (controls[2]) };
};
}   // namespace

TEST_F (EqPanelTest, FoldBoxAnswersOnlyInsideItsBox)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    int toggles = 0;
    panel->onExpandToggled = [&] { ++toggles; };
    // The host is a local that only borrows the panel, which still belongs to the fixture and is
    // destroyed in TearDown.
    test::DesktopHost host (1424, 220);
    host.addAndMakeVisible (*panel);
    panel->setBounds (0, 0, 1424, 220);

    struct Case
    {
        bool expanded;
        int height, x, y;   // x from the right edge
        bool toggles;
    };
    // Pairs of neighbouring pixels pin each edge. Expanded, the box answers from 7 to 30 pixels
    // off the right edge and from y 6 to 31, which is 26 rows. Folded, those 26 rows are centred
    // in the height: (40 - 26) / 2 gives a first row of 7, and (220 - 26) / 2 gives 97.
    const Case cases[] = {
        { true, 220, 31, 10, false },
        { true, 220, 30, 10, true },
        { true, 220, 7, 10, true },
        { true, 220, 6, 10, false },
        { true, 220, 20, 5, false },
        { true, 220, 20, 6, true },
        { true, 220, 20, 31, true },
        { true, 220, 20, 32, false },
        { false, 40, 30, 20, true },
        { false, 40, 6, 20, false },
        { false, 40, 20, 6, false },
        { false, 40, 20, 7, true },
        { false, 40, 20, 32, true },
        { false, 40, 20, 33, false },
        { false, 220, 20, 97, true },
        { false, 220, 20, 96, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.expanded ? "expanded" : "folded") + " h " + juce::String (c.height) + " at W - "
                      + juce::String (c.x) + ", " + juce::String (c.y));
        panel->expanded = c.expanded;
        panel->setSize (1424, c.height);
        // Read after the state and size are set, so the difference below counts the click alone.
        const auto before = toggles;
        test::peerClick (*panel, { (float) (panel->getWidth() - c.x), (float) c.y });
        EXPECT_EQ (toggles - before, c.toggles ? 1 : 0);
        // On two bools, != flips the first when the second is true: an expanded panel hit inside
        // the box must end folded, and a miss must leave it as it was.
        EXPECT_EQ (panel->expanded, c.expanded != c.toggles);
    }
}

TEST_F (EqPanelTest, LeverFlipsTheModeWithAnyButton)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    panel->expanded = true;
    test::DesktopHost host (1424, 220);
    host.addAndMakeVisible (*panel);
    panel->setBounds (0, 0, 1424, 220);
    const auto centre = panel->modeSwitch.getLocalBounds().getCentre().toFloat();
    bool graphic = false;
    // Left appears twice so that it is tried in both directions over the run. The four clicks give
    // graphic, parametric, graphic, parametric, so the preset click below meets the parametric
    // face.
    for (const auto button : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier,
                               juce::ModifierKeys::middleButtonModifier, juce::ModifierKeys::leftButtonModifier })
    {
        test::peerClick (panel->modeSwitch, centre, juce::ModifierKeys (button));
        graphic = ! graphic;
        EXPECT_EQ (panel->graphicMode, graphic);
        EXPECT_EQ (eq->graphicMode, graphic);
        EXPECT_EQ (panel->modeSwitch.isGraphic, graphic);
        EXPECT_EQ (panel->graphicButton.getToggleState(), graphic);
        // The width tells which face is laid out: the graphic sliders have no width while the
        // parametric face shows.
        EXPECT_EQ (panel->graphicSliders[0].getWidth() > 0, graphic);
    }

    // The preset screen opens its menu (on the press: its buttons act on mouse-down).
    test::peerClick (panel->presetButton, panel->presetButton.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (dialogs->menuOpen());
}

TEST_F (EqPanelTest, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // The theme is set before the faces are built, so colours picked up during construction
        // belong to it as well. Its number also selects the picture, as in eq-panel-theme5.png.
        applyTheme (theme);
        const test::DisplayTurn turn;
        EqFaces faces;
        EXPECT_TRUE (test::showsAsReference (faces, "ui/effects/references/eq-panel-theme" + juce::String (theme) + ".png"));
    }
}
