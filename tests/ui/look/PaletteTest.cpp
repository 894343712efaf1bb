/*
 * Checks the palette's process-wide colours: how themes rewrite them, how custom colours are read
 * from and written to text, how bad indices are handled, and how a look-and-feel picks the colours
 * up. The live colours and the custom set are separate stores, and the cases watch when one is
 * copied to the other. Since that state outlives a case, the fixture resets it on both sides of
 * each one.
 */
#include "ui/look/Palette.h"
#include "ui/look/PaletteColours.h"
#include "ui/look/RudovEzezareLookAndFeel.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Every case starts from the state the process starts in, with no look-and-feel of ours installed.
class PaletteTest : public testing::Test
{
protected:
    void SetUp() override { Palette::restoreInitialState(); }
    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        Palette::restoreInitialState();
    }

    // Lets the cases call livePalette() unqualified, as namespace test is not open here.
    static test::PaletteColours livePalette() { return test::livePalette(); }
};
}   // namespace

TEST_F (PaletteTest, SerialisesTheBlackThemeExactly)
{
    applyTheme (0);
    // The custom set starts as a copy of the live colours, so theme 0 has to be applied first for
    // the text below to hold its values.
    Palette::initCustom();
    EXPECT_EQ (Palette::serialiseCustom(),
               "bg:ff0d0d0d;panel:ff141414;panel2:ff111111;border:ff000000;accent:ffffb41f;accent2:ffff6b35;"
               "green:ff33dd77;red:ffff3b3b;text:ffe8dcc8;textdim:ff6e6e6e;knobBase:ff161616;knobRim:ff3c3c3c;"
               "knobRing:ff74cc3e;");
}

