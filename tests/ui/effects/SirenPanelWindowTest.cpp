// The siren panel in a real window on the test display: presses and releases
// delivered through the window's peer, and what the display shows in two themes.

#include "ui/effects/SirenPanelRig.h"

#include "support/MessageLoop.h"
#include "support/PeerInput.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/effects/SirenPanelLayout.h"
#include "ui/look/WidgetTestSupport.h"

namespace
{
// `at` is in the target's own coordinates. The events travel through the window's peer, so the
// target must already be on the desktop, itself or by way of a parent.
void clickThroughPeer (juce::Component& target, juce::Point<int> at)
{
    test::mouseDownThroughPeer (target, at);
    test::mouseUpThroughPeer (target, at);
}

juce::Point<int> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre(); }

// Both faces as a performer sees them: collapsed, and expanded with the gate
// latched open by HOLD.
class SirenFaces final : public juce::Component
{
public:
    // The first panel keeps its collapsed face and a closed gate; the second is opened and
    // latched. Each has an engine of its own, so the latch on one does not light the other.
    SirenFaces()
    {
        for (auto& p : panels)
        {
            p->stopTimer();   // the scope's picture stays as the test set it
            addAndMakeVisible (*p);
        }
        panels[1]->expanded = true;
        // The notification makes the panel act on the button as on a click, so the gate itself
        // opens and not just the button's light.
        panels[1]->holdButton.setToggleState (true, juce::sendNotification);
        // Comes last because it triggers the layout: `expanded` is already set when the second
        // panel gets its height, so its open face is laid out in the same go.
        setSize (1424, 40 + 240);
    }

    void resized() override
    {
        panels[0]->setBounds (0, 0, 1424, 40);
        panels[1]->setBounds (0, 40, 1424, 240);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::bg))); }

private:
    // The order of these members matters. Each array is built from the ones above it, and
    // destruction runs the other way, so the panels go before the controls and engines they refer
    // to.
    std::array<std::unique_ptr<test::TestEngine>, 2> engines { std::make_unique<test::TestEngine>(),
                                                               std::make_unique<test::TestEngine>() };
    std::array<std::unique_ptr<SirenControls>, 2> controls {
        std::make_unique<SirenControls> (engines[0]->siren, engines[0]->sirenDelaySend, engines[0]->sirenReverbSend, nullptr),
        std::make_unique<SirenControls> (engines[1]->siren, engines[1]->sirenDelaySend, engines[1]->sirenReverbSend, nullptr)
    };
    std::array<std::unique_ptr<EchoStripControls>, 2> echoes { std::make_unique<EchoStripControls> (engines[0]->sirenEcho),
                                                               std::make_unique<EchoStripControls> (engines[1]->sirenEcho) };
    std::array<std::unique_ptr<SirenPanel>, 2> panels { std::make_unique<SirenPanel> (*controls[0], *echoes[0], *engines[0]),
                                                        std::make_unique<SirenPanel> (*controls[1], *echoes[1], *engines[1]) };
};

// Every glyph unselected and selected, in the oscillator, SUB and LFO colours.
class GlyphGallery final : public juce::Component
{
public:
    // Two rows share a colour, the first unselected and the second selected: row 3 takes colour 3
    // / 2 = 1 and is selected. The knob ring colour is read here, once, so a gallery must be built
    // after the theme is applied.
    GlyphGallery()
    {
        const juce::Colour colours[] { juce::Colour (Palette::getColour (Palette::knobRing)), juce::Colour (0xffcc2020u),
                                       juce::Colour (0xff3a9aaau) };
        for (int row = 0; row < 6; ++row)
            for (int glyph = 0; glyph < 5; ++glyph)
            {
                auto& b = *buttons.emplace_back (std::make_unique<SirenWaveButton> (glyph, colours[row / 2]));
                b.selected = row % 2 == 1;
                // A constant instead of a moving value, so that the learn picture comes out the
                // same each time.
                b.ringPulse = [] { return 0.8f; };
                b.setBounds (6 + glyph * 34, 6 + row * 32, 28, 26);
                addAndMakeVisible (b);
            }
        // Leaves the 6 px margin on the far sides as well: the last column ends at 6 + 4 * 34 + 28
        // = 170 of 176, the last row at 6 + 5 * 32 + 26 = 192 of 198.
        setSize (6 + 5 * 34, 6 + 6 * 32);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (Palette::getColour (Palette::panel))); }

private:
    // Held by pointer because the parent keeps the address of each child; a growing vector moves
    // the pointers but not the buttons.
    std::vector<std::unique_ptr<SirenWaveButton>> buttons;
};

}   // namespace

