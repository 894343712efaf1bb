#include "ui/windows/DesktopHost.h"
#include "ui/windows/DrawStylePanel.h"
#include "ui/windows/PeerMouse.h"

#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/Palette.h"
#include "ui/look/PaletteColours.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
using test::livePalette;

test::PaletteColours themeColours (int theme)
{
    applyTheme (theme);
    return livePalette();
}

// Every case starts from the palette of a fresh process and leaves it so.
class DrawStyle : public ::testing::Test
{
protected:
    void SetUp() override { Palette::restoreInitialState(); }
    void TearDown() override { Palette::restoreInitialState(); }

    // A panel at its own size counting its two callbacks.
    struct Rig
    {
        int changes = 0, dones = 0;
        DrawStylePanel panel { [this] { ++changes; }, [this] { ++dones; } };
        Rig() { panel.setSize (DrawStylePanel::panelWidth, DrawStylePanel::panelHeight); }
    };

    // The selector for `index` opened from a panel on the display; `colour`
    // chosen in it as a performer's drag would (a change message is queued).
    static void chooseColour (DrawStylePanel& panel, int index, juce::Colour colour)
    {
        panel.showColourSelector (index);
        ASSERT_TRUE (test::runMessageLoopUntil ([&] {
            return panel.openCallOut() != nullptr && panel.openCallOut()->isShowing();
        },
                                                3000));
        panel.openSelector()->setCurrentColour (colour, juce::sendNotification);
    }
};
}   // namespace

TEST_F (DrawStyle, LaysOutButtonsHeadingsAndSwatchesAtItsSize)
{
    Rig rig;
    auto& panel = rig.panel;
    ASSERT_EQ (panel.startButtons.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel.startButtons[i]->getBounds(), juce::Rectangle<int> (16 + 82 * i, 56, 76, 26)) << i;

    ASSERT_EQ (panel.groupHeadings.size(), 4u);
    const std::pair<const char*, int> headings[] = { { "CORE", 94 }, { "TEXT", 246 }, { "ACCENTS", 332 }, { "KNOBS", 484 } };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel.groupHeadings[i].first, headings[i].first);
        EXPECT_EQ (panel.groupHeadings[i].second, juce::Rectangle<int> (16, headings[i].second, 488, 16));
    }

    // Swatch i of the table: its row's y and its column.
    const std::array<int, 13> rowY { 114, 114, 114, 180, 266, 266, 352, 352, 352, 418, 504, 504, 504 };
    const std::array<int, 13> column { 0, 1, 2, 0, 0, 1, 0, 1, 2, 0, 0, 1, 2 };
    const std::array<int, 13> index { 0, 1, 2, 3, 8, 9, 4, 5, 6, 7, 10, 11, 12 };
    ASSERT_EQ (panel.swatches.size(), 13);
    for (size_t i = 0; i < 13; ++i)
    {
        SCOPED_TRACE (panel.swatches[(int) i]->label);
        EXPECT_EQ (panel.swatches[(int) i]->getBounds(), juce::Rectangle<int> (16 + 166 * column[i], rowY[i], 156, 58));
        EXPECT_EQ (panel.swatches[(int) i]->paletteIndex, index[i]);
    }
    EXPECT_EQ (panel.resetButton.getBounds(), juce::Rectangle<int> (328, 576, 84, 28));
    EXPECT_EQ (panel.doneButton.getBounds(), juce::Rectangle<int> (420, 576, 84, 28));

    // Squeezed to nothing, nothing gets a negative size and nothing breaks.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (40, 30), juce::Point<int> (200, 120) })
    {
        panel.setSize (size.x, size.y);
        for (auto* child : panel.getChildren())
            EXPECT_GE (juce::jmin (child->getWidth(), child->getHeight()), 0);
        juce::Image image (juce::Image::ARGB, juce::jmax (size.x, 1), juce::jmax (size.y, 1), true);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}

TEST_F (DrawStyle, StartFromButtonsMakeCustomACopyOfTheirTheme)
{
    const auto cream = themeColours (5), black = themeColours (0);
    applyTheme (2);
    Rig rig;
    rig.panel.startButtons[5]->triggerClick();   // CREAM
    ASSERT_TRUE (test::runPostedMessages());     // triggerClick is delivered asynchronously
    EXPECT_EQ (Palette::currentTheme(), 6);
    EXPECT_EQ (livePalette(), cream);
    for (int i = 0; i < Palette::numColours; ++i)
        EXPECT_EQ (Palette::getCustomColour (i), cream[(size_t) i]) << i;
    EXPECT_EQ (rig.changes, 1);

    rig.panel.resetButton.triggerClick();
    ASSERT_TRUE (test::runPostedMessages());
    EXPECT_EQ (Palette::currentTheme(), 6);
    EXPECT_EQ (livePalette(), black);
    EXPECT_EQ (rig.changes, 2);
    EXPECT_EQ (rig.dones, 0);
}

