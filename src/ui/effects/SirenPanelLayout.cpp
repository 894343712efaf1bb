/*
 * Hands out a limited run of pixels from both ends until none are left, which gives the siren
 * panel's controls their bounds. compute picks the face: one row when collapsed, a header row plus
 * a body when expanded. What is taken first keeps its size and what comes last shrinks; in the
 * body the scope, the control column and the effects box are cut from the right, and three boxes
 * split the rest. Helpers hand rectangles on through the Result, so a box must be set before the
 * helper that fills it runs.
 */
#include "ui/effects/SirenPanelLayout.h"

#include "ui/effects/MiniDelayControls.h"

#include <vector>

namespace SirenPanelLayout
{
namespace
{
using Rect = juce::Rectangle<int>;

constexpr int margin = 6;           // content area inset on every side
constexpr int toggleReserve = 28;   // right end of the header row, for the expand box
constexpr int headerButtonY = 7;
constexpr int collapsedRowHeight = 26, expandedRowHeight = 22;
constexpr int bodyGap = 10;   // header row to body
constexpr int columnWidth = 100, effectsWidth = 224, echoWidth = 120, boxGap = 10, sectionGap = 6;

// Slots laid left to right (or right to left), each the smaller of its
// nominal size and what is left up to the far edge.
struct Cursor
{
    int position, end;

    // With position 90 and end 100, take (16) returns 10 and the next call returns 0, so an
    // overfull row yields zero widths, not negative ones.
    int take (int nominal) noexcept
    {
        const auto got = juce::jlimit (0, juce::jmax (0, end - position), nominal);
        position += got;
        return got;
    }

    int takeFromEnd (int nominal) noexcept
    {
        const auto got = juce::jlimit (0, juce::jmax (0, end - position), nominal);
        end -= got;
        return got;
    }
};

// The header row from the left: slots at y = 7, buttons one or two pixels
// narrower than their slots, the rightmost 28 px kept for the expand box.
struct HeaderRow
{
    // At 300 x 36 the cursor runs from 6 to 266, and the buttons of a 26 px row are 23 high, since
    // 36 - 6 - 7 is less than 26 - 2.
    HeaderRow (const Input& in, int rowHeight)
        : cursor { margin, in.width - margin - toggleReserve },
          buttonHeight (juce::jlimit (0, juce::jmax (0, in.height - margin - headerButtonY), rowHeight - 2))
    {
    }

    Rect slot (int nominal, int button)
    {
        // x must be read before take moves the cursor, or the button would land where the next
        // slot starts.
        const auto x = cursor.position;
        return { x, headerButtonY, juce::jmin (button, cursor.take (nominal)), buttonHeight };
    }

    void gap (int width) { cursor.take (width); }

