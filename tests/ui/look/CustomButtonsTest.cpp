/*
 * Drives the custom buttons with mouse events, posted clicks and paints into pictures, then checks
 * their toggle state, their callbacks and the pixels they draw. Mouse events handed straight to a
 * button act before the call returns, whereas triggerClick and repaints need the message loop to
 * run first. Pixel checks count colours near an expected one within an area, so they do not depend
 * on exact edges. The arrow test resets the shared palette before it reads a colour from it.
 */
#include "ui/look/CustomButtons.h"
#include "ui/look/Palette.h"
#include "ui/look/WidgetTestSupport.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Counts paints and then hands over to the real button, so what is drawn stays the same.
struct CountingGlyphButton : GlyphButton
{
    int paints = 0;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        ++paints;
        GlyphButton::paintButton (g, highlighted, down);
    }
};
}   // namespace

TEST (HoldTextButton, OnWhileHeldAndStillClicksOnRelease)
{
    // The second round leaves onHoldChanged empty: holding and clicking must work with nobody
    // listening.
    for (const auto withCallback : { true, false })
    {
        SCOPED_TRACE (withCallback);
        HoldTextButton button ("HOLD");
        button.setBounds (0, 0, 60, 24);
        button.setVisible (true);
        std::vector<bool> holds;
        int clicks = 0, stateChanges = 0;
        if (withCallback)
            button.onHoldChanged = [&holds] (bool on) { holds.push_back (on); };
        button.onClick = [&clicks] { ++clicks; };
        button.onStateChange = [&stateChanges] { ++stateChanges; };

        button.mouseDown (test::mouseAt (button, { 10.0f, 10.0f }, left));
        EXPECT_TRUE (button.getToggleState());
        // The press alone switches the button on; the click is held back until the release.
        EXPECT_EQ (clicks, 0);
        button.mouseUp (test::mouseAt (button, { 10.0f, 10.0f }, {}, { 10.0f, 10.0f }));
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (clicks, 1);
        // One hold makes two reports, one for each change of the held state.
        EXPECT_EQ (holds.size(), withCallback ? 2u : 0u);
    }
}

TEST (SamplePadButton, RightPressReportsThePadAndNeverClicks)
{
    SamplePadButton pad ("KICK");
    pad.setBounds (0, 0, 60, 40);
    pad.setVisible (true);
    pad.padIndex = 5;
    std::vector<int> rightClicks;
    int clicks = 0;
    pad.onClick = [&clicks] { ++clicks; };

    pad.mouseDown (test::mouseAt (pad, { 5.0f, 5.0f }, right));   // nothing set: nothing happens
    pad.onRightClick = [&rightClicks] (int index) { rightClicks.push_back (index); };
    pad.mouseDown (test::mouseAt (pad, { 5.0f, 5.0f }, right));
    // The right press does not put the pad into its down state, so the release that follows has no
    // press to turn into a click.
    EXPECT_FALSE (pad.isDown());
    // Called through Component because juce::Button declares mouseUp protected; the call is
    // virtual and still reaches the pad's own handling.
    static_cast<juce::Component&> (pad).mouseUp (test::mouseAt (pad, { 5.0f, 5.0f }, {}));
    // A single entry: the first right press came before the callback was set and left nothing
    // behind to be reported later.
    EXPECT_EQ (rightClicks, std::vector<int> { 5 });
    EXPECT_EQ (clicks, 0);

    // An ordinary left click still works after the right presses and adds no right-click report.
    pad.mouseDown (test::mouseAt (pad, { 5.0f, 5.0f }, left));
    static_cast<juce::Component&> (pad).mouseUp (test::mouseAt (pad, { 5.0f, 5.0f }, {}, { 5.0f, 5.0f }));
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks.size(), 1u);
}

TEST (VintageSwitch, EachClickTogglesAndNotifies)
{
    VintageSwitch lever;
    EXPECT_EQ (lever.getName(), "VintageSwitch");
    lever.setBounds (0, 0, 70, 22);
    lever.setVisible (true);
    int changes = 0;
    lever.onClick = [&changes] { ++changes; };
    lever.triggerClick();
    // Painted while the click is still waiting in the queue, so the check below also shows that
    // drawing does not flip the lever.
    test::paintToImage (lever);
    EXPECT_FALSE (lever.getToggleState());   // clicks arrive asynchronously
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_TRUE (lever.getToggleState());
    EXPECT_EQ (changes, 1);
    static_cast<juce::Component&> (lever).mouseDown (test::mouseAt (lever, { 10.0f, 10.0f }, left));
    static_cast<juce::Component&> (lever).mouseUp (test::mouseAt (lever, { 10.0f, 10.0f }, {}, { 10.0f, 10.0f }));
    // No message loop is needed here: the release clicks directly, and this second click turns the
    // lever off again.
    EXPECT_FALSE (lever.getToggleState());
    EXPECT_EQ (changes, 2);
}

