/*
 * Checks how the look-and-feel lays out and paints alert boxes, tooltips, title bars, call-out
 * boxes and a knob's readout. Expected geometry comes from the same box built with a plain
 * LookAndFeel_V4, from the look-and-feel's own bounds method, or from the light pixels of a title
 * bar painted into a probe image. Tests that put windows on the desktop declare a DisplayTurn
 * ahead of those windows, so it is released after they are gone; the rest compute bounds or paint
 * in memory.
 */
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/KnobComponent.h"
#include "ui/look/LookProbe.h"
#include "ui/look/SharedPainters.h"

namespace
{
using Windows = test::LookTest;

// Text, icon and button count are fixed, so two boxes made here differ only by their
// look-and-feel. The call hands over a raw pointer, which the unique_ptr deletes.
std::unique_ptr<juce::AlertWindow> makeAlert (juce::LookAndFeel& lf)
{
    return std::unique_ptr<juce::AlertWindow> (lf.createAlertWindow (
        "Device Error", "Could not open: system", "OK", "Cancel", {}, juce::MessageBoxIconType::WarningIcon, 2, nullptr));
}

// Looks at direct children only and keeps their order, so index i names the same button in two
// boxes that add their buttons alike. The pointers belong to the window and are valid only while
// it lives.
std::vector<juce::TextButton*> buttonsOf (juce::Component& c)
{
    std::vector<juce::TextButton*> buttons;
    for (auto* child : c.getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (b);
    return buttons;
}

struct TestWindow final : juce::DocumentWindow
{
    explicit TestWindow (int barHeight)
        : DocumentWindow ("mix desk", juce::Colours::black, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (barHeight);
        setSize (400, 200);
    }
    void closeButtonPressed() override {}
};

juce::Image titleBar (juce::LookAndFeel& lf, juce::DocumentWindow& window, bool onLeft, int w = 400)
{
    return test::paintProbe (w, 24, [&] (juce::Graphics& g) {
        lf.drawDocumentWindowTitleBar (window, g, w, 24, 30, 300, nullptr, onLeft);
    });
}

// Bounds of the light (title) pixels in (0, 0, w, h) of `pixelAt`'s coordinates.
juce::Rectangle<int> brightPixels (const std::function<juce::Colour (int, int)>& pixelAt, int w = 400, int h = 24)
{
    // Stays empty if no pixel is light enough; otherwise the first hit replaces it and later ones
    // stretch it. Hits at (34, 6) and (120, 17) give x 34, y 6, width 87, height 12.
    juce::Rectangle<int> r;
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pixelAt (x, y).getBrightness() > 0.6f)
            {
                r = any ? r.getUnion ({ x, y, 1, 1 }) : juce::Rectangle<int> (x, y, 1, 1);
                any = true;
            }
    return r;
}

juce::Rectangle<int> brightPixels (const juce::Image& probe)
{
    return brightPixels ([&] (int x, int y) { return test::probeAt (probe, x, y); });
}
}   // namespace

TEST_F (Windows, AlertIsRoomierWithHeaderButtons)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::LookAndFeel_V4 plain;
    const auto framework = makeAlert (plain);
    const auto alert = makeAlert (lookAndFeel);
    EXPECT_EQ (alert->getBounds(), framework->getBounds().expanded (25));
    const auto ours = buttonsOf (*alert);
    const auto theirs = buttonsOf (*framework);
    ASSERT_EQ (ours.size(), 2u);
    ASSERT_EQ (theirs.size(), 2u);
    for (size_t i = 0; i < ours.size(); ++i)
    {
        // Button bounds are relative to the box, whose corner moved 25 px left and up. So the
        // button keeps its horizontal place on the screen and sits 40 - 25 = 15 px lower.
        EXPECT_EQ (ours[i]->getBounds(), theirs[i]->getBounds().translated (25, 40));
        EXPECT_EQ (ours[i]->getComponentID(), "header");
    }
}

