// The crossover panel's two faces: layout, painting and the expand box.
#include "ui/effects/CrossoverPanel.h"

#include "ui/effects/PanelColours.h"
#include "ui/look/LearnGlowPictures.h"
#include "ui/look/Palette.h"
#include "ui/look/ReadableInk.h"
#include "ui/look/SharedPainters.h"

#include <cmath>

namespace
{
// Opaque ARGB values shared by the column buttons and the chips, so a kill or a solo looks alike
// on both faces.
constexpr juce::uint32 killRed = 0xffcc2020, soloOrange = 0xffff9800, wellBlack = 0xff020604;

// The argument's type picks the scale: a float is a share from 0 to 1, an int a byte from 0 to
// 255. So 0.5f is half transparent while 0x4c is 76 of 255; the byte cast below selects JUCE's
// matching overload.
juce::Colour withAlpha (juce::uint32 argb, float alpha) { return juce::Colour (argb).withAlpha (alpha); }
juce::Colour withAlpha (juce::uint32 argb, int alpha) { return juce::Colour (argb).withAlpha (static_cast<juce::uint8> (alpha)); }

// Clamps only the size, not the position: a column too narrow for its parts yields an empty
// rectangle instead of a negative one.
juce::Rectangle<int> nonNegative (int x, int y, int w, int h) { return { x, y, std::max (w, 0), std::max (h, 0) }; }

// Sets the fill and draws nothing itself; the caller's next fill call uses it. y0 and y1 are in
// the coordinates of the component, not relative to the shape filled.
void fillVertical (juce::Graphics& g, juce::Colour top, float y0, juce::Colour bottom, float y1)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, y0, bottom, 0.0f, y1, false));
}

// Works inwards from 6 px margins: the header takes up to 22 px, the buttons hang from the bottom
// edge, and the fader gets the height left between. At 640 x 200, top is 28, colW 150 and buttonsY
// 163.
void layOutExpanded (CrossoverPanel::Layout& layout, int w, int h)
{
    const auto hIn = std::max (h - 12, 0);
    const auto head = std::min (hIn, 22);
    const auto top = 6 + head;
    const auto ch = hIn - head;
    const auto wIn = std::max (w - 12, 0);
    // Up to 28 px are kept out of the columns; taking the smaller of the two makes a narrow panel
    // give 0 here, not a negative width.
    const auto colW = (wIn - std::min (wIn, 28)) / 4;
    const auto buttonsY = top + ch - std::min (4, ch) - 27;
    // KILL takes 60 percent of what the two buttons share, rounded down: colW 150 gives 76, which
    // leaves 52 for SOLO.
    const auto k = std::max (0, static_cast<int> ((colW - 22) * 0.6));

    layout.settings = { w - 100, 4, 64, 18 };
    for (int i = 0; i < CrossoverPanel::numBands; ++i)
    {
        auto& b = layout.bands[(size_t) i];
        const auto x = 14 + i * colW;
        const auto bw = colW - 16;
        b.name = nonNegative (x, top + 8, bw, 14);
        b.range = nonNegative (x, top + 22, bw, 13);
        // Ends 27 px above the buttons to leave room for the meter, but keeps at least 14 px of
        // height. At 640 x 200 it runs from y 68 to 136, with the meter at 148.
        b.fader = nonNegative (x, top + 40, bw, std::max (14, buttonsY - 27 - (top + 40)));
        // Shares the name's row, with its right end 2 px inside the column's content width.
        b.gain = nonNegative (x + colW - 64, top + 8, 46, 13);
        b.meter = nonNegative (x, buttonsY - 15, bw, 10);
        b.kill = nonNegative (x, buttonsY, k, 24);
        // KILL, the 6 px gap and SOLO add up to bw: 76 + 6 + 52 = 134 for a colW of 150. Change
        // one of these numbers and the others must follow.
        b.solo = nonNegative (x + k + 6, buttonsY, colW - 22 - k, 24);
    }
}

// The collapsed face's measures: the inner size within 4 px margins, the width kept for the title,
// and the step from one chip to the next.
struct Strip
{
    int wIn, hIn, title, colW;
};

