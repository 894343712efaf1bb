/*
 * Checks how the look-and-feel measures and draws popup menus, at two levels. Most tests draw
 * single items into an off-screen image or ask for their ideal size; the last opens a real menu
 * and compares the height of its window with the sum of those sizes. That one needs a display and
 * a running message loop, because the menu opens, and reports its result, asynchronously.
 */
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/LookProbe.h"

namespace
{
using PopupMenus = test::LookTest;

juce::Image item (juce::LookAndFeel& lf, bool active, bool highlighted, bool ticked, const juce::String& text = "Open",
                  int w = 200, int h = 18)
{
    return test::paintProbe (w, h, [&] (juce::Graphics& g) {
        lf.drawPopupMenuItem (g, { 0, 0, w, h }, false, active, highlighted, ticked, false, text, {}, nullptr, nullptr);
    });
}

// Left edge of what is painted from column `fromX` on.
int leftmostFrom (const juce::Image& image, int fromX)
{
    // Works in item coordinates, in which the image ends at its width less one margin; the 18 rows
    // match the default item height.
    for (int x = fromX; x < image.getWidth() - test::probeMargin; ++x)
        for (int y = 0; y < 18; ++y)
            if (test::probeAt (image, x, y).getAlpha() > 0)
                return x;
    return -1;
}

juce::Component* findMenuWindow()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            return c;
    return nullptr;
}
}   // namespace

TEST_F (PopupMenus, IdealSizesFromTheFourteenPixelFont)
{
    int w = 0, h = 0;
    // A standard height of 0 lets the font decide; a given one is taken as it is, and halved for a
    // separator (24 gives 12).
    lookAndFeel.getIdealPopupMenuItemSize ("Open", false, 0, w, h);
    EXPECT_EQ (h, 18);
    EXPECT_EQ (w, (int) std::ceil (lookAndFeel.getPopupMenuFont().getStringWidthFloat ("Open")) + 72);
    lookAndFeel.getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 10);
    lookAndFeel.getIdealPopupMenuItemSize ("Open", false, 24, w, h);
    EXPECT_EQ (h, 24);
    lookAndFeel.getIdealPopupMenuItemSize ({}, true, 24, w, h);
    EXPECT_EQ (h, 12);
}

TEST_F (PopupMenus, TickedAndUntickedTextStartTogether)
{
    // The tick is drawn from x 16 to 27; the text of both begins at 36.
    const auto plainStart = leftmostFrom (item (lookAndFeel, true, false, false), 0);
    const auto tickedImage = item (lookAndFeel, true, false, true);
    EXPECT_LE (leftmostFrom (tickedImage, 0), 17);
    // The search starts at column 30 to skip the tick, which ends at 27.
    EXPECT_EQ (leftmostFrom (tickedImage, 30), plainStart);
    EXPECT_GE (plainStart, 36);
    EXPECT_LE (plainStart, 39);
}

TEST_F (PopupMenus, OnlyActiveHighlightedItemsGetTheAccent)
{
    const juce::Colour accent (Palette::getColour (Palette::accent));
    // (5, 9) lies left of tick and text, so only a highlight background can paint it.
    EXPECT_EQ (test::probeAt (item (lookAndFeel, true, true, false), 5, 9), accent);
    EXPECT_EQ (test::probeAt (item (lookAndFeel, false, true, false), 5, 9).getAlpha(), 0);
    EXPECT_EQ (test::probeAt (item (lookAndFeel, true, false, false), 5, 9).getAlpha(), 0);
}

TEST_F (PopupMenus, NarrowSeparatorAndShortcutText)
{
    const auto separator = test::paintProbe (19, 10, [&] (juce::Graphics& g) {
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 19, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_EQ (test::paintedPixels (separator), 0);

    const auto withShortcut = test::paintProbe (200, 18, [&] (juce::Graphics& g) {
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 18 }, false, true, false, false, false, "Open", "Ctrl+O",
                                       nullptr, nullptr);
    });
    // The shortcut ends 16 px from the right edge.
    EXPECT_NEAR (test::paintedBounds (withShortcut).getRight(), 184, 2);
}

TEST_F (PopupMenus, RealMenuTakesTheIdealItemSizes)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    juce::PopupMenu menu;
    menu.addItem (1, "Ticked", true, true);
    menu.addItem (2, "Plain");
    menu.addSeparator();
    menu.addItem (3, "Greyed", false);
    // The menu window takes its size when it is built, and the framework closes a
    // menu of a process without focus on its own: read it at once, through a safe
    // pointer, and show it again if it was gone.
    const auto border = lookAndFeel.getPopupMenuBorderSize();
    int chosen = -1, height = -1;
    for (int attempt = 0; attempt < 3 && height < 0; ++attempt)
    {
        // Reset on each attempt, or the 0 from the last dismissal would satisfy the wait below at
        // once.
        chosen = -1;
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 200, 200, 1, 1 }),
                            [&] (int result) { chosen = result; });
        juce::Component::SafePointer<juce::Component> window;
        ASSERT_TRUE (test::runMessageLoopUntil ([&] { return (window = findMenuWindow()) != nullptr; }, 3000));
        // The window may have closed between being found and this line; height then stays -1 and
        // the loop shows the menu again.
        if (window != nullptr)
            height = window->getHeight();
        juce::PopupMenu::dismissAllActiveMenus();
        // A dismissed menu reports 0. Waiting for it also ends the callback's use of chosen, which
        // it holds by reference.
        EXPECT_TRUE (test::runMessageLoopUntil ([&] { return chosen == 0; }, 3000));
    }
    // Three text items of 18 px and one separator of 10 px make 64, plus the border above and
    // below.
    EXPECT_EQ (height, 3 * 18 + 10 + 2 * border);
}