TEST_F (PaletteTest, ParsingAppliesUsableEntriesAndSkipsTheRest)
{
    applyTheme (2);
    // Rows share one palette with no reset between them. Row 1 sets custom bg to 0xff010203, yet
    // row 3 expects theme 2's 0xff0c0d0f again: each parse starts over from the live colours
    // instead of adding to the last parse.
    const auto before = livePalette();
    struct Case
    {
        const char* text;
        int index;
        juce::uint32 expected;
    };
    const Case cases[] = {
        { "bg:ff010203;", Palette::bg, 0xff010203 },
        { "border:0;", Palette::border, 0x00000000 },
        { "BG:ff010203;", Palette::bg, before[Palette::bg] },             // names are case-sensitive
        { "sparkle:ff010203;", Palette::bg, before[Palette::bg] },        // unknown name
        { "panel:ff:010203;", Palette::panel, before[Palette::panel] },   // two colons
        { "panel;", Palette::panel, before[Palette::panel] },             // no colour
        { "", Palette::text, before[Palette::text] },
        { "red:ff00ff00;BAD:1;;text:ff111111", Palette::text, 0xff111111 },   // good entries among bad ones
        { "red:ff00ff00;BAD:1;;text:ff111111", Palette::red, 0xff00ff00 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        Palette::parseCustom (c.text);
        EXPECT_EQ (Palette::getCustomColour (c.index), c.expected);
        EXPECT_EQ (livePalette(), before);   // the caller applies theme 6 itself
    }
    // Parsed again because the table's last row put border back to the theme's colour. Zero is
    // written as a single digit, not padded to eight.
    Palette::parseCustom ("border:0;");
    EXPECT_TRUE (Palette::serialiseCustom().contains (";border:0;"));
}

TEST_F (PaletteTest, ThemesRewriteTheThirteenColours)
{
    struct Case
    {
        int theme;
        juce::uint32 bg, text, knobRing, accent;
    };
    // Themes 9 and -1 expect theme 0's colours, although currentTheme() still reports the number
    // that was asked for.
    const Case cases[] = {
        { 0, 0xff0d0d0d, 0xffe8dcc8, 0xff74cc3e, 0xffffb41f },
        { 1, 0xff0a0f1a, 0xffdde6f0, 0xff74cc3e, 0xffffb41f },
        { 2, 0xff0c0d0f, 0xffe0e2e6, 0xff74cc3e, 0xffffb41f },
        { 3, 0xff120a14, 0xffebd8d0, 0xff74cc3e, 0xffffb41f },
        { 4, 0xff0f0d0b, 0xffe8d8b8, 0xff74cc3e, 0xffffb41f },
        { 5, 0xfff4ecda, 0xff2a2013, 0xff186808, 0xffb0680a },
        { 9, 0xff0d0d0d, 0xffe8dcc8, 0xff74cc3e, 0xffffb41f },
        { -1, 0xff0d0d0d, 0xffe8dcc8, 0xff74cc3e, 0xffffb41f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.theme);
        // Knob ring and accent are the same in every row but theme 5's, so from any other start a
        // theme that forgot to write them would still pass.
        applyTheme (5);   // start from the theme that differs most
        applyTheme (c.theme);
        EXPECT_EQ (Palette::currentTheme(), c.theme);   // 9 stays 9: no menu item gets a tick
        EXPECT_EQ (Palette::getColour (Palette::bg), c.bg);
        EXPECT_EQ (Palette::getColour (Palette::text), c.text);
        EXPECT_EQ (Palette::getColour (Palette::knobRing), c.knobRing);
        EXPECT_EQ (Palette::getColour (Palette::accent), c.accent);
    }
}

TEST_F (PaletteTest, CustomThemeBeforeAnyCustomColoursKeepsThePalette)
{
    const auto before = livePalette();
    applyTheme (6);
    EXPECT_EQ (livePalette(), before);
    for (int i = 0; i < Palette::numColours; ++i)
        EXPECT_EQ (Palette::getCustomColour (i), before[static_cast<size_t> (i)]);

    // While Custom is current an edit shows at once; under another theme it waits.
    Palette::setCustomColour (Palette::red, 0xff123456);
    EXPECT_EQ (Palette::getColour (Palette::red), 0xff123456u);
    applyTheme (1);
    Palette::setCustomColour (Palette::red, 0xff654321);
    EXPECT_EQ (Palette::getColour (Palette::red), 0xffff3b3bu);
    // The first switch to 6 filled the custom set from the live colours; this one must load the
    // stored set instead, or red would stay at theme 1's 0xffff3b3b.
    applyTheme (6);
    EXPECT_EQ (Palette::getColour (Palette::red), 0xff654321u);
}

TEST_F (PaletteTest, OutOfRangeIndicesAreHarmless)
{
    // With thirteen colours the valid indices are 0 to 12, so -1 and 13 sit just outside either
    // end.
    for (const int index : { -1, 13, 1000 })
    {
        EXPECT_EQ (Palette::colourName (index), "");
        EXPECT_EQ (Palette::slot (index), nullptr);
        EXPECT_EQ (Palette::getColour (index), 0xff000000u);
        Palette::setCustomColour (index, 0xff123456);
    }
    // slot() points into the live colours, so a write through it is read back by getColour() at
    // once.
    EXPECT_EQ (Palette::colourName (12), "knobRing");
    *Palette::slot (Palette::bg) = 0xff010101;
    EXPECT_EQ (Palette::getColour (Palette::bg), 0xff010101u);
}

TEST_F (PaletteTest, LookAndFeelTakesThePaletteAndKeepsTheDarkSchemeWhereThemesDoNotReach)
{
    auto lookAndFeel = std::make_unique<RudovEzezareLookAndFeel>();
    EXPECT_EQ (lookAndFeel->findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xff111111u);
    EXPECT_EQ (lookAndFeel->findColour (juce::Label::backgroundColourId).getARGB(), 0x00000000u);
    EXPECT_EQ (lookAndFeel->findColour (juce::TextEditor::textColourId).getARGB(), 0xffffb41fu);
    // Alpha 0x66 is 102 of 255, the accent at 40 % opacity.
    EXPECT_EQ (lookAndFeel->findColour (juce::Slider::trackColourId).getARGB(), 0x66ffb41fu);
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    applyTheme (1);

    EXPECT_EQ (lookAndFeel->findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xff0a0f1au);
    EXPECT_EQ (lookAndFeel->findColour (juce::ComboBox::outlineColourId).getARGB(), 0xff2a3854u);
    EXPECT_EQ (lookAndFeel->findColour (juce::TextButton::buttonOnColourId).getARGB(), 0x40ffb41fu);
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0x4c8a8a8au);
    EXPECT_EQ (lookAndFeel->findColour (juce::ScrollBar::backgroundColourId).getARGB(), 0xff0a0f1au);

    // Rows 3 and 24 to 31 now hold what the framework's dark scheme gives them.
    const juce::LookAndFeel_V4 dark (juce::LookAndFeel_V4::getDarkColourScheme());
    // TextEditor's text was the accent after construction and must now match the dark scheme, so a
    // theme switch replaces that value too. The casts give the ids, which come from different
    // enums, one type for the list.
    for (const int id : { (int) juce::Label::backgroundColourId, (int) juce::AlertWindow::backgroundColourId,
                          (int) juce::AlertWindow::textColourId, (int) juce::AlertWindow::outlineColourId,
                          (int) juce::TextEditor::backgroundColourId, (int) juce::TextEditor::textColourId,
                          (int) juce::TextEditor::highlightColourId, (int) juce::TextEditor::outlineColourId,
                          (int) juce::TextEditor::focusedOutlineColourId })
    {
        SCOPED_TRACE (juce::String::toHexString (id).toStdString());
        EXPECT_EQ (lookAndFeel->findColour (id), dark.findColour (id));
    }
    // The local look-and-feel is destroyed before TearDown runs, so the default has to be cleared
    // while the object still exists.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