TEST (GlyphButton, SameGlyphDoesNotRepaintAndOutOfRangeGlyphsDrawTheFaceAlone)
{
    CountingGlyphButton button;
    button.setBounds (0, 0, 40, 30);
    // A repaint request leads to a paint only when the component sits in a native window, so the
    // button needs one of its own.
    button.addToDesktop (0);
    button.setVisible (true);
    // Lets the paints caused by opening the window run out before any are counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    // Other tests' windows on the shared display can make it repaint at any time,
    // so a paint seen here is checked again: a button that always repaints fails
    // every time.
    int settled = 0;
    bool stayedStill = false;
    // One quiet round is enough to pass; up to three are tried.
    for (int attempt = 0; attempt < 3 && ! stayedStill; ++attempt)
    {
        settled = button.paints;
        button.setGlyph (1);   // already shown
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        stayedStill = button.paints == settled;
    }
    EXPECT_TRUE (stayedStill);
    settled = button.paints;
    button.setGlyphColour (button.getGlyphColour());   // same colour: repaints anyway
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return button.paints > settled; }, 200));
    button.removeFromDesktop();

    GlyphButton plain;
    plain.setBounds (0, 0, 40, 30);
    plain.setGlyphColour (juce::Colours::white);
    // With a white glyph colour, white pixels can be told from the face: index 99 must leave none,
    // while glyph 1 must leave more than 20.
    plain.setGlyph (99);
    const auto faceOnly = test::paintToImage (plain);
    EXPECT_EQ (test::countPixelsNear (faceOnly, faceOnly.getBounds(), juce::Colours::white, 40), 0);
    plain.setGlyph (1);
    const auto withGlyph = test::paintToImage (plain);
    EXPECT_GT (test::countPixelsNear (withGlyph, withGlyph.getBounds(), juce::Colours::white, 40), 20);

    // Glyph 4 has no face: only the bar is drawn.
    plain.setGlyph (4);
    const auto bar = test::paintToImage (plain);
    // A pixel close to the corner stays fully transparent, where a face would have covered it.
    EXPECT_EQ (bar.getPixelAt (2, 2).getAlpha(), 0);
}

TEST (CustomButtons, TinyAndHugeSizesPaintWithoutNegativeAreas)
{
    GlyphButton glyph;
    VintageSwitch lever;
    PresetArrow arrow (true);
    twh::StepArrowButton step (true);
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (4, 30),
                             juce::Point<int> (30, 4), juce::Point<int> (3000, 2) })
    {
        for (auto* button : std::initializer_list<juce::Button*> { &glyph, &lever, &arrow, &step })
        {
            button->setSize (size.x, size.y);
            test::paintToImage (*button);
        }
        // Steps to the next glyph for the next size, going back to 0 after 5, so the sizes are not
        // all tried on the same drawing.
        glyph.setGlyph (glyph.getGlyph() == 5 ? 0 : glyph.getGlyph() + 1);
    }
    // No pixels are compared: getting through the twenty paints, five sizes on four buttons, is
    // the result.
    SUCCEED();
}

TEST (CustomButtons, ArrowsPointTheWayTheyAreMade)
{
    // The palette is shared by the whole program, so an earlier test's theme could otherwise
    // decide which green is looked for.
    Palette::restoreInitialState();
    const auto green = juce::Colour (Palette::getColour (Palette::green));
    // Paints the button at 40 x 40 and counts near-green pixels in the given half, so comparing
    // two halves tells which side is the wide one.
    auto litPixels = [&green] (juce::Button& b, juce::Rectangle<int> area) {
        b.setSize (40, 40);
        return test::countPixelsNear (test::paintToImage (b), area, green, 60);
    };
    PresetArrow previous (true), next (false);
    // The pointed end carries fewer pixels than the flat side.
    EXPECT_GT (litPixels (previous, { 20, 0, 20, 40 }), litPixels (previous, { 0, 0, 20, 40 }));
    // The flag decides the direction: true makes the left-pointing arrow, false the right-pointing
    // one.
    EXPECT_GT (litPixels (next, { 0, 0, 20, 40 }), litPixels (next, { 20, 0, 20, 40 }));
    // For this class false points up and true points down.
    twh::StepArrowButton up (false), down (true);
    EXPECT_GT (litPixels (up, { 0, 20, 40, 20 }), litPixels (up, { 0, 0, 40, 20 }));
    EXPECT_GT (litPixels (down, { 0, 0, 40, 20 }), litPixels (down, { 0, 20, 40, 20 }));
}
