// The reverb panel's layout at the main column's sizes, and the panel in a real
// window on the test display: presses delivered through the window's peer, and
// what the display shows in two themes.

#include "ui/effects/ReverbPanelRig.h"

#include "ui/windows/DesktopHost.h"
#include "ui/windows/PeerMouse.h"
#include "engine/SpringReverbFixture.h"
#include "ui/look/SharedPainters.h"

#include "support/ScreenCapture.h"
#include "support/Services.h"

namespace
{
// The two faces a performer sees, stacked: the full panel on a tank spring with
// the output filter at 2.2k LP and the reverb ringing, and the one-line strip.
class ReverbFaces final : public juce::Component
{
public:
    ReverbFaces()
    {
        for (auto& p : panels)
        {
            p->levelSource = [] { return 0.2f; };
            addAndMakeVisible (*p);
        }
        // Set before setSize() below, whose resized() places the panels: the face laid out follows
        // this flag.
        panels[0]->expanded = true;
        // Factory rows have menu ids from 10 up, so this picks row 9. It comes before the filter
        // knobs are set, so their values are the last written.
        panels[0]->handlePresetMenuResult (10 + 9);
        panels[0]->filterKnob->getSlider().setValue (-0.5, juce::sendNotificationSync);
        panels[0]->qKnob->getSlider().setValue (2.0, juce::sendNotificationSync);
        engines[0]->send1 = true;
        engines[1]->send1 = false;
        for (auto& p : panels)
            p->timerCallback();
        // Goes last because it runs resized() at once: 170 for the open panel plus 40 for the
        // strip.
        setSize (712, 170 + 40);
    }

    void resized() override
    {
        panels[0]->setBounds (0, 0, 712, 170);
        panels[1]->setBounds (0, 170, 712, 40);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::bg))); }

private:
    // Declared before the panels, which are built on them: members are made in this order and
    // destroyed in reverse, so the engines outlive the panels.
    std::array<std::unique_ptr<SpringReverb>, 2> engines { test::makeReverb(), test::makeReverb() };
    std::array<std::unique_ptr<ReverbPanel>, 2> panels { std::make_unique<ReverbPanel> (*engines[0]),
                                                         std::make_unique<ReverbPanel> (*engines[1]) };
};
}   // namespace

TEST_F (ReverbPanelTest, LayoutPlacesEveryControlOfBothFaces)
{
    panel->expanded = true;
    panel->setSize (712, 170);
    // STEP's width follows its text, so its x is worked out: centred in the 98 wide column from
    // 496, a width of 50 would start at 496 + 24 = 520.
    const auto stepWidth = buttonWidthForText ("STEP", 20) + 16;
    struct Case
    {
        const char* what;
        juce::Component* control;
        juce::Rectangle<int> bounds;
    };
    // Bounds are x, y, width and height inside the panel. The five sound knobs stand 98 apart (22,
    // 120, 218, 316, 414), and they share a bottom edge at 162 with the value labels and the
    // meter: 64 + 98, 147 + 15 and 78 + 84.
    const Case expanded[] = {
        { "ON", &panel->onButton, { 6, 7, 80, 24 } },
        { "preset screen", &panel->presetButton, { 96, 7, 120, 24 } },
        { "previous", &panel->prevPresetButton, { 222, 7, 18, 24 } },
        { "next", &panel->nextPresetButton, { 240, 7, 18, 24 } },
        { "LOW", &panel->bandLowButton, { 261, 36, 38, 18 } },
        { "MID", &panel->bandMidButton, { 301, 36, 38, 18 } },
        { "HIGH", &panel->bandHighButton, { 341, 36, 38, 18 } },
        { "DECAY", panel->decayKnob.get(), { 22, 64, 66, 98 } },
        { "DAMP", panel->dampKnob.get(), { 120, 64, 66, 98 } },
        { "WET", panel->wetKnob.get(), { 218, 64, 66, 98 } },
        { "WIDTH", panel->widthKnob.get(), { 316, 64, 66, 98 } },
        { "CHIRP", panel->chirpKnob.get(), { 414, 64, 66, 98 } },
        { "OUTPUT FILTER", &panel->outputFilterLabel, { 481, 35, 168, 20 } },
        { "STEP", &panel->stepButton, { 496 + (98 - stepWidth) / 2, 61, stepWidth, 20 } },
        { "filter knob", panel->filterKnob.get(), { 515, 86, 59, 59 } },
        { "cutoff", &panel->cutoffLabel, { 496, 147, 98, 15 } },
        { "Q knob", panel->qKnob.get(), { 582, 115, 28, 28 } },
        { "Q caption", &panel->qLabel, { 576, 95, 40, 20 } },
        { "Q value", &panel->qValueLabel, { 576, 147, 40, 15 } },
        { "meter", &panel->levelMeter, { 640, 78, 52, 84 } },
    };
    for (const auto& c : expanded)
        EXPECT_EQ (c.control->getBounds(), c.bounds) << c.what;
    // Plain rectangles, not components, so the table can't hold them. The caption ends where the
    // meter starts: 64 + 14 = 78.
    EXPECT_EQ (panel->meterCaptionArea, juce::Rectangle<int> (640, 64, 52, 14));
    EXPECT_EQ (panel->separatorArea, juce::Rectangle<int> (493, 64, 1, 98));
    // The filter knob fills its area: the rotary is the whole knob.
    EXPECT_EQ (panel->filterKnob->getSlider().getBounds(), panel->filterKnob->getLocalBounds());

    // Open first and folded last, because the checks after the loop read the folded layout.
    for (const auto height : { 170, 40 })
    {
        panel->expanded = height == 170;
        panel->setSize (712, height);
        // setSize() lays out only on a change of size, and the first pass keeps 712 by 170, so the
        // layout is run by hand.
        panel->resized();
        for (auto* hidden : std::initializer_list<juce::Component*> { &panel->send1Button, &panel->send2Button,
                                                                      &panel->saveButton, &panel->loadButton,
                                                                      &panel->initButton, &panel->morphButton,
                                                                      &panel->lpButton, &panel->hpButton })
            EXPECT_TRUE (hidden->getBounds().isEmpty()) << hidden->getName() << " at height " << height;
    }

    // Folded: ON alone; every other control zero-sized but alive.
    EXPECT_EQ (panel->onButton.getBounds(), juce::Rectangle<int> (6, 7, 80, 24));
    for (const auto& c : expanded)
    {
        if (c.control != &panel->onButton)
        {
            EXPECT_TRUE (c.control->getBounds().isEmpty()) << c.what;
        }
    }
    EXPECT_TRUE (panel->separatorArea.isEmpty());

    // Too small to lay out: the bounds stay as they were.
    panel->setSize (19, 19);
    EXPECT_EQ (panel->onButton.getBounds(), juce::Rectangle<int> (6, 7, 80, 24));
}