// The title is served first, then the room for the expand box, and the chips share the rest. At
// 640 x 40: wIn 632, title 120, box 40, colW 118. With a wIn of 160 or less nothing is left and
// colW is 0.
Strip collapsedStrip (int w, int h)
{
    const auto wIn = std::max (w - 8, 0);
    const auto hIn = std::max (h - 8, 0);
    const auto t = std::min (wIn, 120);
    const auto box = std::min (wIn - t, 40);
    return { wIn, hIn, t, (wIn - t - box) / 4 };
}

juce::Rectangle<int> chipBounds (const Strip& s, int band)
{
    // The 4 px taken off the step are the gap between chips, so a step of 4 or less gives an empty
    // chip, which painting skips. With a colW of 118 the first chip spans x 124 to 238.
    return nonNegative (4 + s.title + band * s.colW, 4, s.colW - 4, s.hIn);
}
}   // namespace

juce::String formatCrossoverHz (float hz)
{
    // Must come first: converting NaN or infinity to int is undefined.
    if (! std::isfinite (hz))
        return "--";
    // Cuts off rather than rounds, so 12900 gives "12k". The cap keeps the conversion to int in
    // range and makes "1000k" the largest text.
    if (hz >= 10000.0f)
        return juce::String (static_cast<int> (std::min (hz, 1.0e6f) / 1000.0f)) + "k";
    if (hz >= 1000.0f)
        return juce::String (hz / 1000.0f, 1) + "k";
    // Also cuts off, 90.7 giving "90"; the lower bound keeps a hugely negative value within int.
    return juce::String (static_cast<int> (std::max (hz, -1.0e6f)));
}

//==============================================================================
CrossoverPanel::Layout CrossoverPanel::computeLayout (int width, int height, bool isExpanded)
{
    // Rectangles that the chosen face does not fill stay empty. resized() hands them to the
    // children as they are, which is how the controls of the other face disappear.
    Layout layout;
    if (width < smallestLayout || height < smallestLayout)
        return layout;
    layout.placed = true;
    if (isExpanded)
    {
        layOutExpanded (layout, width, height);
        return layout;
    }
    const auto strip = collapsedStrip (width, height);
    for (int i = 0; i < numBands; ++i)
        layout.bands[(size_t) i].collapsedKill = chipBounds (strip, i);
    return layout;
}

juce::String CrossoverPanel::chipStateText (bool killed, bool soloed, double gainDb)
{
    // Kill outranks solo when both are on, as in the chip's tint and text colour.
    if (killed)
        return "KILL";
    if (soloed)
        return "SOLO";
    // Catches values that would round to "0.0" or "-0.0" at one decimal; -0.04 reads "0 dB", -0.06
    // reads "-0.1 dB".
    if (std::abs (gainDb) < 0.05)
        return "0 dB";
    return juce::String (gainDb, 1) + " dB";
}

juce::Rectangle<int> CrossoverPanel::expandBox (int width, int height, bool isExpanded)
{
    // The same area that paint() tests before drawing the indicator, so the click target and the
    // drawn box stay together.
    return foldBoxArea (width, height, isExpanded);
}

void CrossoverPanel::resized()
{
    // Also called directly by mouseDown(), since the face can change while the size does not.
    const auto layout = computeLayout (getWidth(), getHeight(), expanded);
    if (! layout.placed)
        return;
    for (auto& label : splitLabels)
        label.setBounds ({});
    settingsButton.setBounds (layout.settings);
    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bands[(size_t) i];
        const auto& b = layout.bands[(size_t) i];
        band.nameLabel.setBounds (b.name);
        band.rangeLabel.setBounds (b.range);
        band.fader.setBounds (b.fader);
        band.gainLabel.setBounds (b.gain);
        meters[(size_t) i].setBounds (b.meter);
        band.killButton.setBounds (b.kill);
        band.soloButton.setBounds (b.solo);
        collapsedKillButtons[(size_t) i].setBounds (b.collapsedKill);
        // The chip's button is only brought in line with the band's own KILL button, without
        // notification, so laying out does not act as a click.
        if (expanded)
            styleExpandedBand (i);
        else
            collapsedKillButtons[(size_t) i].setToggleState (band.killButton.getToggleState(), juce::dontSendNotification);
    }
}