TEST_F (Windows, AlertShownByTheFrameworkKeepsTheRoomierLayout)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::LookAndFeel_V4 plain;
    const auto framework = makeAlert (plain);
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Device Error")
                                      .withMessage ("Could not open: system")
                                      .withButton ("OK")
                                      .withButton ("Cancel"),
                                  nullptr);
    juce::AlertWindow* shown = nullptr;
    // showAsync does not wait for an answer, so messages are run until a modal AlertWindow is on
    // screen. The cast gives null for another kind of modal component, and the wait goes on.
    ASSERT_TRUE (test::runMessageLoopUntil ([&] {
        shown = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return shown != nullptr && shown->isShowing();
    }));
    test::runMessageLoopFor (300);
    EXPECT_EQ (shown->getWidth(), framework->getWidth() + 50);
    EXPECT_EQ (shown->getHeight(), framework->getHeight() + 50);
    const auto ours = buttonsOf (*shown);
    const auto theirs = buttonsOf (*framework);
    ASSERT_EQ (ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i)
    {
        EXPECT_EQ (ours[i]->getBounds(), theirs[i]->getBounds().translated (25, 40));
        EXPECT_EQ (ours[i]->getComponentID(), "header");
    }
    // The framework deletes the box it showed once it is dismissed.
    shown->exitModalState (0);
    // Leaving the modal state only queues the clean-up, so messages must run for the box to go
    // before the fixture's look-and-feel does. `shown` must not be used after this.
    test::runMessageLoopFor (100);
}

TEST_F (Windows, TooltipOpensAwayFromTheAreaCentreAndStaysInside)
{
    const juce::Rectangle<int> area (0, 0, 1000, 800);
    const juce::String tip ("Reset everything to factory defaults");
    const auto first = lookAndFeel.getTooltipBounds (tip, { 100, 100 }, area);
    const auto tw = first.getWidth(), th = first.getHeight();
    // The area's centre is (500, 400). Left of and above it the tip opens to the lower right: 100
    // + 18 and 100 + 10.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 100, 100 }, area), juce::Rectangle<int> (118, 110, tw, th));
    // Right of and below the centre it opens to the upper left, ending 12 px left of the point and
    // 8 px above it. The next two checks show that each axis chooses its side alone.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 800, 600 }, area).getPosition(),
               juce::Point<int> (800 - tw - 12, 600 - th - 8));
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 800, 100 }, area).getPosition(),
               juce::Point<int> (800 - tw - 12, 110));
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 100, 600 }, area).getPosition(),
               juce::Point<int> (118, 600 - th - 8));
    // Left of the centre of a narrow area, the tip would run off the right edge: moved back.
    const juce::Rectangle<int> narrow (0, 0, 300, 800);
    // 140 is left of the centre at 150, so the tip would start at 158 and have only 142 px before
    // the edge.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 140, 100 }, narrow).getRight(), 300);
    // Long tips wrap at 320 px.
    EXPECT_LE (lookAndFeel.getTooltipBounds (juce::String::repeatedString ("word ", 100), { 10, 10 }, area).getWidth(),
               320 + 23);
}

TEST_F (Windows, RealTooltipTakesItsBoundsFromTheLook)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::TooltipWindow tooltip (nullptr, 0);
    const juce::String tip ("Audio device settings");
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    for (const auto point : { juce::Point<int> { 200, 150 }, juce::Point<int> { 1800, 1000 } })
    {
        SCOPED_TRACE (point.toString());
        // Checked at once: the tooltip's own timer hides manual tips when the
        // process does not look like the foreground one.
        tooltip.displayTip (point, tip);
        EXPECT_TRUE (tooltip.isOnDesktop());
        EXPECT_EQ (tooltip.getBounds(),
                   lookAndFeel.getTooltipBounds (tip, point, displays.getDisplayForPoint (point)->userArea));
    }
    tooltip.hideTip();
}

TEST_F (Windows, TitleBarHasOneCloseButtonSizedByItsHeight)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    struct Case
    {
        int titleBarHeight, buttonSize;
    };
    // The sizes fit the bar height less 12, capped at 18: 20 gives 8, 30 gives 18, and 44 stays at
    // 18 instead of 32.
    for (const auto c : { Case { 20, 8 }, Case { 30, 18 }, Case { 44, 18 } })
    {
        SCOPED_TRACE (c.titleBarHeight);
        TestWindow window (c.titleBarHeight);
        window.addToDesktop();
        window.setVisible (true);
        test::runMessageLoopFor (100);
        auto* close = window.getCloseButton();
        ASSERT_NE (close, nullptr);
        const auto bar = window.getTitleBarArea();
        // The button ends 12 px short of the bar's right edge and is centred in its height: a 44
        // px bar leaves (44 - 18) / 2 = 13 px above.
        EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (bar.getRight() - 12 - c.buttonSize,
                                                             bar.getY() + (c.titleBarHeight - c.buttonSize) / 2,
                                                             c.buttonSize, c.buttonSize));
        EXPECT_EQ (window.getMinimiseButton(), nullptr);
        EXPECT_EQ (window.getMaximiseButton(), nullptr);
    }
}

