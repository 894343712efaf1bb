/*
 * Draws one table row in two steps: paintBackground() fills the whole row, then paintCell() draws
 * the text or marks of one column over it. Both turn away empty areas and branch on the row size
 * to the normal or the big variant, which share paintName() and paintStatus(). What is drawn
 * follows from the entry's flags, tested in a fixed order so that the strongest state wins when
 * several are set. The painter holds nothing but its fonts, so each call depends on its arguments
 * and the current palette.
 */
#include "ui/playlist/PlaylistRowPainter.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Colours are 0xAARRGGBB, opaque as written here; a translucent use applies withAlpha() itself.
constexpr juce::uint32 selectedText = 0xff111111, playingRed = 0xffcc2020, orange = 0xffff9800, gold = 0xffffd24a;
constexpr juce::uint32 playingRowFill = 0xff3a0808;
const juce::String checkMark = juce::String::charToString (0x2713);

// No glyph is narrower than two pixels at these sizes, so a text longer than
// half its width in characters cannot fit anyway: only that much is laid out,
// and a 10 000-character name costs what a short one does.
juce::String fitted (const juce::String& text, int width)
{
    // A width of 100 keeps 52 characters: at two pixels each they need 104, so a cut text still
    // overflows and gets its ellipsis. The floor of 8 counts for narrow cells, where width 10
    // would give 7.
    const auto most = std::max (8, width / 2 + 2);
    return text.length() > most ? text.substring (0, most) : text;
}

void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification where,
               bool ellipsis = true)
{
    g.drawText (fitted (text, area.getWidth()), area, where, ellipsis);
}

// The first match wins: a playing entry that is also loaded is red, not accent, and a missing one
// stays dim whatever else is set.
juce::Colour normalTextColour (const PlaylistEntry& e, bool selected)
{
    if (selected)
        return juce::Colour (selectedText);
    if (e.missing)
        return Palette::colour (Palette::textdim);
    if (e.playing)
        return juce::Colour (playingRed);
    if (e.loaded)
        return Palette::colour (Palette::accent);
    return Palette::colour (e.played ? Palette::textdim : Palette::text);
}

// Same order as normalTextColour(), except that a selected row still tells a playing entry apart
// by its red.
juce::Colour bigTextColour (const PlaylistEntry& e, bool selected)
{
    if (selected)
        return juce::Colour (e.playing ? 0xffff2222 : 0xff0a0a0a);
    if (e.missing)
        return juce::Colour (0xff777777);
    if (e.playing)
        return juce::Colour (0xffff3333);
    if (e.loaded)
        return juce::Colour (gold);
    return juce::Colour (e.played ? 0xffaaaaaa : 0xff44ee88);
}

void fillTriangle (juce::Graphics& g, float x1, float y1, float x2, float y2, float x3, float y3)
{
    juce::Path p;
    p.addTriangle (x1, y1, x2, y2, x3, y3);
    g.fillPath (p);
}

// The layers build up: base fill, frame, loaded tint, played shade, then the bottom line. A later
// fillAll() blends over the earlier ones because its colour is translucent, so the order matters.
// A selected row skips the tints and gets just the flat grey and the line.
void paintNormalBackground (juce::Graphics& g, const PlaylistEntry& e, int row, int w, int h, bool selected)
{
    const auto area = juce::Rectangle<int> (w, h).toFloat();
    if (selected)
    {
        g.fillAll (juce::Colour (0xff808080));
    }
    else
    {
        // A playing row takes the same 60 % fill (0x99 of 0xff) on even and odd rows, in place of
        // the stripe.
        g.fillAll (e.playing ? juce::Colour (playingRowFill).withAlpha ((juce::uint8) 0x99)
                             : Palette::colour (row % 2 == 0 ? Palette::panel : Palette::panel2));
        if (e.playing)
        {
            g.setColour (juce::Colour (playingRed).withAlpha ((juce::uint8) 0x99));
            g.drawRect (area, 1.0f);
        }
        if (e.loaded)
            g.fillAll (Palette::colour (Palette::accent).withAlpha ((juce::uint8) 0x0f));
        // A track played before and now playing again is not darkened, so its red fill stays at
        // full strength.
        if (e.played && ! e.playing)
            g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x38));
    }
    g.setColour (Palette::colour (Palette::border).withAlpha ((juce::uint8) 0x4c));
    // Centred half a pixel above the lower edge, the thin line lies wholly inside the row's last
    // pixel line.
    g.drawLine (0.0f, (float) h - 0.5f, (float) w, (float) h - 0.5f, 0.5f);
}