void CrossoverPanel::styleExpandedBand (int i)
{
    auto& band = bands[(size_t) i];
    // Fitted to the current theme's panel colour each time the expanded face is laid out.
    const auto colour = readableOn (juce::Colour (bandLabelColours[(size_t) i]), juce::Colour (Palette::getColour (Palette::panel)));
    band.nameLabel.setFont (makeUiFont (11.0f, true).withExtraKerningFactor (0.05f));
    band.nameLabel.setColour (juce::Label::textColourId, colour);
    // The timer writes its own " - " form at its next tick.
    band.rangeLabel.setText (rangeText (i, juce::CharPointer_UTF8 (" \xe2\x80\x93 ")), juce::dontSendNotification);
    band.rangeLabel.setJustificationType (juce::Justification::centred);
    band.rangeLabel.setFont (makeMonoFont (10.0f, false));
    band.rangeLabel.setColour (juce::Label::textColourId, colour);
    band.fader.setColour (juce::Slider::thumbColourId, juce::Colour (bandColours[(size_t) i]));
    band.gainLabel.setFont (makeMonoFont (9.5f, true));
}

void CrossoverPanel::mouseDown (const juce::MouseEvent& e)
{
    // Events that began on another component are ignored, because their position is relative to
    // that component and could fall in the box by chance.
    if (e.eventComponent != this || ! expandBox (getWidth(), getHeight(), expanded).contains (e.getPosition()))
        return;
    // Flipped before the callback, so the owner already sees the new face and can resize the panel
    // for it. The layout then runs regardless, because JUCE calls resized() by itself only when
    // the size changes.
    expanded = ! expanded;
    if (onExpandToggled)
        onExpandToggled();
    resized();
    repaint();
}

//==============================================================================
void CrossoverPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 4 || getHeight() < 4)
        return;
    const PanelFrameStyle frame { {}, expanded, false, 0xffffffff, false };
    // The false says that the content has not changed, so nothing that follows the meters or
    // switches may be drawn inside this callback; it would stay stale.
    framePicture.paint (g, getLocalBounds(), false, [this, &frame] (juce::Graphics& f) {
        paintPanelFrame (f, *this, frame);
        paintStripe (f);
        f.setFont (makeHeaderFont());
        f.setColour (juce::Colour (Palette::getColour (Palette::text)));
        f.drawText ("4 WAY XOVER", 12, 4, 220, 22, juce::Justification::centredLeft, true);
    });
    if (expanded)
        paintExpandedBody (g);
    else
        paintCollapsedBody (g);
    // Its "+" / "-" fits in the fold box.
    if (g.clipRegionIntersects (foldBoxArea (getWidth(), getHeight(), expanded)))
        paintExpandIndicator (g, *this, frame);
}

void CrossoverPanel::paintStripe (juce::Graphics& g) const
{
    const auto h = static_cast<float> (getHeight());
    if (h <= 16.0f)
        return;
    // Four equal pieces between y 4 and h - 4: a height of 200 gives pieces of 48 px, starting at
    // 4, 52, 100 and 148.
    const auto c = std::max (h - 8.0f, 1.0f) / 4.0f;
    for (int i = 0; i < numBands; ++i)
    {
        g.setColour (withAlpha (bandColours[(size_t) i], 0xcc));
        g.fillRoundedRectangle (1.0f, 4.0f + static_cast<float> (i) * c, 3.0f, c, 0.5f);
    }
}

void CrossoverPanel::paintExpandedBody (juce::Graphics& g) const
{
    // Must agree with colW in layOutExpanded(), or the columns drift away from their controls.
    // Both give 150 at a width of 640.
    const auto colW = (getWidth() - 40) / 4;
    for (int i = 0; i < numBands; ++i)
        paintColumn (g, i, colW);
}

