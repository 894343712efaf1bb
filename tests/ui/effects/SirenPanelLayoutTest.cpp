// Where the siren panel puts its controls in both faces, and that no size
// (0 x 0 up to 4000 x 4000) gives a control a negative size.

#include "ui/effects/SirenPanelRig.h"

#include "ui/effects/SirenPanelLayout.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
using Rect = juce::Rectangle<int>;

// Walks the whole tree below `parent`, depth first, so controls nested inside the echo strip are
// checked too. The size of `parent` itself is not looked at. The checks are EXPECTs, so one bad
// control does not hide the next, and the component ID in the message names it.
void expectNoNegativeSize (const juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        EXPECT_GE (child->getWidth(), 0) << child->getComponentID();
        EXPECT_GE (child->getHeight(), 0) << child->getComponentID();
        expectNoNegativeSize (*child);
    }
}
}   // namespace

// All rows run on the one panel of the fixture, in table order. The collapsed row therefore also
// proves that an expanded layout leaves nothing behind: its empty rectangles must replace the
// areas that the row before had set.
TEST_F (SirenPanelTest, FacesPlaceTheirControls)
{
    struct Case
    {
        int width, height;
        bool expanded;
        Rect trigger, hold;
        std::array<Rect, 4> setSlots;
        Rect oscillator, lfo, echo, effects, scope, miniScope;
    };
    // The rows show what gives way when the width shrinks. From 1424 to 700 the echo and effects
    // boxes keep their 120 and 224 px, while the oscillator goes from 325 to 31 and the LFO from
    // 301 to 30. The gate buttons start where the effects box ends (778 + 224 = 1002, 213 + 224 =
    // 437), and the scope ends 8 px before the right edge in both (1116 + 300 = 1416, 551 + 141 =
    // 692).
    const Case cases[] {
        { 1424, 240, true, { 1002, 38, 100, 56 }, { 1002, 100, 100, 56 }, { { { 286, 7, 48, 20 }, { 340, 7, 48, 20 }, { 394, 7, 48, 20 }, { 448, 7, 48, 20 } } }, { 6, 38, 325, 196 }, { 341, 38, 301, 196 }, { 652, 38, 120, 196 }, { 778, 38, 224, 196 }, { 1116, 40, 300, 192 }, {} },
        { 1424, 40, false, { 1254, 7, 72, 24 }, { 1330, 7, 52, 24 }, {}, {}, {}, {}, {}, {}, { 210, 6, 803, 28 } },
        { 700, 240, true, { 437, 38, 100, 56 }, { 437, 100, 100, 56 }, { { { 286, 7, 48, 20 }, { 340, 7, 48, 20 }, { 394, 7, 48, 20 }, { 448, 7, 48, 20 } } }, { 6, 38, 31, 196 }, { 47, 38, 30, 196 }, { 87, 38, 120, 196 }, { 213, 38, 224, 196 }, { 551, 40, 141, 192 }, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + (c.expanded ? " expanded" : " collapsed"));
        panel->expanded = c.expanded;
        panel->setSize (c.width, c.height);
        // JUCE calls resized() from setSize() only when the size really changes, so a new value of
        // `expanded` at an unchanged size needs this call to take effect.
        panel->resized();
        EXPECT_EQ (panel->triggerButton.getBounds(), c.trigger);
        EXPECT_EQ (panel->holdButton.getBounds(), c.hold);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ (panel->setSlotButtons[i].getBounds(), c.setSlots[i]) << "SET S" << i + 1;
        EXPECT_EQ (panel->oscillatorBox, c.oscillator);
        EXPECT_EQ (panel->lfoBox, c.lfo);
        EXPECT_EQ (panel->echoBox, c.echo);
        EXPECT_EQ (panel->effectsBox, c.effects);
        EXPECT_EQ (panel->scope.area, c.scope);
        EXPECT_EQ (panel->miniScopeArea, c.miniScope);
        // The scope's frame (2 px around it) stays inside the panel.
        EXPECT_TRUE (c.scope.isEmpty() || panel->getLocalBounds().contains (c.scope.expanded (2)));
    }
}