// One opaque fill is chosen, with selected ahead of playing and playing ahead of played. There are
// no stripes, and a loaded or missing entry shows in its text instead.
void paintBigBackground (juce::Graphics& g, const PlaylistEntry& e, int w, int h, bool selected)
{
    juce::uint32 fill = 0xff020604;
    if (selected)
        fill = orange;
    else if (e.playing)
        fill = playingRowFill;
    else if (e.played)
        fill = 0xff161310;
    g.fillAll (juce::Colour (fill));
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRect (0, h - 1, w, 1);
}
}   // namespace

// The braces fill Fonts by position: number, status, name, bpm, key, duration. Reordering the
// struct's fields without these lists would hand fonts to the wrong columns, and it would still
// compile.
PlaylistRowPainter::PlaylistRowPainter()
    : normal { makeMonoFont (13.0f, true), makeMonoFont (12.0f, true), makeUiFont (14.0f, false),
               makeMonoFont (14.0f, false), makeMonoFont (14.0f, false), makeMonoFont (13.0f, false) },
      big { makeMonoFont (24.0f, true), makeMonoFont (20.0f, true), makeUiFont (30.0f, true),
            makeMonoFont (26.0f, true), makeMonoFont (26.0f, true), makeMonoFont (24.0f, false) },
      badgeFont (makeMonoFont (12.0f, true))
{
}

void PlaylistRowPainter::paintBackground (juce::Graphics& g, const PlaylistEntry& entry, int row, int width,
                                          int height, bool selected, bool bigRows) const
{
    if (width <= 0 || height <= 0)
        return;
    if (bigRows)
        paintBigBackground (g, entry, width, height, selected);
    else
        paintNormalBackground (g, entry, row, width, height, selected);
}

void PlaylistRowPainter::paintCell (juce::Graphics& g, const PlaylistEntry& entry, int entryIndex, int columnId,
                                    int width, int height, bool selected, bool bigRows) const
{
    // Past this point width and height are at least 1, so the cell painters need to clamp just the
    // widths they reduce by a margin.
    if (width <= 0 || height <= 0)
        return;
    if (bigRows)
        paintBigCell (g, entry, entryIndex, columnId, width, height, selected);
    else
        paintNormalCell (g, entry, entryIndex, columnId, width, height, selected);
}

// The name column has no case of its own: it arrives through the default, as would an unknown id.
void PlaylistRowPainter::paintNormalCell (juce::Graphics& g, const PlaylistEntry& e, int entryIndex, int columnId,
                                          int w, int h, bool selected) const
{
    const auto plain = selected ? juce::Colour (selectedText) : Palette::colour (Palette::text);
    switch (columnId)
    {
        case PlaylistColumn::number:
            g.setFont (normal.number);
            // Playing is tested before played, so a track that is both shows ">" in green rather
            // than the check mark. Otherwise the zero-based index is shown plus one: entry 0 reads
            // "1".
            if (e.playing)
                g.setColour (Palette::colour (Palette::green));
            else
                g.setColour (e.played ? juce::Colour (0xff666666) : normalTextColour (e, selected));
            drawText (g, e.playing ? ">" : (e.played ? checkMark : juce::String (entryIndex + 1)), { w, h },
                      juce::Justification::centred);
            return;
        case PlaylistColumn::status:
            return paintStatus (g, e, w, h, selected, false);
        case PlaylistColumn::bpm:
            g.setFont (normal.bpm);
            g.setColour (plain);
            // Narrowing the box from the right leaves a margin there: in a cell 60 wide the text
            // ends at 50. The lower limit keeps the box from vanishing in a very narrow column.
            return drawText (g, e.bpmText, { std::max (w - 10, 1), h }, juce::Justification::centredRight);
        case PlaylistColumn::key:
            g.setFont (normal.key);
            g.setColour (plain);
            return drawText (g, e.keyText, { w, h }, juce::Justification::centred);
        case PlaylistColumn::duration:
            g.setFont (normal.duration);
            g.setColour (selected ? juce::Colour (selectedText) : Palette::colour (Palette::textdim));
            return drawText (g, e.durationText, { std::max (w - 6, 1), h }, juce::Justification::centredRight);
        default:
            return paintName (g, e, w, h, selected, false);
    }
}