// Draws what lies beneath the band's child controls, since JUCE paints a parent before its
// children. Kill and solo are read from the buttons, so the column shows whatever state they were
// last given.
void CrossoverPanel::paintColumn (juce::Graphics& g, int i, int colW) const
{
    const auto& band = bands[(size_t) i];
    const auto colour = bandColours[(size_t) i];
    const auto killed = band.killButton.getToggleState();
    const auto soloed = band.soloButton.getToggleState();
    const auto level = juce::jlimit (0.0f, 1.0f, meters[(size_t) i].level);
    // Columns start 8 px left of the controls, which begin at 14 + i * colW.
    const auto cx = static_cast<float> (6 + i * colW);
    const auto w = static_cast<float> (colW - 2);
    const auto h = static_cast<float> (getHeight());

    g.setColour (killed ? withAlpha (colour, 0x4c) : juce::Colour (colour));
    g.fillRect (cx + 1.0f, 26.0f, w, 4.0f);
    if (! killed && level > 0.02f)
    {
        // The fade reaches zero at y 50 but the rectangle stops at 46, so a fifth of the top alpha
        // remains at its lower edge. Level 0.5 starts at 0.275 and ends near 0.055.
        fillVertical (g, withAlpha (colour, level * 0.55f), 30.0f, withAlpha (colour, 0.0f), 50.0f);
        g.fillRect (juce::Rectangle<int> (static_cast<int> (cx) + 1, 30, colW - 2, 16));
    }
    if (soloed)
    {
        g.setColour (withAlpha (colour, 0x59));
        g.drawRect (juce::Rectangle<float> (cx + 1.0f, 26.0f, w, h - 30.0f), 1.5f);
    }
    if (i > 0)
    {
        // A dark line and a faint light one side by side make a groove; the first column has no
        // neighbour on its left and gets none.
        g.setColour (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x80)));
        g.fillRect (cx, 28.0f, 1.0f, h - 32.0f);
        g.setColour (withAlpha (Palette::getColour (Palette::border), 0x26));
        g.fillRect (cx + 1.0f, 28.0f, 1.0f, h - 32.0f);
    }
    // Zero width means that the label has no place in the layout, and a slot there would be a
    // stray mark.
    if (band.gainLabel.getWidth() > 0)
        paintReadoutSlot (g, band.gainLabel.getBounds().toFloat(), juce::Colour (colour));
    if (band.killButton.getWidth() > 0)
    {
        paintButtonBacking (g, band.killButton, killed, true);
        paintButtonBacking (g, band.soloButton, soloed, false);
    }
}

void CrossoverPanel::paintReadoutSlot (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour edge) const
{
    fillVertical (g, juce::Colour (0xff050402u), r.getY(), juce::Colour (0xff0e0a04u), r.getBottom());
    g.fillRoundedRectangle (r, r.getHeight() * 0.4f);
    // Inset by half the 0.8 px stroke, so the outline stays within the slot's bounds.
    g.setColour (edge.withAlpha (0.5f));
    g.drawRoundedRectangle (r.reduced (0.4f), r.getHeight() * 0.4f, 0.8f);
}

// Layered from the bottom: the body, a sheen over the top 35 percent, then the dark outline. A lit
// body is translucent and lets the column show through.
void CrossoverPanel::paintButtonBacking (juce::Graphics& g, const juce::TextButton& button, bool lit, bool isKill) const
{
    const auto r = button.getBounds().toFloat();
    if (lit)
    {
        const auto c = isKill ? killRed : soloOrange;
        fillVertical (g, withAlpha (c, isKill ? 0.5f : 0.55f), r.getY(), withAlpha (c, 0.18f), r.getBottom());
    }
    else
    {
        fillVertical (g, juce::Colour (isKill ? 0xff1a0908u : 0xff1a1408u), r.getY(),
                      juce::Colour (isKill ? 0xff0a0504u : 0xff0a0805u), r.getBottom());
    }
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (lit ? (isKill ? 0.15f : 0.18f) : 0.06f));
    g.fillRoundedRectangle (r.getX() + 1.5f, r.getY() + 1.0f, r.getWidth() - 3.0f, r.getHeight() * 0.35f, 3.0f);
    g.setColour (juce::Colour (wellBlack));
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, r.getWidth() - 1.0f, r.getHeight() - 1.0f, 4.0f, 0.8f);
}

//==============================================================================
void CrossoverPanel::paintCollapsedBody (juce::Graphics& g)
{
    const auto strip = collapsedStrip (getWidth(), getHeight());
    for (int i = 0; i < numBands; ++i)
    {
        const auto chip = chipBounds (strip, i);
        // Lets a repaint of one chip, or of a few segments of its bar, skip the other chips.
        if (! chip.isEmpty() && g.clipRegionIntersects (chip))
            paintChip (g, i, chip);
    }
}