TEST_F (ReverbPanelTest, FoldBoxAnswersOnlyInsideItsBox)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    int toggles = 0;
    panel->onExpandToggled = [&] { ++toggles; };
    test::DesktopHost host (712, 170);
    host.addAndMakeVisible (*panel);

    struct Case
    {
        bool expanded;
        int height, x, y;   // x from the right edge
        bool toggles;
    };
    // Pairs of clicks either side of each edge. Open, W - 30 to W - 7 and y 6 to 31 hit, so at
    // width 712 x 682 hits and 681 misses; folded, the same columns hit but y runs from 7 to 32.
    const Case cases[] = {
        { true, 170, 31, 10, false },
        { true, 170, 30, 10, true },
        { true, 170, 7, 10, true },
        { true, 170, 6, 10, false },
        { true, 170, 20, 5, false },
        { true, 170, 20, 6, true },
        { true, 170, 20, 31, true },
        { true, 170, 20, 32, false },
        { false, 40, 31, 20, false },
        { false, 40, 30, 20, true },
        { false, 40, 7, 20, true },
        { false, 40, 6, 20, false },
        { false, 40, 20, 6, false },
        { false, 40, 20, 7, true },
        { false, 40, 20, 32, true },
        { false, 40, 20, 33, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.expanded ? "expanded" : "folded") + " at W - " + juce::String (c.x) + ", "
                      + juce::String (c.y));
        panel->expanded = c.expanded;
        panel->setBounds (0, 0, 712, c.height);
        // Neighbouring cases often share one size, where setBounds() lays nothing out, so a change
        // of `expanded` alone needs this call.
        panel->resized();
        const auto before = toggles;
        test::peerClick (*panel, { (float) (panel->getWidth() - c.x), (float) c.y });
        EXPECT_EQ (toggles - before, c.toggles ? 1 : 0);
        // A click in the box flips the face: open and toggled gives false, folded and toggled
        // gives true, and a miss leaves it as set.
        EXPECT_EQ (panel->expanded, c.expanded != c.toggles);
        // The preset screen has width only on the open face, so this shows that the click also
        // laid the panel out again.
        EXPECT_EQ (panel->presetButton.getWidth() > 0, panel->expanded);
    }

    // The preset screen opens its menu on the press; the band buttons act on it too.
    panel->expanded = true;
    // The last case left the strip 40 high, so this change of height runs the layout without a
    // call to resized().
    panel->setBounds (0, 0, 712, 170);
    test::peerPress (panel->presetButton, panel->presetButton.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (dialogs->menuOpen());
    test::peerRelease (panel->presetButton, panel->presetButton.getLocalBounds().getCentre().toFloat());
    test::peerPress (panel->bandLowButton, panel->bandLowButton.getLocalBounds().getCentre().toFloat());
    // Read before the release, and the band starts off, so the press alone must have switched it
    // on.
    EXPECT_TRUE (reverb->bandLow);
    test::peerRelease (panel->bandLowButton, panel->bandLowButton.getLocalBounds().getCentre().toFloat());
}

TEST_F (ReverbPanelTest, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // Comes before the faces are built, so they are made under the theme they are compared in.
        applyTheme (theme);
        const test::DisplayTurn turn;
        ReverbFaces faces;
        EXPECT_TRUE (test::showsAsReference (faces, "ui/effects/references/reverb-panel-theme" + juce::String (theme) + ".png"));
    }
}
