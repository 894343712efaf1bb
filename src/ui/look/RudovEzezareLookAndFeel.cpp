/*
 * Copies palette colours into the framework's colour table and paints popup menus. The constructor
 * writes two groups of rows, and a theme change resets the table and rewrites only the first. The
 * menu painters bypass that table and read the Palette directly at each paint, so they need no
 * rewriting. Item measuring and item drawing share one font and a set of fixed insets, which have
 * to be changed together.
 */
#include "ui/look/RudovEzezareLookAndFeel.h"

#include "ui/look/LookAndFeelDrawing.h"
#include "ui/look/Palette.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

using namespace lookdraw;

namespace
{
constexpr float popupFontHeight = 14.0f;
}   // namespace

// The size follows the given height but stays within the limits: height 30 at scale 0.4 asks for
// 12, and a maximum of 11 makes it 11. minHeight must not exceed maxHeight. Kerning is a
// proportion of the font height, not pixels.
juce::Font lookdraw::legendFont (float height, float scale, float minHeight, float maxHeight, float kerning)
{
    return makeUiFont (juce::jlimit (minHeight, maxHeight, scale * height), true).withExtraKerningFactor (kerning);
}

RudovEzezareLookAndFeel::RudovEzezareLookAndFeel()
{
    // No scheme reset is needed before this, because the base class constructor has already filled
    // the table from its dark scheme. The two groups share no colour id, so their order does not
    // matter.
    writeThemeColours();
    writeConstructorOnlyColours();
}

void RudovEzezareLookAndFeel::applyThemeColours()
{
    // Setting the scheme makes the base class rewrite its whole default table, so the theme
    // colours have to come after it or they would be lost.
    setColourScheme (getDarkColourScheme());
    writeThemeColours();
}

// The rows a theme change rewrites, in the order of the colour table.
void RudovEzezareLookAndFeel::writeThemeColours()
{
    using namespace Palette;
    setColour (juce::ResizableWindow::backgroundColourId, Palette::colour (bg));
    setColour (juce::Label::textColourId, Palette::colour (text));
    setColour (juce::ComboBox::backgroundColourId, Palette::colour (panel2));
    setColour (juce::ComboBox::outlineColourId, Palette::colour (border));
    setColour (juce::ComboBox::textColourId, Palette::colour (text));
    setColour (juce::ComboBox::arrowColourId, Palette::colour (accent));
    setColour (juce::PopupMenu::backgroundColourId, Palette::colour (panel));
    setColour (juce::PopupMenu::textColourId, Palette::colour (text));
    // Section headers stand out in white on the dark themes' menus.
    setColour (juce::PopupMenu::headerTextColourId, textOnPanel (juce::Colours::white));
    // A fixed translucent grey (alpha 0x4c of 0xff, about 30 percent) that follows no theme.
    // drawPopupMenuItem does not read it and paints its own accent tint.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x4c8a8a8au));
    setColour (juce::ScrollBar::thumbColourId, Palette::colour (border));
    setColour (juce::Slider::thumbColourId, Palette::colour (accent));
    setColour (juce::Slider::trackColourId, palette (accent, 0x66));
    setColour (juce::TextButton::buttonColourId, Palette::colour (panel2));
    setColour (juce::TextButton::buttonOnColourId, palette (accent, 0x40));
    setColour (juce::TextButton::textColourOffId, Palette::colour (text));
    setColour (juce::TextButton::textColourOnId, Palette::colour (accent));
    setColour (juce::ListBox::backgroundColourId, Palette::colour (bg));
    setColour (juce::ListBox::outlineColourId, Palette::colour (border));
    setColour (juce::TableHeaderComponent::backgroundColourId, Palette::colour (panel2));
    setColour (juce::TableHeaderComponent::textColourId, Palette::colour (text));
    setColour (juce::TableHeaderComponent::outlineColourId, Palette::colour (border));
    setColour (juce::ScrollBar::backgroundColourId, Palette::colour (bg));
}

// Written once at construction; a theme change leaves these to the dark scheme.
void RudovEzezareLookAndFeel::writeConstructorOnlyColours()
{
    using namespace Palette;
    // Alpha 0, so whatever lies behind a label shows through.
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000u));
    setColour (juce::AlertWindow::backgroundColourId, Palette::colour (panel));
    setColour (juce::AlertWindow::textColourId, Palette::colour (text));
    setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x8c888888u));
    setColour (juce::TextEditor::backgroundColourId, Palette::colour (bg));
    setColour (juce::TextEditor::textColourId, Palette::colour (accent));
    setColour (juce::TextEditor::highlightColourId, palette (accent, 0x4c));
    setColour (juce::TextEditor::outlineColourId, Palette::colour (border));
    setColour (juce::TextEditor::focusedOutlineColourId, palette (accent, 0xb2));
}

void RudovEzezareLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setGradientFill (linear (Palette::colour (Palette::panel).brighter (0.04f), 0, 0,
                               Palette::colour (Palette::bg), 0, (float) height));
    g.fillRect (0, 0, width, height);
    g.setColour (palette (Palette::border, 0xe6));
    g.drawRect (0, 0, width, height, 1);
    g.setColour (palette (Palette::accent, 0x1a));
    // Inset by one pixel so that it lies just inside the border instead of over it: in a menu 200
    // wide it spans pixels 1 to 198.
    g.drawRect (1, 1, width - 2, height - 2, 1);
}

void RudovEzezareLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 bool isSeparator, bool isActive, bool isHighlighted,
                                                 bool isTicked, bool hasSubMenu, const juce::String& text,
                                                 const juce::String& shortcutKeyText, const juce::Drawable*,
                                                 const juce::Colour*)
{
    // A negative height is taken as 0 here, and the widths below are clamped the same way, so a
    // tiny area gives empty rectangles rather than inverted ones.
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = juce::jmax (area.getHeight(), 0);
    if (isSeparator)
    {
        g.setColour (palette (Palette::border, 0xcc));
        // A one-pixel line at mid-height, 10 pixels short of each side: from 10 to 190 in an area
        // 200 wide.
        g.fillRect (juce::Rectangle<float> ((float) x + 10, (float) y + 0.5f * (float) h,
                                            (float) juce::jmax (w - 20, 0), 1.0f));
        return;
    }

    // One pixel off the top and bottom leaves a two-pixel gap between the highlights of
    // neighbouring rows.
    const juce::Rectangle<int> r (x + 4, y + 1, juce::jmax (w - 8, 0), juce::jmax (h - 2, 0));
    // Inactive is tested first, so a disabled item stays dim even under the mouse. The icon and
    // the text colour passed by the caller are ignored.
    const auto textColour = ! isActive      ? palette (Palette::textdim, 0x99)
                            : isHighlighted ? Palette::colour (Palette::text).brighter (0.1f)
                                            : Palette::colour (Palette::text);
    if (isHighlighted && isActive)
    {
        fillRounded (g, r.toFloat(), 4.0f, palette (Palette::accent, 0x2e));
        g.setColour (Palette::colour (Palette::accent));
        g.fillRect (r.getX(), r.getY(), 3, r.getHeight());
    }

    g.setColour (textColour);
    g.setFont (getPopupMenuFont());
    juce::Rectangle<int> t (r.getX() + 12, r.getY(), juce::jmax (r.getWidth() - 24, 0), r.getHeight());
    if (isTicked)
    {
        // The tick is 11 pixels wide and sits in the 16 removed below; with the gap of 4 that
        // makes the same 20 the unticked branch removes, so ticked and plain items line up.
        const auto cy = (float) (r.getY() + r.getHeight() / 2);
        const auto tx = (float) t.getX();
        juce::Path tick;
        tick.startNewSubPath (tx, cy);
        tick.lineTo (tx + 4, cy + 4);
        tick.lineTo (tx + 11, cy - 5);
        g.setColour (Palette::colour (Palette::accent));
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // The tick changed the context's colour; both the item text and the submenu arrow rely on
        // this being put back.
        g.setColour (textColour);
        t.removeFromLeft (16);
        t.removeFromLeft (4);
    }
    else
    {
        t.removeFromLeft (20);
    }
    // In an area 200 wide starting at 0, the row spans 4 to 196, its text box 16 to 184, and the
    // text itself 36 to 184. Longer text ends in an ellipsis.
    g.drawText (text, t, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // Insetting by 12 and taking the last 10 pixels puts the arrow's left edge at 178 in an
        // area 200 wide, with its tip at 183. It is stroked in the item's text colour, still set
        // from above.
        const auto ax = (float) area.reduced (12, 0).removeFromRight (10).getX();
        const auto cy = (float) (y + h / 2);
        juce::Path arrow;
        arrow.startNewSubPath (ax, cy - 4);
        arrow.lineTo (ax + 5, cy);
        arrow.lineTo (ax, cy + 4);
        g.strokePath (arrow, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (Palette::colour (Palette::textdim));
        g.setFont (getPopupMenuFont().withHeight (12.0f));
        // Its right edge is 16 pixels in from the area's, the same as that of the item text: 184
        // in an area 200 wide.
        g.drawText (shortcutKeyText, juce::Rectangle<int> (x + 16, y, juce::jmax (w - 32, 0), h),
                    juce::Justification::centredRight, true);
    }
}

// Used for measuring as well as drawing; a different font in either place would make the ideal
// width wrong for the text.
juce::Font RudovEzezareLookAndFeel::getPopupMenuFont() { return makeUiFont (popupFontHeight, false); }

void RudovEzezareLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                         int standardMenuItemHeight, int& idealWidth,
                                                         int& idealHeight)
{
    // Half a standard item's height, so 24 gives 12, or 10 when no standard height is set. The
    // width is only a small minimum, since the line stretches with the menu.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }
    const auto font = getPopupMenuFont();
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    // Rounded up so that a fraction of a pixel does not cut the text short. drawPopupMenuItem
    // takes 52 pixels around the text (36 left, 16 right), and the other 20 are spare: text 100.3
    // wide asks for 173 and gets 121.
    idealWidth = (int) std::ceil (font.getStringWidthFloat (text)) + 72;
}