void CrossoverPanel::paintChip (juce::Graphics& g, int i, juce::Rectangle<int> chipArea)
{
    const auto& band = bands[(size_t) i];
    ChipShown now;
    now.area = chipArea;
    now.killed = band.killButton.getToggleState();
    now.soloed = band.soloButton.getToggleState();
    now.hovered = collapsedKillButtons[(size_t) i].isMouseOver (false);
    now.gainDb = band.fader.getValue();
    auto& face = chipFaces[(size_t) i];
    // Compared with what the kept picture was last drawn from, not with the last tick's
    // shownChips. Level is left out on purpose: the bar is drawn over the picture, so a moving
    // level does not remake the face.
    const auto changed = now.killed != face.shown.killed || now.soloed != face.shown.soloed
                         || now.hovered != face.shown.hovered || now.gainDb != face.shown.gainDb;
    face.shown = now;
    face.picture.paint (g, chipArea, changed, [&] (juce::Graphics& f) { paintChipFace (f, i, now); });
    paintChipLevel (g, i, chipArea);
}

// All of a chip but its level bar: its well, its band's stripe and name, its state.
void CrossoverPanel::paintChipFace (juce::Graphics& g, int i, const ChipShown& shown) const
{
    // Takes its state from `shown` alone. Reading the controls here would let the picture depend
    // on something that paintChip() does not compare.
    const auto labelColour = bandLabelColours[(size_t) i];
    const auto killed = shown.killed, soloed = shown.soloed, hovered = shown.hovered;
    const auto chipArea = shown.area;
    const auto chip = chipArea.toFloat();
    const auto x = chip.getX(), w = chip.getWidth(), hIn = chip.getHeight();

    // The fixed 4.0f here and below is the chip's top as chipBounds() sets it; the two must change
    // together.
    fillVertical (g, juce::Colour (hovered ? 0xff1a1612u : 0xff0e0c0au), 4.0f,
                  juce::Colour (hovered ? 0xff0e0a06u : wellBlack), 4.0f + hIn);
    g.fillRoundedRectangle (chip, 3.5f);
    g.setColour (withAlpha (labelColour, killed ? 0.3f : 0.88f));
    g.fillRoundedRectangle (x, 4.0f, w, 3.5f, 2.0f);
    if (killed || soloed)
    {
        g.setColour (withAlpha (killed ? killRed : soloOrange, 0x2e));
        g.fillRoundedRectangle (chip, 3.5f);
    }
    g.setColour (withAlpha (labelColour, killed || soloed ? 0.6f : hovered ? 0.5f
                                                                           : 0.25f));
    g.drawRoundedRectangle (x + 0.5f, 4.5f, w - 1.0f, hIn - 1.0f, 3.5f, hovered ? 1.0f : 0.8f);

    g.setFont (makeUiFont (11.0f, true));
    g.setColour (withAlpha (labelColour, killed ? 0.45f : 0.95f));
    g.drawText (bandNames[(size_t) i], chipArea.getX() + 10, 4, 60, chipArea.getHeight(), juce::Justification::centredLeft, true);

    g.setFont (makeMonoFont (9.5f, true));
    g.setColour (killed ? juce::Colour (killRed) : soloed ? juce::Colour (soloOrange)
                                                          : textOnDarkSlot());
    g.drawText (chipStateText (killed, soloed, shown.gainDb), chipArea.getRight() - 68, 4, 60, chipArea.getHeight(), juce::Justification::centredRight, true);
}

namespace
{
// A chip's level bar: where it lies and how many segments it has (none below 18 x 9).
struct ChipBar
{
    // Zero segments, the default, means that there is no bar; check it before dividing by the
    // count.
    float x = 0.0f, y = 0.0f, width = 0.0f;
    int segments = 0;
};

ChipBar chipBar (juce::Rectangle<int> chip)
{
    const auto mw = static_cast<float> (chip.getWidth() - 16);
    if (chip.getHeight() < 18 || mw <= 8.0f)
        return {};
    // Aims at a pitch of about 7.6 px, gaps included: a chip 114 wide has a bar of 98 and 13
    // segments. The minimum of 6 also keeps n - 1 above zero in paintChipLevel(). As the chip
    // starts at y 4, the bar ends 3 px above its bottom.
    return { static_cast<float> (chip.getX() + 8), static_cast<float> (chip.getHeight() - 3), mw,
             std::max (6, static_cast<int> ((mw + 0.6f) / 7.6f + 0.5f)) };
}

// Segment k is lit when segments * level exceeds k: level 0.5 of 13 gives 6.5, so 7 are lit. The
// count stays within 0 and segments for a level outside 0 to 1. paintChipLevel() uses the same
// test; if they differed, a change could go without a repaint.
int litChipSegments (float level, int segments)
{
    int lit = 0;
    while (lit<segments&& static_cast<float> (segments) * level> static_cast<float> (lit))
        ++lit;
    return lit;
}

// Where segment k of a bar lies, and its pitch: segments with gaps between.
float chipSegmentWidth (const ChipBar& bar)
{
    return (bar.width - static_cast<float> (bar.segments - 1) * 0.6f) / static_cast<float> (bar.segments);
}

// The pixels of segments [from, to) of a bar: what a change of its lit segments repaints.
juce::Rectangle<int> chipSegmentsArea (const ChipBar& bar, int from, int to)
{
    // Needs from < to. Going from 7 to 9 lit segments on a bar at x 132, 98 wide with 13 segments,
    // spans about 185.1 to 199.7, rounded outwards to 185 to 200 so that no partly covered pixel
    // is missed.
    const auto s = chipSegmentWidth (bar);
    const auto left = bar.x + static_cast<float> (from) * (s + 0.6f);
    const auto right = bar.x + static_cast<float> (to - 1) * (s + 0.6f) + std::max (s, 1.0f);
    return juce::Rectangle<float> (left, bar.y, right - left, 4.0f).getSmallestIntegerContainer();
}
}   // namespace