// Here the default is the duration, not the name as in paintNormalCell(), so a new column id needs
// a case in both.
void PlaylistRowPainter::paintBigCell (juce::Graphics& g, const PlaylistEntry& e, int entryIndex, int columnId,
                                       int w, int h, bool selected) const
{
    switch (columnId)
    {
        case PlaylistColumn::name:
            return paintName (g, e, w, h, selected, true);
        case PlaylistColumn::number:
            return paintBigNumber (g, e, entryIndex, w, h, selected);
        case PlaylistColumn::bpm:
        case PlaylistColumn::key:
            g.setFont (columnId == PlaylistColumn::bpm ? big.bpm : big.key);
            g.setColour (bigTextColour (e, selected));
            return drawText (g, columnId == PlaylistColumn::bpm ? e.bpmText : e.keyText, { w, h },
                             juce::Justification::centred);
        case PlaylistColumn::status:
            return paintStatus (g, e, w, h, selected, true);
        default:
            g.setFont (big.duration);
            g.setColour (juce::Colour (selected ? 0xff2a2a2a : 0xffb0b0b0));
            return drawText (g, e.durationText, { std::max (w - 10, 1), h }, juce::Justification::centredRight);
    }
}

void PlaylistRowPainter::paintName (juce::Graphics& g, const PlaylistEntry& e, int w, int h, bool selected,
                                    bool bigRows) const
{
    const auto text = e.shownName();
    // A track played before but playing again counts as current, so it is neither faded nor struck
    // through.
    const auto struck = e.played && ! e.playing;
    if (bigRows)
    {
        // Big rows return before the strike-through; a played name differs there by colour alone.
        g.setFont (big.name);
        g.setColour (bigTextColour (e, selected));
        return drawText (g, text, { 10, 0, std::max (w - 16, 1), h }, juce::Justification::centredLeft);
    }

    g.setFont (normal.name);
    if (selected)
        g.setColour (juce::Colour (selectedText));
    else
        g.setColour (struck ? Palette::colour (Palette::textdim).withAlpha (0.55f) : normalTextColour (e, false));
    const juce::Rectangle<int> area (4, 0, std::max (w - 8, 1), h);
    // Cut here and not through drawText(), because the strike-through below must measure the same
    // string that is drawn.
    const auto shown = fitted (text, area.getWidth());
    g.drawText (shown, area, juce::Justification::centredLeft, true);
    if (struck)
    {
        // The line ends with the text or with the cell's text area, whichever comes first: in a
        // cell 200 wide, a 250-pixel name gets a line of 192, from 4 to 196.
        const auto length = std::min ((float) std::ceil (normal.name.getStringWidthFloat (shown)), (float) (w - 8));
        g.setColour (juce::Colour (0xff666666).withAlpha (0.7f));
        g.drawLine (4.0f, (float) h / 2.0f, 4.0f + length, (float) h / 2.0f, 1.0f);
    }
}