// One run through the held buttons in a real window. The steps build on each other: HOLD is
// latched first, then let go, and only then can TRIGGER show that it opens and closes the gate by
// itself.
TEST_F (SirenPanelTest, TriggerBendAndSpinPlayWhileHeld)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    int toggles = 0;
    panel->onExpandToggled = [&] { ++toggles; };
    panel->expanded = true;
    panel->setSize (1424, 240);
    ASSERT_TRUE (test::showInWindow (*panel));
    auto& s = engine->siren;

    // A slow rising saw sweep, so the position in the sweep shows in the pitch.
    s.lfoWave = 2;
    s.modRate = 0.33f;
    s.porta = 0.0f;
    clickThroughPeer (panel->holdButton, centreOf (panel->holdButton));
    ASSERT_TRUE (panel->controls.holdLatched);
    render (1.0);
    EXPECT_GT (s.outputFrequency.load(), 200.0f) << "a second into the sweep";

    // TRIGGER under HOLD is still a fresh gate-on: the sweep starts again.
    test::mouseDownThroughPeer (panel->triggerButton, centreOf (panel->triggerButton));
    // A short render is enough to see the restart. A sweep that simply ran on would still be near
    // the pitch of more than 200 Hz seen above, so the limit of 160 tells the two apart.
    render (0.01);
    EXPECT_LT (s.outputFrequency.load(), 160.0f);
    test::mouseUpThroughPeer (panel->triggerButton, centreOf (panel->triggerButton));
    EXPECT_TRUE (s.trigger.load()) << "HOLD keeps the gate open";

    // The second click on HOLD lets the latch go, which closes the gate as TRIGGER is up by now.
    clickThroughPeer (panel->holdButton, centreOf (panel->holdButton));
    EXPECT_FALSE (s.trigger.load());
    test::mouseDownThroughPeer (panel->triggerButton, centreOf (panel->triggerButton));
    EXPECT_TRUE (s.trigger.load());
    test::mouseUpThroughPeer (panel->triggerButton, centreOf (panel->triggerButton));
    EXPECT_FALSE (s.trigger.load());

    test::mouseDownThroughPeer (panel->shapes.bendButton, centreOf (panel->shapes.bendButton));
    EXPECT_TRUE (s.bend.load());
    test::mouseUpThroughPeer (panel->shapes.bendButton, centreOf (panel->shapes.bendButton));
    EXPECT_FALSE (s.bend.load());

    auto& echo = engine->sirenEcho;
    // Gives the release a value to return to that differs clearly from the 1.1 of the throw.
    panel->echoStrip->feedbackKnob->getSlider().setValue (0.35, juce::sendNotificationSync);
    // Switched off behind the panel's back, so that the press has to switch the echo on itself and
    // bring the strip's button along.
    echo.enabled = false;
    test::mouseDownThroughPeer (panel->spinButton, centreOf (panel->spinButton));
    EXPECT_TRUE (echo.enabled.load());
    EXPECT_TRUE (panel->echoStrip->onButton.getToggleState());
    EXPECT_FLOAT_EQ (echo.feedback.load(), 1.1f);
    // The throw comes in fast and falls back slowly: 0.05 s up on the press, 1.6 s down on the
    // release.
    EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), 0.05f);
    test::mouseUpThroughPeer (panel->spinButton, centreOf (panel->spinButton));
    EXPECT_FLOAT_EQ (echo.feedback.load(), 0.35f) << "back to FDBK, not to what played before";
    EXPECT_FLOAT_EQ (echo.feedbackRampSeconds.load(), 1.6f);
    EXPECT_FALSE (panel->controls.spinOn) << "mouse presses leave the controller's SPIN alone";

    // Counts over the whole test: none of the presses above may have been taken for a press on the
    // expand box.
    EXPECT_EQ (toggles, 0);
    EXPECT_TRUE (panel->expanded);
    // dismissAllActiveMenus() tells whether there was a menu to close, so false means that none of
    // the presses opened one.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    panel->removeFromDesktop();
}

// The panel hears the held buttons' events in the buttons' own coordinates; a
// press there that happens to fall on the panel's expand box is still a press.
TEST_F (SirenPanelTest, HeldButtonPressesNeverReachThePanelSurface)
{
    // Calls the handlers directly, so it needs no display. The position is the centre of the
    // expand box, but the event names the button as its component, and only that tells the press
    // from one on the panel itself.
    int toggles = 0;
    panel->onExpandToggled = [&] { ++toggles; };
    panel->setSize (120, 40);
    panel->resized();
    const auto box = SirenPanelLayout::toggleBox (120, 40, false).getCentre().toFloat();
    for (auto* button : { &panel->triggerButton, &panel->shapes.bendButton, &panel->spinButton })
    {
        panel->mouseDown (test::mouseAt (*button, box));
        panel->mouseUp (test::mouseAt (*button, box, juce::ModifierKeys()));
    }
    EXPECT_EQ (toggles, 0);
    EXPECT_FALSE (panel->expanded);
}

