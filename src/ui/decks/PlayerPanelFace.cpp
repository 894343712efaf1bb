/*
 * Paints the deck panel's still background into a kept layer. Each paint takes a snapshot of the
 * areas and readout bounds, compares it with the one last drawn and tells the layer whether to run
 * paintFace again. The helpers precompute the section fill over the panel colour, so large areas
 * are painted opaque. groundCover and inkOnSectionFill derive from the same colours and corner
 * size and have to stay in step with the painting.
 */
#include "ui/decks/PlayerPanelFace.h"

#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>
#include <tuple>

namespace
{
constexpr juce::uint32 sectionFill = 0x80020604, sectionLine = 0xfff0e6d0, dividerColour = 0x2ef0e6d0;
constexpr juce::uint32 meterLine = 0x47f0e6d0;
constexpr float groundCorner = 6.0f;

// Shared by the width test in paintSectionFrame and the drawing in paintSectionTitle; with
// different fonts a title could pass the test and still not fit its tab.
juce::Font sectionTitleFont()
{
    return juce::Font (resolveFontFamily (juce::Font::getDefaultSansSerifFontName()), 9.5f, juce::Font::bold);
}

// The tab over a section's top edge: knocked out of the frame line when the
// section is filled, the title centred in it.
void paintSectionTitle (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, bool knockOut)
{
    const auto font = sectionTitleFont();
    // Rounded up, plus 5 px of air on each side: a title 30.2 px wide gets a 41 px tab.
    const auto tw = std::ceil (font.getStringWidthFloat (title)) + 10.0f;
    const auto x = (float) area.getX(), y = (float) area.getY();
    if (knockOut)
    {
        g.setColour (Palette::colour (Palette::panel));
        // One pixel narrower than the text box at each end; the height of 11 straddles the
        // section's top edge, so the frame line is covered behind the title.
        g.fillRect (x + 7.0f, y - 5.5f, juce::jmax (tw - 2.0f, 0.0f), 11.0f);
    }
    g.setFont (font);
    g.setColour (textOnPanel (juce::Colour (sectionLine)).withAlpha ((juce::uint8) 0xd9));
    g.drawText (title, juce::Rectangle<float> (x + 6.0f, y - 5.5f, tw, 11.0f), juce::Justification::centred, false);
}

// A section's fill lies on the bare panel. Where it covers whole pixels the
// result is one colour, so that part is painted opaque (a plain fill, where a
// blend costs several times as much); only the corners are blended.
void fillSectionOnPanel (juce::Graphics& g, juce::Rectangle<int> area, float corner)
{
    const auto panel = Palette::colour (Palette::panel);
    const auto cornerPixels = (int) std::ceil (corner);
    // Two overlapping bands form a cross that leaves out the corners: with a corner of 4, a 100 x
    // 40 area gives 92 x 40 and 100 x 32, leaving four 4 x 4 squares.
    juce::RectangleList<int> whole (area.reduced (cornerPixels, 0));
    whole.add (area.reduced (0, cornerPixels));
    // A see-through panel has no single resulting colour to precompute, and an area of at most 8 x
    // 8 with that corner has no band at all; both are blended whole.
    if (! panel.isOpaque() || whole.isEmpty())
    {
        g.setColour (juce::Colour (sectionFill));
        g.fillRoundedRectangle (area.toFloat(), corner);
        return;
    }
    {
        const juce::Graphics::ScopedSaveState saved (g);
        // With the bands cut from the clip, the rounded fill below reaches the corners alone and
        // the costly blend stays small.
        for (const auto& r : whole)
            g.excludeClipRegion (r);
        g.setColour (juce::Colour (sectionFill));
        g.fillRoundedRectangle (area.toFloat(), corner);
    }
    // The scope has ended and restored the clip, without which the bands could not be painted. The
    // colour is the blend worked out once, so bands and corners match.
    g.setColour (panel.overlaidWith (juce::Colour (sectionFill)));
    g.fillRectList (whole);
}

void paintSectionFrame (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title, bool filled)
{
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    const auto bounds = area.toFloat();
    // An unfilled section, such as SIREN, gets neither ground nor frame line, just its title.
    if (filled)
    {
        fillSectionOnPanel (g, area, 4.0f);
        g.setColour (juce::Colour (sectionLine).withAlpha (0.5f));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 0.9f);
    }
    if (title.isEmpty() || title == "PITCHBTN" || title == "PITCH")
        return;
    const auto tw = std::ceil (sectionTitleFont().getStringWidthFloat (title)) + 10.0f;
    // A title that does not fit is left out rather than cut: a 41 px tab needs a section at least
    // 45 px wide.
    if (tw > (float) area.getWidth() - 4.0f)
        return;
    paintSectionTitle (g, area, title, filled);
}

void paintSlotBehind (juce::Graphics& g, const juce::Label& label)
{
    if (label.isVisible() && label.getWidth() > 0)
        paintRecessedSlot (g, label.getBounds().toFloat(), 0.08f * (float) label.getWidth(), 1.5f);
}
}   // namespace