TEST_F (Windows, TitleIsUpperCaseAndLetterSpaced)
{
    TestWindow lower (24), upper (24);
    upper.setName ("MIX DESK");
    const auto centred = titleBar (lookAndFeel, lower, false);
    EXPECT_EQ (brightPixels (centred), brightPixels (titleBar (lookAndFeel, upper, false)));

    // Spaced letters take 2.2 px more per gap than the word written plainly.
    const auto font = makeUiFont (juce::jmin (0.55f * 24, 20.0f), true);
    const auto plainWidth = font.getStringWidthFloat ("MIX DESK");
    const auto drawn = brightPixels (centred);
    // Eight characters have 7 gaps, so the spacing adds 15.4 px. The tolerance takes up side
    // bearings and soft glyph edges below the brightness limit.
    EXPECT_NEAR ((float) drawn.getWidth(), plainWidth + 7 * 2.2f, 3.0f);
    // 200 is the middle of the 400 px bar; the title space from 30 to 330 has its middle at 180,
    // so the title is centred on the bar and not on that space.
    EXPECT_NEAR ((float) drawn.getCentreX(), 200.0f, 2.0f);

    // Title on the left: plain, from the title space.
    const auto left = brightPixels (titleBar (lookAndFeel, lower, true));
    EXPECT_NEAR (left.getX(), 34, 2);
    EXPECT_NEAR ((float) left.getWidth(), plainWidth, 3.0f);
}

TEST_F (Windows, RealTitleBarShowsTheSpacedUpperCaseTitle)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    TestWindow window (24);
    const auto bar = window.getTitleBarArea();
    const auto expected = brightPixels (titleBar (lookAndFeel, window, false, bar.getWidth())).translated (bar.getX(), bar.getY());
    // Keeps a blank probe from being matched by a window that has drawn no title.
    ASSERT_GT (expected.getWidth(), 60);
    const auto titleOf = [&] (const juce::Image& shot) {
        // Stops 40 px before the bar's end, because the real window has a close button there and
        // the probe does not.
        return brightPixels ([&] (int x, int y) { return shot.getPixelAt (x, y); }, bar.getRight() - 40, bar.getBottom());
    };
    const auto shot = test::captureUntil (window, { 60, 60 }, [&] (const juce::Image& image) { return titleOf (image) == expected; });
    ASSERT_TRUE (shot.isValid());
    EXPECT_EQ (titleOf (shot), expected);
}

TEST_F (Windows, CallOutBoxDrawsThePanelColour)
{
    TWH_REQUIRE_DISPLAY();
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        // Declared before the box, which keeps a reference to it, so it is destroyed after the
        // box.
        juce::Component content;
        content.setSize (120, 60);
        const test::DisplayTurn turn;
        juce::CallOutBox box (content, { 300, 100, 20, 20 }, nullptr);
        const juce::Colour panel (Palette::getColour (Palette::panel));
        const auto inside = content.getBounds();
        auto belowContent = [&] (const juce::Image& shot) {
            return shot.getPixelAt (inside.getCentreX(), inside.getBottom() + 2);
        };
        const auto shot = test::captureUntil (box, box.getPosition(),
                                              [&] (const juce::Image& image) { return belowContent (image) == panel; });
        ASSERT_TRUE (shot.isValid());
        EXPECT_EQ (belowContent (shot), panel);
    }
}

// A knob's readout sits on a slot that is dark in every theme: in a light theme
// its text must not take the palette's dark text colour.
TEST_F (Windows, KnobReadoutStaysLegibleOnItsDarkSlotInEveryTheme)
{
    for (const auto theme : { 0, 5 })
    {
        SCOPED_TRACE (theme);
        applyTheme (theme);
        auto knob = makeKnob ({}, -12.0, 12.0, 0.0);
        knob->setValueFormatter ([] (double) { return juce::String ("+8.8 dB"); });
        knob->setBounds (0, 0, 54, 57);
        knob->updateValueLabel();
        const auto image = test::paintComponent (*knob);
        const auto readout = knob->valueLabel.getBounds();
        // One light pixel is enough: dark text on the dark slot would leave this maximum low.
        float brightest = 0.0f;
        for (int y = readout.getY(); y < readout.getBottom(); ++y)
            for (int x = readout.getX(); x < readout.getRight(); ++x)
                brightest = std::max (brightest, test::probeAt (image, x, y).getPerceivedBrightness());
        EXPECT_GT (brightest, 0.6f);
    }
}