// Editing a swatch while a fixed theme shows starts Custom from that theme, so
// the twelve other colours stay as they looked; the new colour is opaque.
TEST_F (DrawStyle, EditingOneColourKeepsTheOthersOfTheThemeOnScreen)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    const auto carbon = themeColours (2);
    test::DesktopHost host (560, 660);
    Rig rig;
    host.addAndMakeVisible (rig.panel);

    chooseColour (rig.panel, Palette::accent, juce::Colour (0x80123456));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.changes > 0; }, 3000));
    EXPECT_EQ (Palette::currentTheme(), 6);
    auto expected = carbon;
    expected[Palette::accent] = 0xff123456;
    EXPECT_EQ (livePalette(), expected);
    EXPECT_EQ (Palette::getCustomColour (Palette::accent), 0xff123456u);

    // An index outside the palette switches to Custom and notifies, but changes no colour.
    applyTheme (3);
    const auto sunset = livePalette();
    const auto changesBefore = rig.changes;
    chooseColour (rig.panel, 13, juce::Colour (0xff00ff00));
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.changes > changesBefore; }, 3000));
    EXPECT_EQ (Palette::currentTheme(), 6);
    EXPECT_EQ (livePalette(), sunset);
}

// The selector's call-out belongs to the desktop: a panel closed while it is
// open (DONE, the menu item, the window closing) must not hear its queued change.
TEST_F (DrawStyle, ClosingThePanelWithTheSelectorOpenDropsItsQueuedChange)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::DesktopHost host (560, 660);
    int changes = 0;
    auto panel = std::make_unique<DrawStylePanel> ([&changes] { ++changes; }, [] {});
    panel->setSize (DrawStylePanel::panelWidth, DrawStylePanel::panelHeight);
    host.addAndMakeVisible (*panel);
    applyTheme (1);
    const auto before = livePalette();

    chooseColour (*panel, Palette::bg, juce::Colour (0xffff0000));   // queued, not yet delivered
    const juce::Component::SafePointer<juce::CallOutBox> callOut (panel->openCallOut());
    panel.reset();
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return callOut == nullptr; }, 3000));
    test::runMessageLoopFor (100);
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (livePalette(), before);
    EXPECT_EQ (Palette::currentTheme(), 1);
}

TEST_F (DrawStyle, HexTextIsBlackOverBrightSwatchesAndWhiteOverDarkOnes)
{
    applyTheme (6);
    struct Case
    {
        juce::uint32 colour;
        bool blackText;
    };
    for (const auto c : { Case { 0xff808080, true }, Case { 0xff7f7f7f, false }, Case { 0xffffffff, true },
                          Case { 0xff000000, false }, Case { 0xff00ff00, true }, Case { 0xff0000ff, false } })
    {
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) c.colour));
        Palette::setCustomColour (Palette::green, c.colour);
        DrawStylePanel::Swatch swatch ("GREEN", Palette::green);
        swatch.setSize (156, 58);
        const auto image = swatch.createComponentSnapshot (swatch.getLocalBounds(), true, 1.0f);

        // The hex text's strokes are the pixels furthest from the colour, in the box's middle.
        float darkest = 1.0f, brightest = 0.0f;
        for (int y = 14; y < 30; ++y)
            for (int x = 30; x < 126; ++x)
            {
                const auto level = image.getPixelAt (x, y).getPerceivedBrightness();
                darkest = juce::jmin (darkest, level);
                brightest = juce::jmax (brightest, level);
            }
        const auto boxLevel = juce::Colour (c.colour).getPerceivedBrightness();
        if (c.blackText)
            EXPECT_LT (darkest, boxLevel - 0.3f);
        else
            EXPECT_GT (brightest, boxLevel + 0.3f);
        EXPECT_EQ (swatchTextColour (c.colour), juce::Colour (c.blackText ? 0xff000000u : 0xffffffffu));
    }
}

TEST_F (DrawStyle, SwatchClickOpensTheSelectorOnItsColour)
{
    TWH_REQUIRE_DISPLAY();
    const test::DisplayTurn turn;
    test::DesktopHost host (560, 660);
    Rig rig;
    host.addAndMakeVisible (rig.panel);
    applyTheme (4);

    auto* knobRim = rig.panel.swatches[11];
    test::peerDrag (host, knobRim->getBounds().getCentre().toFloat(), { 5.0f, 5.0f });   // let go elsewhere
    test::runMessageLoopFor (100);
    EXPECT_EQ (rig.panel.openCallOut(), nullptr);
    test::peerClick (host, knobRim->getBounds().getCentre().toFloat());
    ASSERT_TRUE (test::runMessageLoopUntil ([&] { return rig.panel.openCallOut() != nullptr; }, 3000));
    auto* selector = rig.panel.openSelector();
    ASSERT_NE (selector, nullptr);
    EXPECT_EQ (selector->getComponentID(), "11");
    EXPECT_EQ (selector->getCurrentColour().getARGB(), Palette::getColour (Palette::knobRim));
    EXPECT_EQ (rig.changes, 0);   // opening changes nothing
    EXPECT_EQ (Palette::currentTheme(), 4);
}