void PlaylistRowPainter::paintStatus (juce::Graphics& g, const PlaylistEntry& e, int w, int h, bool selected,
                                      bool bigRows) const
{
    // A missing entry that still sits on a deck (deck 0 or above) skips this and gets its deck
    // mark.
    if (e.missing && e.deck < 0)
        return paintMissing (g, w, h, selected, bigRows);
    if (e.deck < 0)
        return;
    juce::uint32 colour = e.playing ? (bigRows ? 0xff44ff66 : 0xff33dd77) : (e.paused ? orange : gold);
    // Selected normal rows use the dark ink for every state, leaving the shape to tell playing
    // from paused; big rows keep the state's colour.
    if (selected && ! bigRows)
        colour = selectedText;
    g.setColour (juce::Colour (colour));

    // Normal rows: a 9 x 10 triangle or two 3 x 10 bars from x 6; big rows
    // 13 x 16 and 4 x 16 from x 8.
    const auto cy = (float) h / 2.0f;
    const auto x = bigRows ? 8.0f : 6.0f, half = bigRows ? 8.0f : 5.0f;
    if (e.playing)
        fillTriangle (g, x, cy - half, x, cy + half, x + (bigRows ? 13.0f : 9.0f), cy);
    else if (e.paused)
    {
        // The second bar's x is absolute and leaves a gap after the first: 6 + 3 = 9 against 11,
        // or 8 + 4 = 12 against 15. It must move along with x above.
        const auto barWidth = bigRows ? 4.0f : 3.0f, secondBar = bigRows ? 15.0f : 11.0f;
        g.fillRect (x, cy - half, barWidth, 2.0f * half);
        g.fillRect (secondBar, cy - half, barWidth, 2.0f * half);
    }
    // The label starts clear of the triangle, which ends at 15 or, in big rows, at 21. An entry
    // that is on a deck but neither playing nor paused has no shape, so its label moves to the
    // left edge.
    const auto textX = (e.playing || e.paused) ? (bigRows ? 28 : 20) : (bigRows ? 8 : 6);
    g.setFont (bigRows ? big.status : normal.status);
    g.drawText (e.deck == 0 ? "D1" : "D2", juce::Rectangle<int> (textX, 0, std::max (w - textX - 4, 1), h),
                juce::Justification::centredLeft, false);
}

// The file is not there: the row stays in the running order, and says why it is passed over.
void PlaylistRowPainter::paintMissing (juce::Graphics& g, int w, int h, bool selected, bool bigRows) const
{
    // The ground the red is matched to; for big rows it repeats the base fill of
    // paintBigBackground(), so a change there belongs here too.
    const auto ground = bigRows ? juce::Colour (0xff020604) : Palette::colour (Palette::panel);
    g.setColour (selected ? juce::Colour (selectedText) : readableOn (Palette::colour (Palette::red), ground));
    g.setFont (bigRows ? big.status : normal.status);
    const auto x = bigRows ? 8 : 6;
    drawText (g, "MISSING", { x, 0, std::max (w - x - 2, 1), h }, juce::Justification::centredLeft);
}

void PlaylistRowPainter::paintBigNumber (juce::Graphics& g, const PlaylistEntry& e, int entryIndex, int w, int h,
                                         bool selected) const
{
    // A played entry shows a badge instead of its number; once it plays again it falls through to
    // ">".
    if (e.played && ! e.playing)
    {
        // A badge 20 high, centred in the row: with h = 40 it spans 10 to 30, two pixels in from
        // either side.
        const juce::Rectangle<int> badge (2, h / 2 - 10, w - 4, 20);
        g.setColour (juce::Colour (selected ? 0xff6a5a20 : 0xff3a2e08));
        g.fillRoundedRectangle (badge.toFloat(), 3.0f);
        g.setColour (juce::Colour (selected ? 0xff0a0a0a : orange));
        g.setFont (badgeFont);
        return drawText (g, checkMark + " PLYD", badge, juce::Justification::centred);
    }
    g.setFont (big.number);
    g.setColour (bigTextColour (e, selected));
    drawText (g, e.playing ? ">" : juce::String (entryIndex + 1), { w, h }, juce::Justification::centred);
}