// Checks which box a control belongs to, not its exact place. A control that was never placed
// fails as well: it would sit at 0, 0, and each of these boxes starts further right and further
// down.
TEST_F (SirenPanelTest, ExpandedFaceSetsTheSectionControlsInTheirBoxes)
{
    panel->expanded = true;
    panel->setSize (1424, 240);
    for (auto* c : std::initializer_list<juce::Component*> { panel->shapes.waveButtons[0].get(), panel->shapes.waveButtons[3].get(), panel->shapes.subButton.get(),
                                                             panel->pitchKnob.get(), panel->glideKnob.get(), panel->toneKnob.get(),
                                                             panel->decayKnob.get() })
        EXPECT_TRUE (panel->oscillatorBox.contains (c->getBounds())) << c->getComponentID();
    for (auto* c : std::initializer_list<juce::Component*> { panel->shapes.lfoShapeButtons[0].get(), &panel->shapes.modPitchButton, &panel->shapes.modAmpButton,
                                                             panel->modRateKnob.get(), panel->modDepthKnob.get(),
                                                             panel->wobRateKnob.get(), panel->wobbleKnob.get() })
        EXPECT_TRUE (panel->lfoBox.contains (c->getBounds())) << c->getComponentID();
    for (auto* c : std::initializer_list<juce::Component*> { &panel->delaySendButton, &panel->reverbSendButton, &panel->outputLabel,
                                                             panel->delaySendKnob.get(), panel->reverbSendKnob.get(), panel->outputKnob.get() })
        EXPECT_TRUE (panel->effectsBox.contains (c->getBounds())) << c->getComponentID();
    EXPECT_TRUE (panel->echoBox.contains (panel->echoStrip->getBounds()));

    // SPIN stands exactly where the strip's hidden ON button is.
    const auto on = panel->echoStrip->onButton.getBounds().translated (panel->echoStrip->getX(), panel->echoStrip->getY());
    EXPECT_EQ (panel->spinButton.getBounds(), on);
    EXPECT_FALSE (panel->echoStrip->onButton.isVisible());
    // Two empty rectangles would also be equal, so the width shows that the match above is between
    // buttons that have a real size.
    EXPECT_GT (panel->spinButton.getWidth(), 20);

    // What the collapsed face does not show has no area.
    panel->expanded = false;
    // The size stays 1424 x 240 here, so what follows shows that the flag picks the face and not
    // the height.
    panel->resized();
    for (auto* c : std::initializer_list<juce::Component*> { &panel->setSlotButtons[0], panel->pitchKnob.get(), &panel->spinButton,
                                                             &panel->delaySendButton, &panel->outputLabel, panel->echoStrip.get(),
                                                             panel->shapes.waveButtons[0].get(), &panel->shapes.manualButton })
        EXPECT_TRUE (c->getBounds().isEmpty()) << c->getComponentID();
    for (auto* c : std::initializer_list<juce::Component*> { &panel->presets.saveButton, &panel->presets.loadButton, &panel->presets.initButton,
                                                             &panel->presets.factoryPresetButton, &panel->presets.quickPresetButtons[0] })
        EXPECT_TRUE (c->getBounds().isEmpty());
    // Of the preset controls looked at here, the display is the one that the collapsed face keeps.
    EXPECT_FALSE (panel->presets.presetDisplay.getBounds().isEmpty());
    EXPECT_FALSE (panel->vuMeter.isShowing());
}

TEST_F (SirenPanelTest, AnySizeLaysOutWithoutNegativeSizes)
{
    // 19 and 20 lie on either side of the width below which the layout gives up (see the last
    // test). The sizes with a side of 4000 cover the other end, and each size is tried in both
    // faces.
    const std::pair<int, int> sizes[] { { 0, 0 }, { 3, 3 }, { 19, 240 }, { 20, 20 }, { 40, 40 }, { 120, 60 }, { 300, 240 }, { 700, 30 }, { 1424, 100 }, { 4000, 240 }, { 240, 4000 }, { 4000, 4000 } };
    for (const auto expanded : { false, true })
        for (const auto& [w, h] : sizes)
        {
            SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + (expanded ? " expanded" : " collapsed"));
            panel->expanded = expanded;
            panel->setSize (w, h);
            panel->resized();
            expectNoNegativeSize (*panel);
            // These areas are plain rectangles and not child components, so the walk over the
            // children above does not reach them.
            for (const auto& r : { panel->scope.area, panel->miniScopeArea, panel->oscillatorBox, panel->lfoBox, panel->echoBox,
                                   panel->effectsBox })
                EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);
            // Painting has no expected picture here; it only has to come through, at sizes down to
            // 0 x 0. The limit is 854400 pixels, which leaves out just the sizes with a side of
            // 4000: 4000 x 240 is already 960000.
            if ((long long) w * h <= 1424 * 600)
                test::paintToImage (*panel);
        }
}

// The layout is plain arithmetic on a size and a flag, so this needs neither a panel nor the
// fixture. The box starts 30 px before the right edge (1424 - 30 = 1394). In the collapsed face, 7
// px above and below centre its 26 px in the height of 40.
TEST (SirenPanelLayout, ToggleBoxSitsAtTheTopRight)
{
    EXPECT_EQ (SirenPanelLayout::toggleBox (1424, 240, true), Rect (1394, 4, 24, 26));
    EXPECT_EQ (SirenPanelLayout::toggleBox (1424, 40, false), Rect (1394, 7, 24, 26));
    // One pixel too narrow: the result says that nothing was laid out, which callers can tell by
    // `laidOut`.
    EXPECT_FALSE (SirenPanelLayout::compute ({ 19, 240, true }).laidOut);
}