// HOLD follows the gate in both directions. A timer tick with the gate open must leave the button
// lit, and a gate closed from outside must put it out.
TEST_F (SirenPanelTest, HoldGoesOutWhenTheGateClosesElsewhere)
{
    click (panel->holdButton);
    ASSERT_TRUE (panel->controls.holdLatched);
    panel->timerCallback();
    EXPECT_TRUE (panel->holdButton.getToggleState());
    panel->controls.closeGate();   // a deck slot let go, the compact player's SIREN, the playlist's siren
    EXPECT_FALSE (engine->siren.trigger.load());
    EXPECT_FALSE (panel->controls.holdLatched);
    // No tick and no message loop has run since closeGate(), so the button must already have
    // changed within that call.
    EXPECT_FALSE (panel->holdButton.getToggleState());
}

TEST_F (SirenPanelTest, ExpandBoxTogglesTheFaceOnce)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    int toggles = 0;
    panel->onExpandToggled = [&] { ++toggles; };
    panel->setSize (1424, 40);
    ASSERT_TRUE (test::showInWindow (*panel));

    // The box covers x 1394 to 1417, so 1424 - 31 = 1393 is the last pixel outside it and 1424 -
    // 18 = 1406 its middle.
    clickThroughPeer (*panel, { 1424 - 31, 20 });   // just left of the box
    EXPECT_EQ (toggles, 0);
    clickThroughPeer (*panel, { 1424 - 18, 20 });
    EXPECT_EQ (toggles, 1);
    EXPECT_TRUE (panel->expanded);
    // The callback only counts here and the size is still 1424 x 40, so the new layout must come
    // from the panel itself.
    EXPECT_FALSE (panel->setSlotButtons[0].getBounds().isEmpty()) << "laid out again at once";

    panel->setSize (1424, 240);
    // The same point serves both faces: y 20 lies in the box whether it starts at 7 (collapsed) or
    // at 4 (expanded), each time 26 px high.
    clickThroughPeer (*panel, { 1424 - 18, 20 });
    EXPECT_EQ (toggles, 2);
    EXPECT_FALSE (panel->expanded);
    panel->removeFromDesktop();
}

TEST_F (SirenPanelTest, ScopeBadgeOpensItsMenuOnlyWhenExpanded)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    panel->expanded = true;
    panel->setSize (1424, 240);
    ASSERT_TRUE (test::showInWindow (*panel));
    // An empty area means that there is no badge to press, so its centre is read only once it has
    // one.
    ASSERT_TRUE (test::runMessageLoopUntil ([this] { return ! panel->scope.badgeArea.isEmpty(); }));
    const auto badge = panel->scope.badgeArea.getCentre();

    clickThroughPeer (*panel, badge);
    // Checks and tidies up in one call: true means that a menu was open, and it is now being
    // closed.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // A menu delivers its result later, through the message loop. Without this wait the mode would
    // be read before a wrong result could have changed it.
    test::runMessageLoopFor (100);
    EXPECT_EQ (panel->scope.mode, SirenScope::splitWavePitch) << "a dismissed menu changes nothing";

    panel->expanded = false;
    panel->setSize (1424, 40);
    ASSERT_TRUE (test::runMessageLoopUntil ([this] { return panel->scope.badgeArea.isEmpty(); }));
    panel->setSize (1424, 240);   // taller, but still the collapsed face
    // Clicks where the badge used to be. The area must have emptied first, or an old one could
    // still catch the press.
    clickThroughPeer (*panel, badge);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    panel->removeFromDesktop();
}