    Cursor cursor;
    int buttonHeight;
};

void layOutCollapsedHeader (const Input& in, Result& r)
{
    HeaderRow row (in, collapsedRowHeight);
    row.gap (110);
    // The slots below add up to 262, so holding 270 back pushes them right with 8 px to spare. At
    // width 600 the cursor stands at 116 with 450 left: the gap is 180 and the preset display
    // starts at 296.
    row.gap (juce::jmax (0, (row.cursor.end - row.cursor.position) - 270));
    r.presetDisplay = row.slot (92, 90);
    row.gap (2);
    r.prevArrow = row.slot (16, 14);
    r.nextArrow = row.slot (16, 14);
    row.gap (8);
    r.trigger = row.slot (72, 72);
    row.gap (4);
    r.hold = row.slot (52, 52);
    // An empty slot still carries the cursor's x. Resetting it makes x 0, so the test below takes
    // the fallback edge. That happens at widths up to 150, where the fallback is negative and no
    // mini scope results.
    if (r.presetDisplay.getWidth() == 0)
        r.presetDisplay = {};

    const auto left = 110;
    const auto right = (r.presetDisplay.getX() < 1 ? in.width - 240 : r.presetDisplay.getX()) - 6;
    // At 600 x 36 the room runs from 110 to 290, so w is 144 at x 128 and mh is 25 at y 5. Room
    // under 27 px, or a negative amount, gives w below 21 and leaves miniScope empty.
    const auto gapWidth = right - left;
    const auto w = gapWidth * 8 / 10;
    const auto available = juce::jmax (0, in.height - 4);
    const auto mh = available * 8 / 10;
    if (w >= 21)
        r.miniScope = { left + (gapWidth - w) / 2, 2 + (available - mh) / 2, w, mh };
}

void layOutExpandedHeader (const Input& in, Result& r)
{
    HeaderRow row (in, expandedRowHeight);
    row.gap (100);
    r.presetDisplay = row.slot (130, 128);
    row.gap (6);
    r.prevArrow = row.slot (18, 16);
    r.nextArrow = row.slot (18, 16);
    row.gap (8);
    const auto group = row.slot (212, 212);
    for (int i = 0; i < 4; ++i)
    {
        const auto x = group.getX() + 54 * i;
        // A cut group loses width from the right: at 130 px the four buttons get 48, 48, 22 and 0.
        r.setSlots[(size_t) i] = { x, headerButtonY, juce::jlimit (0, 48, group.getRight() - x), row.buttonHeight };
    }
}

// TRIGGER and HOLD stacked, RE-TRIGGER, then MAN and BEND side by side.
void layOutControlColumn (Rect column, int bodyBottom, int scopeBottom, Result& r)
{
    // The 56 held back covers the gaps, RE-TRIGGER and 18 px for MAN and BEND. A 140 px column
    // gives t = 42. Below 112 px t stays at 28 and the cursor cuts what no longer fits.
    const auto t = juce::jlimit (28, 56, (column.getHeight() - 56) / 2);
    Cursor down { column.getY(), bodyBottom };
    auto place = [&] (int gap, int height) {
        down.take (gap);
        const auto y = down.position;
        return Rect (column.getX(), y, column.getWidth(), down.take (height));
    };
    r.trigger = place (0, t);
    r.hold = place (6, t);
    r.retrigger = place (4, 24);
    const auto y = r.retrigger.getY() + 28;
    const auto h = juce::jlimit (0, juce::jmax (0, bodyBottom - y), juce::jmax (14, scopeBottom - y));
    const auto half = juce::jmax (0, (column.getWidth() - 4) / 2);
    r.manual = { column.getX(), y, half, h };
    r.bend = { column.getX() + half + 4, y, half, h };
}

void layOutEffects (const Input& in, Rect box, Result& r)
{
    const auto col = juce::jmax (0, ((box.getWidth() - 16) - 8) / 3);
    const auto bandTop = box.getY() + 26, bandHeight = juce::jmax (0, box.getBottom() - 8 - bandTop);
    // Label row, gap and knob want 108 px. A shorter band takes it from the knob first: with 60 px
    // the row keeps 20 and the knob gets 36.
    const auto total = juce::jmin (bandHeight, 20 + 4 + 84);
    const auto top = bandTop + (bandHeight - total) / 2;
    const auto rowHeight = juce::jmin (20, total);
    const auto knobHeight = juce::jmax (0, total - 24);
    auto column = [&] (int i) { return box.getX() + 8 + i * (col + 4); };
    auto centredToggle = [&] (int i, int textWidth) {
        const auto w = juce::jlimit (0, juce::jmax (0, col - 2), textWidth);
        return Rect (column (i) + (col - w) / 2, top, w, rowHeight);
    };
    r.delaySendToggle = centredToggle (0, in.delayToggleWidth);
    r.reverbSendToggle = centredToggle (1, in.reverbToggleWidth);
    r.outputLabel = { column (2), top, col, rowHeight };
    for (int i = 0; i < 3; ++i)
        r.effectKnobs[(size_t) i] = { column (i), top + 24, col, knobHeight };
}

// A row of buttons centred in the box (each kept inside it) and four knobs
// below the painted separator band.
void layOutSoundBox (Rect box, int rowWidth, const std::vector<std::pair<int, int>>& buttons,
                     std::vector<Rect*> buttonSlots, std::array<Rect, 4>& knobs)
{
    const auto innerX = box.getX() + 8, inner = juce::jmax (0, box.getWidth() - 16);
    const Rect innerArea (innerX, box.getY(), inner, box.getHeight());
    // A row wider than the box overhangs it on both sides, and the intersection below trims the
    // ends. With inner 100 and rowWidth 152 the start is 26 px left of innerX and the first button
    // keeps 2 px.
    const auto start = innerX + (inner - rowWidth) / 2;
    const auto rowY = box.getY() + 8;
    const auto rowHeight = juce::jlimit (0, juce::jmax (0, box.getBottom() - rowY), 26);
    for (size_t i = 0; i < buttons.size(); ++i)
        *buttonSlots[i] = Rect (start + buttons[i].first, rowY, buttons[i].second, rowHeight).getIntersection (innerArea);

    const auto knobTop = box.getY() + 8 + 28 + 26 + 4;
    const auto available = juce::jmax (0, box.getBottom() - 8 - knobTop);
    const auto kh = juce::jmin (90, available);
    const auto kw = juce::jmin (inner / 4, 88);
    const auto x0 = innerX + (inner - 4 * kw) / 2;
    for (int i = 0; i < 4; ++i)
        knobs[(size_t) i] = Rect (x0 + i * kw, knobTop + (available - kh) / 2, kw, kh).getIntersection (innerArea);
}

void layOutSoundBoxes (Result& r)
{
    // rowWidth must equal the last button's offset plus its width, here 124 + 28, or the row sits
    // off centre.
    layOutSoundBox (r.oscillatorBox, 152, { { 0, 28 }, { 31, 28 }, { 62, 28 }, { 93, 28 }, { 124, 28 } },
                    { &r.waveButtons[0], &r.waveButtons[1], &r.waveButtons[2], &r.waveButtons[3], &r.sub },
                    r.oscillatorKnobs);
    layOutSoundBox (r.lfoBox, 218, { { 0, 28 }, { 31, 28 }, { 62, 28 }, { 93, 28 }, { 131, 42 }, { 176, 42 } },
                    { &r.lfoShapeButtons[0], &r.lfoShapeButtons[1], &r.lfoShapeButtons[2], &r.lfoShapeButtons[3],
                      &r.modPitch, &r.modAmp },
                    r.lfoKnobs);
}

void layOutEcho (int bodyTop, Result& r)
{
    const auto& box = r.echoBox;
    const auto top = bodyTop + 26;
    r.echoStrip = { box.getX() + 8, top, juce::jmax (0, box.getWidth() - 16), juce::jmax (0, box.getBottom() - 8 - top) };
    r.spin = MiniDelayControls::computeLayout (r.echoStrip.getWidth(), r.echoStrip.getHeight())
                 .on.translated (r.echoStrip.getX(), r.echoStrip.getY());
}

void layOutBody (const Input& in, Result& r)
{
    const auto bodyTop = margin + expandedRowHeight + bodyGap;
    const auto bodyBottom = juce::jmax (bodyTop, in.height - margin);
    const auto bodyHeight = bodyBottom - bodyTop;
    const auto contentWidth = juce::jmax (0, in.width - 2 * margin);
    Cursor across { margin, juce::jmax (margin, in.width - margin) };
    // The cut comes first, then across.end is read, as it is now the slot's left edge. The order
    // of these calls is the order of priority when the panel is narrow.
    auto fromRight = [&] (int nominal) {
        const auto w = across.takeFromEnd (nominal);
        return Rect (across.end, bodyTop, w, bodyHeight);
    };

    // The scope keeps 8 px from the column and 2 px from the content's edge, so
    // its frame (2 px around it) stays inside the panel.
    const auto scopeSlot = fromRight (contentWidth * 22 / 100);
    r.scope = { scopeSlot.getX() + 8, bodyTop + 2, juce::jmax (0, scopeSlot.getWidth() - 10), juce::jmax (0, bodyHeight - 4) };
    fromRight (sectionGap);
    // The column lines MAN and BEND up with the scope's bottom, so the scope must be set first.
    layOutControlColumn (fromRight (columnWidth), bodyBottom, r.scope.getBottom(), r);
    r.effectsBox = fromRight (effectsWidth);
    layOutEffects (in, r.effectsBox, r);
    fromRight (sectionGap);

    // At width 1000 rest is 435: 120 for the echo box, 20 for the gaps and 295 shared as 153 and
    // 142. The LFO box gets what the division rounds off, so no pixel is lost.
    const auto rest = across.end - across.position;
    const auto echoW = juce::jmin (echoWidth, rest);
    const auto gaps = juce::jmin (2 * boxGap, rest - echoW);
    const auto shared = rest - echoW - gaps;
    const auto oscillatorW = shared * 52 / 100;
    r.oscillatorBox = { margin, bodyTop, oscillatorW, bodyHeight };
    r.lfoBox = { r.oscillatorBox.getRight() + gaps / 2, bodyTop, shared - oscillatorW, bodyHeight };
    r.echoBox = { r.lfoBox.getRight() + gaps - gaps / 2, bodyTop, echoW, bodyHeight };
    layOutSoundBoxes (r);
    layOutEcho (bodyTop, r);
}
}   // namespace

Result compute (const Input& in)
{
    Result r;
    if (in.width < 20 || in.height < 20)
        return r;
    r.laidOut = true;
    if (in.expanded)
    {
        layOutExpandedHeader (in, r);
        layOutBody (in, r);
    }
    else
    {
        layOutCollapsedHeader (in, r);
    }
    return r;
}

juce::Rectangle<int> toggleBox (int width, int height, bool expanded)
{
    const auto top = expanded ? 4 : (height - 26) / 2;
    return { width - 30, top, 24, 26 };
}
}   // namespace SirenPanelLayout
