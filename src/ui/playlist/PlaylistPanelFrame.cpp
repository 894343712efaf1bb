/*
 * Paints the playlist panel's background, outline, title, dividers, summary strip and collapse
 * glyph from a Look that the caller fills in for each paint. The layout must have set
 * separatorLines and summaryArea beforehand, as paint only reads them. Later steps cover earlier
 * ones, so the fill and tint come first and the summary and glyph last. The analysis veil is
 * static and uses none of this state, which lets it be painted in a separate pass.
 */
#include "ui/playlist/PlaylistPanelFrame.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"
#include "ui/playlist/PlaylistTexts.h"

namespace
{
constexpr float frameCornerSize = 6.0f;
constexpr juce::uint32 collapseGlyphGrey = 0xffaaaaaa;
}   // namespace

PlaylistPanelFrame::PlaylistPanelFrame()
    : titleFont (makeUiFont (13.0f, true)), summaryFont (makeUiFont (12.0f, false)),
      glyphFont (juce::Font (16.0f, juce::Font::bold))
{
}

// The title and the glyph are placed from the origin, so look.bounds must be the panel's local
// bounds, starting at 0, 0.
void PlaylistPanelFrame::paint (juce::Graphics& g, const Look& look) const
{
    const auto bounds = look.bounds.toFloat();
    g.setColour (Palette::colour (Palette::panel));
    g.fillRoundedRectangle (bounds, frameCornerSize);
    if (look.autoPlay)
    {
        g.setColour (Palette::colour (Palette::green).withAlpha (0.08f));
        g.fillRoundedRectangle (bounds, frameCornerSize);
    }
    g.setColour (Palette::colour (look.autoPlay ? Palette::green : Palette::border));
    // The half pixel inset puts the centre of a 1 pixel stroke in the middle of the outermost
    // pixels, so it stays sharp and is not cut by the panel's edge.
    g.drawRoundedRectangle (bounds.reduced (0.5f), frameCornerSize, look.autoPlay ? 2.0f : 1.0f);

    // The title where the button row leaves it room; a face that puts its
    // buttons there has them say what the panel is.
    if (look.titleShows)
    {
        g.setColour (Palette::colour (Palette::text));
        g.setFont (titleFont);
        g.drawText ("PLAYLIST", juce::Rectangle<int> (10, 8, 80, 22), juce::Justification::centredLeft, true);
    }

    if (look.dividers)
    {
        g.setColour (Palette::colour (Palette::border).withAlpha (0.4f));
        for (const auto& line : separatorLines)
            g.drawLine (line, 1.0f);
    }
    if (look.expanded && look.table.getWidth() > 0)
    {
        g.setColour (Palette::colour (Palette::accent).withAlpha (0.45f));
        // Straddles the header's lower edge: with the table at 40 and a header of 24, it fills
        // pixel rows 63 and 64.
        g.fillRect (look.table.getX(), look.table.getY() + look.headerHeight - 1, look.table.getWidth(), 2);
    }
    paintSummary (g, look);
    paintCollapseGlyph (g, look);
}

void PlaylistPanelFrame::paintSummary (juce::Graphics& g, const Look& look) const
{
    if (summaryArea.isEmpty())
        return;
    const auto area = summaryArea.toFloat();
    g.setColour (Palette::colour (Palette::panel2));
    g.fillRect (summaryArea);
    g.setColour (Palette::colour (Palette::border).withAlpha (0.6f));
    g.drawLine (area.getX(), area.getY() + 0.5f, area.getRight(), area.getY() + 0.5f);

    g.setColour (Palette::colour (Palette::textdim));
    g.setFont (summaryFont);
    // Leaves 12 pixels free on both sides: a strip 300 wide gives text 276 wide. The jmax keeps
    // the width from going negative when the strip is narrower than 24.
    g.drawText (PlaylistTexts::formatSummary (look.entries, look.seconds, look.played),
                summaryArea.withTrimmedLeft (12).withWidth (juce::jmax (0, summaryArea.getWidth() - 24)),
                juce::Justification::centredLeft, true);
}

void PlaylistPanelFrame::paintCollapseGlyph (juce::Graphics& g, const Look& look) const
{
    // Open, the glyph shares the title's top and height; collapsed, it is centred, so a panel 40
    // high puts it at 9.
    const auto y = look.expanded ? 8 : (look.bounds.getHeight() - 22) / 2;
    g.setColour (readableOn (juce::Colour (collapseGlyphGrey), juce::Colour (Palette::getColour (Palette::panel))));
    g.setFont (glyphFont);
    g.drawText (look.expanded ? "-" : "+", juce::Rectangle<int> (look.bounds.getWidth() - 30, y, 22, 22),
                juce::Justification::centred, false);
}

// Keeps the table's full width and centre: a table at y 50 and 200 high gives a strip from 140 to
// 160.
juce::Rectangle<int> PlaylistPanelFrame::countStrip (juce::Rectangle<int> table)
{
    constexpr int plateHeight = 20;
    return table.withSizeKeepingCentre (table.getWidth(), plateHeight);
}

void PlaylistPanelFrame::paintAnalysisVeil (juce::Graphics& g, juce::Rectangle<int> table, const juce::String& count)
{
    const auto veil = juce::Colour (Palette::getColour (Palette::bg)).withAlpha ((juce::uint8) 0x99);
    g.setColour (veil);
    g.fillRect (table);
    // On a plate of the background's colour, so it reads over rows of any shade.
    const auto font = makeMonoFont (12.0f, true);
    const auto ground = juce::Colour (Palette::getColour (Palette::bg));
    const auto strip = countStrip (table);
    // The plate is the text's width plus 8 pixels on each side, but never wider than the table.
    const auto plate = strip.withSizeKeepingCentre (juce::jmin (strip.getWidth(), font.getStringWidth (count) + 16), strip.getHeight());
    g.setColour (ground);
    g.fillRoundedRectangle (plate.toFloat(), 4.0f);
    g.setColour (readableOn (juce::Colour (Palette::getColour (Palette::accent)).withAlpha ((juce::uint8) 0xd9), ground));
    g.setFont (font);
    // Centred in the whole table, which has the same centre as the plate, so the text lands on it.
    g.drawText (count, table, juce::Justification::centred, true);
}