// Menu IDs are not the modes themselves: IDs 1 to 3 stand for modes 0 to 2, while 4 and 5 stand
// for modes 4 and 5. Anything else must leave the mode as it is.
TEST_F (SirenPanelTest, ScopeMenuIdsPickTheView)
{
    struct Item
    {
        int id;
        juce::String text;
        bool ticked;
    };
    std::vector<Item> items;
    const auto menu = panel->scope.buildMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });
    // An ASSERT because the loop below indexes `expected` by the same count. The separator counts
    // as an item too, with ID 0 and no text.
    ASSERT_EQ (items.size(), 6u);
    const std::pair<int, const char*> expected[] { { 1, "Pitch over time" }, { 2, "Scrolling waveform" }, { 3, "Split: wave + pitch" }, { 5, "Note ladder" }, { 0, "" }, { 4, "Classic (original)" } };
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expected[i].first);
        EXPECT_EQ (items[i].text, expected[i].second);
        // A new scope shows the split view, whose ID is 3.
        EXPECT_EQ (items[i].ticked, items[i].id == 3);
    }

    // The order carries meaning, as each row starts from the mode the last one left. 0 (menu
    // dismissed) keeps the 4 set just before it; 6 and -1 keep the 1 set by ID 2.
    const std::pair<int, int> results[] { { 5, 5 }, { 4, 4 }, { 0, 4 }, { 1, 0 }, { 2, 1 }, { 6, 1 }, { -1, 1 }, { 3, 2 } };
    for (const auto& [id, mode] : results)
    {
        panel->handleScopeMenuResult (id);
        EXPECT_EQ (panel->scope.mode, mode) << id;
    }
}

TEST_F (SirenPanelTest, GlyphButtonsActOnThePressAndLightenUnderThePointer)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    panel->expanded = true;
    panel->setSize (1424, 240);
    ASSERT_TRUE (test::showInWindow (*panel));
    auto& saw = *panel->shapes.waveButtons[2];
    int presses = 0;
    // Replaces the panel's own handler, so `selected` could now change only if the button did it
    // by itself.
    saw.onClick = [&] { ++presses; };
    test::mouseDownThroughPeer (saw, centreOf (saw));
    EXPECT_EQ (presses, 1) << "on the press, before any release";
    EXPECT_FALSE (saw.selected) << "the panel decides what is lit";
    test::mouseUpThroughPeer (saw, centreOf (saw));
    EXPECT_EQ (presses, 1);

    // Unselected: the face lightens under the pointer. Selected: it looks the
    // same. Hovering follows the display's real pointer, so the pointer is moved.
    const auto pointerBefore = juce::Desktop::getMousePosition();
    // One pixel near the lower left corner stands for the face, away from the centre where the
    // pointer goes.
    const auto faceAt = juce::Point<int> (4, saw.getHeight() - 5);
    auto pointerTo = [&] (juce::Component& c, juce::Point<int> local) {
        juce::Desktop::setMousePosition (c.localPointToGlobal (local));
        test::mouseMoveThroughPeer (c, local);
        test::runMessageLoopFor (50);
    };
    for (const auto selected : { false, true })
    {
        SCOPED_TRACE (selected ? "selected" : "unselected");
        saw.selected = selected;
        // Each round starts with the pointer off the button. The first round leaves it there, and
        // the reading taken away from it would otherwise show the hovered face.
        pointerTo (*panel, { 5, 5 });
        const auto away = test::paintToImage (saw).getPixelAt (faceAt.x, faceAt.y);
        pointerTo (saw, centreOf (saw));
        EXPECT_TRUE (saw.isMouseOver());
        const auto over = test::paintToImage (saw).getPixelAt (faceAt.x, faceAt.y);
        if (selected)
            EXPECT_EQ (over, away);
        else
            EXPECT_GT (over.getBrightness(), away.getBrightness());
    }
    pointerTo (*panel, { 5, 5 });
    // The pointer belongs to the whole display, so it goes back to where it was for whatever runs
    // next.
    juce::Desktop::setMousePosition (pointerBefore);
    panel->removeFromDesktop();
}

TEST_F (SirenPanelTest, FacesMatchTheReferencesInTheDarkAndTheLightTheme)
{
    TWH_REQUIRE_DISPLAY();
    // The fixture's panel takes no part here; the pictures come from the faces and the gallery
    // built below.
    panel.reset();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        // Must come before the faces and the gallery are built, since the gallery picks up a
        // palette colour in its constructor.
        applyTheme (theme);
        const test::DisplayTurn turn;
        const auto suffix = "-theme" + juce::String (theme) + ".png";
        {
            // The block ends the faces, with their engines and panels, before the gallery is
            // shown.
            SirenFaces faces;
            EXPECT_TRUE (test::showsAsReference (faces, "ui/effects/references/siren-faces" + suffix));
        }
        GlyphGallery glyphs;
        EXPECT_TRUE (test::showsAsReference (glyphs, "ui/effects/references/siren-glyphs" + suffix));
        // The same gallery is shown twice, and only this global flag differs. It has to be cleared
        // again, or the plain glyphs of the next theme would be drawn in learn mode. The checks
        // are EXPECTs, so a mismatch does not skip the clearing.
        midiLearnModeOn = true;
        EXPECT_TRUE (test::showsAsReference (glyphs, "ui/effects/references/siren-glyphs-learn" + suffix));
        midiLearnModeOn = false;
    }
}