void CrossoverPanel::repaintChangedChips()
{
    const auto strip = collapsedStrip (getWidth(), getHeight());
    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = bands[(size_t) i];
        ChipShown now;
        now.area = chipBounds (strip, i);
        now.killed = band.killButton.getToggleState();
        now.soloed = band.soloButton.getToggleState();
        now.hovered = collapsedKillButtons[(size_t) i].isMouseOver (false);
        now.gainDb = band.fader.getValue();
        // Killing counts as silence, matching what paintChipLevel() draws.
        now.level = now.killed ? 0.0f : meters[(size_t) i].level;
        auto& shown = shownChips[(size_t) i];
        const auto bar = chipBar (now.area);
        // A change of face repaints the whole chip, its bar included, so the segments need
        // checking only otherwise.
        if (now.area != shown.area || now.killed != shown.killed || now.soloed != shown.soloed
            || now.hovered != shown.hovered || now.gainDb != shown.gainDb)
            repaint (now.area);
        else if (const auto litNow = litChipSegments (now.level, bar.segments),
                 litBefore = litChipSegments (shown.level, bar.segments);
                 litNow != litBefore)
        {
            // The level bar lies beneath the chip's transparent kill button.
            const LearnGlowKeeper::ScopedRepaintBesideControls beside;
            repaint (chipSegmentsArea (bar, std::min (litNow, litBefore), std::max (litNow, litBefore)));
        }
        // Stored on each pass, even when nothing was repainted, because paintChipLevel() takes its
        // level from here. Storing after repaint() is in time: that call only marks the area, and
        // painting follows later.
        shown = now;
    }
}

void CrossoverPanel::paintChipLevel (juce::Graphics& g, int i, juce::Rectangle<int> chip) const
{
    const auto bar = chipBar (chip);
    if (bar.segments == 0)
        return;
    // Read from the button rather than from shownChips, so a kill set between two ticks empties
    // the bar at the next paint.
    const auto killed = bands[(size_t) i].killButton.getToggleState();
    // The level of the last tick: the tick repaints the bar when its lit segments change.
    const auto lvl = killed ? 0.0f : shownChips[(size_t) i].level;
    const auto mx = bar.x, y = bar.y, mw = bar.width;
    g.setColour (juce::Colour (wellBlack));
    g.fillRoundedRectangle (mx, y, mw, 4.0f, 1.5f);

    const auto n = bar.segments;
    const auto s = chipSegmentWidth (bar);
    for (int k = 0; k < n; ++k)
    {
        // The segment's place along the bar, from 0 to 1, picks its colour. Of 13 segments, k 0 to
        // 10 are green, 11 (0.92) is orange and 12 (1.0) is red.
        const auto p = static_cast<float> (k) / static_cast<float> (n - 1);
        if (static_cast<float> (n) * lvl > static_cast<float> (k))
            g.setColour (juce::Colour (p > 0.95f ? killRed : p > 0.85f ? soloOrange
                                                                       : Palette::getColour (Palette::green)));
        else
            g.setColour (withAlpha (0xff1a1612, 0x99));
        g.fillRect (mx + static_cast<float> (k) * (s + 0.6f), y, std::max (s, 1.0f), 4.0f);
    }
}