PlayerPanelFace::PlayerPanelFace (Areas faceAreas, Readouts slotReadouts) : areas (faceAreas), readouts (slotReadouts)
{
}

// The fill is half transparent, so the ink is checked against the fill blended over the panel, the
// colour really behind it. The dim state is the lit ink at 45 % alpha, passed through the same
// check.
juce::Colour PlayerPanelFace::inkOnSectionFill (bool on)
{
    const auto ground = Palette::colour (Palette::panel).overlaidWith (juce::Colour (sectionFill));
    const auto lit = textOnDarkSlot();
    return readableOn (on ? lit : lit.withAlpha (0.45f), ground);
}

juce::RectangleList<int> PlayerPanelFace::groundCover (juce::Rectangle<int> bounds)
{
    if (bounds.getWidth() <= 3 || bounds.getHeight() <= 3 || ! Palette::colour (Palette::panel).isOpaque())
        return {};
    // For bounds of 100 x 60 the corner of 6 gives 88 x 60 and 100 x 48. The corner constant is
    // also the one paintFace rounds the ground with; a separate value there would make this cover
    // wrong.
    const auto cornerPixels = (int) std::ceil (groundCorner);
    juce::RectangleList<int> cover (bounds.reduced (cornerPixels, 0));
    cover.add (bounds.reduced (0, cornerPixels));
    return cover;
}

bool PlayerPanelFace::Shown::operator== (const Shown& other) const
{
    // An area added to Shown must be compared here and filled in by shownNow, or moving it would
    // leave the old picture standing.
    return std::tie (transportRow, sends, filter, siren, pads, meter, dividerX, slots)
           == std::tie (other.transportRow, other.sends, other.filter, other.siren, other.pads, other.meter,
                        other.dividerX, other.slots);
}

PlayerPanelFace::Shown PlayerPanelFace::shownNow() const
{
    Shown shown;
    shown.transportRow = areas.transportRow;
    shown.sends = areas.sends;
    shown.filter = areas.filter;
    shown.siren = areas.siren;
    shown.pads = areas.pads;
    shown.meter = areas.meter;
    shown.dividerX = areas.dividerX;
    // The same condition as in paintSlotBehind, so showing or hiding a readout changes the
    // snapshot and its slot is drawn or removed.
    for (size_t i = 0; i < readouts.size(); ++i)
        if (readouts[i]->isVisible() && readouts[i]->getWidth() > 0)
            shown.slots[i] = readouts[i]->getBounds();
    return shown;
}

void PlayerPanelFace::paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto shown = shownNow();
    const auto changed = ! (shown == panelFaceDrawn);
    panelFaceDrawn = shown;
    // The bounds are captured by value and the drawing goes to the layer's own Graphics, not to g.
    panelFace.paint (g, bounds, changed, [this, bounds] (juce::Graphics& face) { paintFace (face, bounds); });
}

void PlayerPanelFace::paintFace (juce::Graphics& g, juce::Rectangle<int> bounds) const
{
    g.setColour (Palette::colour (Palette::panel));
    fillRoundedGround (g, bounds, groundCorner);

    const auto& transportRowArea = areas.transportRow;
    if (! transportRowArea.isEmpty())
    {
        g.setColour (juce::Colour (dividerColour));
        // Dividers stop 2 px short of the row at both ends: a row from 10 to 40 gets lines from 12
        // to 38. A dividerX of zero or less draws none.
        const auto top = (float) transportRowArea.getY() + 2.0f, bottom = (float) transportRowArea.getBottom() - 2.0f;
        for (const auto x : areas.dividerX)
            if (x > 0)
                g.drawLine ((float) x, top, (float) x, bottom, 1.0f);
    }

    // Frames come before the readout slots, because the filter's fill would otherwise cover a slot
    // lying inside it.
    paintSectionFrame (g, areas.sends, "SENDS", true);
    paintSectionFrame (g, areas.filter, "FILTER", true);
    for (const auto* label : readouts)
        paintSlotBehind (g, *label);
    paintSectionFrame (g, areas.siren, "SIREN", false);
    paintPadSection (g);

    const auto& meterArea = areas.meter;
    if (! meterArea.isEmpty())
    {
        g.setColour (Palette::colour (Palette::bg));
        fillRoundedGround (g, meterArea, 4.0f);
        g.setColour (juce::Colour (meterLine));
        // Half a pixel inwards, so the 1 px stroke stays inside the meter's area.
        g.drawRoundedRectangle (meterArea.toFloat().reduced (0.5f), 4.0f, 1.0f);
    }
}

// Drawn without paintSectionFrame, whose width test could drop the title.
void PlayerPanelFace::paintPadSection (juce::Graphics& g) const
{
    const auto& padSectionArea = areas.pads;
    if (padSectionArea.isEmpty())
        return;
    const auto area = padSectionArea.toFloat();
    fillSectionOnPanel (g, padSectionArea, 4.0f);
    g.setColour (juce::Colour (0x80f0e6d0));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    // Titled even when the section is narrower than its tab.
    paintSectionTitle (g, padSectionArea, "SAMPLES", true);
}
